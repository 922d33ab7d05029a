/*
 * Runs small lookups with one statement each, on a fresh db::Query. They cover server time, user,
 * company and company name, a configuration column, a keyed field, a sequence's next value, and
 * recording a layout's use. Names pasted into SQL pass requireSqlName first, and values go as
 * parameters, with keys converted by keyAsParameter. A query that returns no row gives a null
 * QVariant or an empty text, not an error.
 */
#include "session/Lookups.h"

#include "db/Query.h"
#include "session/SessionError.h"

#include <QLocale>

namespace etq::session {

namespace {

// Key values travel as text (the database converts them back to the column's type);
// numbers in their shortest exact form so that 5.0 is "5". Dates stay dates: their text
// form would depend on the session's date format.
QVariant keyAsParameter(const QVariant& value)
{
    // Invalid and null keys both become an empty QVariant, whatever their type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value;
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

} // namespace

QDateTime DataHoraServidor()
{
    db::Query q;
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.field(0).asDateTime();
}

QString UsuarioBanco()
{
    db::Query q;
    q.setSql(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.field(0).asString();
}

QVariant EmpresaAtual()
{
    db::Query q;
    q.setSql(QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual"));
    q.open();
    // No row and a null company both give an empty QVariant, which stays distinct from a company
    // code of 0.
    if (q.isEmpty() || q.field(0).isNull())
        return {};
    return QVariant::fromValue<qint64>(q.field(0).asInteger());
}

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    q.setSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from ORBIS_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setFloat(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).asString().toUpper();
}

QVariant BuscaConfiguracao(const QString& coluna)
{
    // The column name is pasted into the SELECT, so it is checked before any query exists; a bad
    // name throws without touching the database.
    requireSqlName(coluna);
    db::Query q;
    q.setSql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ORBIS.CONFIG_ORBIS"));
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

QVariant BuscaCampo(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QVariant& valorChave, const SqlLiteral& condicaoExtra)
{
    // All three names are checked before the SQL text is assembled; the first one that is not a
    // name throws.
    for (const QString* name : {&tabela, &coluna, &colunaChave})
        requireSqlName(*name);
    db::Query q;
    q.addSql(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela
             + QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1"));
    // The extra condition goes inside its own parentheses so that an OR in it cannot widen the key
    // match: "a = 1 OR b = 2" gives "... = :1 AND (a = 1 OR b = 2)".
    if (!condicaoExtra.isEmpty())
        q.addSql(QStringLiteral("AND (") + condicaoExtra.text() + QStringLiteral(")"));
    q.setParam(QStringLiteral("1"), keyAsParameter(valorChave));
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

double ProximoSequencial(const QString& sequencia)
{
    // Trimmed first, so " SQ_X " passes the name check and the error text shows "SQ_X".
    const QString name = sequencia.trimmed();
    // The name check sits inside the try. SessionError derives from std::runtime_error, so a bad
    // name is also caught and rethrown as the "não existe" text.
    try {
        requireSqlName(name);
        db::Query q;
        q.setSql(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        // Read by the alias SEQUENCIAL given in the SELECT.
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        // Whatever the database's own reason, the caller shows this one text.
        throw SessionError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

void RegistraUsoLayout(const QString& nomeBanco, double idLayout)
{
    // Runs on the database component named by nomeBanco, not on the default connection the other
    // lookups use.
    db::Query q(nomeBanco);
    q.setSql(QStringList{QStringLiteral(" begin "),
                         QStringLiteral("   orbis_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); "),
                         QStringLiteral(" end; ")});
    q.setFloat(QStringLiteral("ID_LAYOUT_EXP"), idLayout);
    q.execSQL();
}

} // namespace etq::session
