/*
 * Fills the numbered key sets in ORBIS.CLAUSULA_IN on a fresh db::Query per call. ApagaClausulaIn
 * deletes every row of a key. InsereClausulaIn picks the target column from the value's type,
 * builds the INSERT around that column and binds both key and value as parameters.
 */
#include "session/KeySets.h"

#include "db/Query.h"
#include "session/SessionError.h"

#include <QLocale>

namespace etq::session {

void ApagaClausulaIn(int chave)
{
    db::Query q;
    q.setSql(QStringLiteral("DELETE ORBIS.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setInteger(QStringLiteral("Chave"), chave);
    q.execSQL();
}

void InsereClausulaIn(int chave, const QVariant& dado)
{
    QString coluna;
    QVariant valor;
    // A null QVariant of any type is mapped to UnknownType, so it falls to default and is refused
    // before any SQL runs.
    switch (dado.isNull() ? QMetaType::UnknownType : dado.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // The column text carries the closing parenthesis of the column list, so the statement
        // reads "( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )".
        coluna = QStringLiteral("NUMERO ) ");
        valor = dado.toString();
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        coluna = QStringLiteral("NUMERO ) ");
        // Shortest round-trip form: 5.0 is sent as "5" and 0.1 as "0.1", not as a long binary
        // expansion.
        valor = QString::number(dado.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // Bound as a date: its text would depend on the session's date format.
        coluna = QStringLiteral("DATA )");
        // The QVariant is bound as it stands, so its date type reaches the query.
        valor = dado;
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        coluna = QStringLiteral("CARACTER ) ");
        valor = dado.toString();
        break;
    default:
        throw SessionError(QStringLiteral("Tipo de dado inválido!"));
    }

    db::Query q;
    q.setSql(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN ( CHAVE , ") + coluna
             + QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.setInteger(QStringLiteral("CHAVE"), chave);
    q.setParam(QStringLiteral("DADOS"), valor);
    q.execSQL();
}

} // namespace etq::session
