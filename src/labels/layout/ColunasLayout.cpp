/*
 * Turns each layout field row into one SQL select expression and joins them into the select list
 * that wraps the layout's data SQL. Constant fields become quoted literals. Data fields are found
 * among the data SQL's columns by exact name; depending on the column kind, they are converted
 * with TO_CHAR and the field's mask, then trimmed or right-padded to the register width. Masks and
 * widths are checked before the text is built, so a bad field raises ErroLayout naming that field.
 */
#include "labels/layout/ColunasLayout.h"

#include "db/DbError.h"
#include "db/OracleFormat.h"
#include "labels/layout/ErroLayout.h"
#include "labels/layout/ValoresTexto.h"

namespace etq::labels {

namespace {

// This is the third TO_CHAR argument for number columns: comma as the decimal separator and dot as
// the group separator. It matches the NumericCharacters that verificaFormato uses to test the
// mask.
const QString kNls = QStringLiteral("'NLS_NUMERIC_CHARACTERS='',.'''");

bool campoDados(const CampoLayout& campo)
{
    return campo.tipo == QLatin1String("V") || campo.tipo == QLatin1String("U");
}

const db::FieldDef* colunaDados(const std::vector<db::FieldDef>& colunas, const QString& nome)
{
    for (const db::FieldDef& c : colunas)
        if (c.name == nome)
            return &c;
    return nullptr;
}

// The width of a fixed register's field, as the SQL receives it.
QString larguraFixa(const CampoLayout& campo)
{
    bool ok = false;
    const double largura = campo.tamanho.toDouble(&ok);
    // Only whole numbers of at least 1 pass. "10" gives "10", while null, "abc", "0" or "7.5"
    // throw.
    if (campo.tamanho.isNull() || !ok || largura < 1 || largura != qint64(largura))
        throw ErroLayout(QStringLiteral("%1: tamanho inválido (%2) em registro de tamanho fixo.")
                             .arg(descricaoCampo(campo), campo.tamanho.isNull() ? QStringLiteral("vazio")
                                                                                 : campo.tamanho.toString()));
    return QString::number(qint64(largura));
}

// The database would refuse the mask, or (for a date read with a number mask) print
// something else than a date: say so now, naming the field, instead of a bare database
// error for the whole statement.
void verificaFormato(const CampoLayout& campo, db::FieldKind tipo)
{
    if (campo.formato.isEmpty())
        return;
    // The mask's kind must match the column's kind. A date mask on a number column, or a non-date
    // mask on a date-time column, is reported with an ORA-style message. Otherwise the mask is
    // tried once on a sample value (0, or 2000-01-01), and any DbError from the formatter becomes
    // an ErroLayout for the field.
    const bool mascaraData = db::looksLikeDateMask(campo.formato);
    try {
        if (tipo == db::FieldKind::Number) {
            if (mascaraData)
                throw db::DbError(QStringLiteral("ORA-01481: invalid number format model"));
            db::formatNumber(0.0, campo.formato, db::NumericCharacters{u',', u'.'});
        } else {
            if (!mascaraData)
                throw db::DbError(QStringLiteral("ORA-01821: date format not recognized"));
            db::formatDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), campo.formato);
        }
    } catch (const db::DbError& e) {
        throw ErroLayout(QStringLiteral("%1: formato \"%2\" inválido para a coluna \"%3\" (%4).")
                             .arg(descricaoCampo(campo), campo.formato, campo.conteudo, e.text()));
    }
}

} // namespace

QString literalSql(const QString& texto)
{
    QString s = texto;
    // Quotes are doubled so a constant or mask cannot end the literal early: it's becomes 'it''s'.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString descricaoCampo(const CampoLayout& campo)
{
    QString texto = QStringLiteral("Campo %1 do registro %2").arg(textoNumeroGeral(campo.ordem),
                                                                   textoNumeroGeral(campo.ordemRegistro));
    if (!campo.nome.trimmed().isEmpty())
        texto += QStringLiteral(" (%1)").arg(campo.nome.trimmed());
    return texto;
}

QString MontaColunaLayout(const CampoLayout& campo, const std::vector<db::FieldDef>& colunasDados, bool& unicode)
{
    const QString R = textoNumeroGeral(campo.ordemRegistro);
    const bool elimina = campo.eliminaEspacoVazio;

    // For constants, trimming takes priority over fixed width. In a fixed register, RPAD pads or
    // cuts the constant to the width.
    if (!campoDados(campo)) {
        const QString Q = literalSql(campo.conteudo);
        if (elimina)
            return QStringLiteral(" TRIM(") + Q + QStringLiteral(") AS X") + R;
        if (campo.fixo)
            return QStringLiteral(" RPAD(") + Q + QStringLiteral(", ") + larguraFixa(campo) + QStringLiteral(") AS X") + R;
        return Q + QStringLiteral(" AS X") + R;
    }

    const QString& C = campo.conteudo;
    const db::FieldDef* coluna = colunaDados(colunasDados, C);
    if (!coluna)
        throw ErroLayout(QStringLiteral("%1: a coluna \"%2\" não existe no SQL do layout.")
                             .arg(descricaoCampo(campo), C));
    const bool u = campo.tipo == QLatin1String("U");
    const QString S = u ? QStringLiteral("UNICODE") : QString();
    // A "U" field's alias gets the UNICODE suffix, so register 3 gives " AS X3UNICODE" instead of
    // " AS X3". Such a field also marks the whole list as Unicode.
    const QString alias = QStringLiteral(" AS X") + R + S;
    const QString col = QLatin1Char('"') + C + QLatin1Char('"');
    const QString F = literalSql(campo.formato);
    if (u)
        unicode = true;

    QString expressao;
    switch (coluna->kind) {
    case db::FieldKind::Number: {
        verificaFormato(campo, coluna->kind);
        const QString toChar = QStringLiteral("TO_CHAR(") + col + QStringLiteral(", ") + F + QStringLiteral(", ") + kNls + QStringLiteral(")");
        // In a fixed register, a number is trimmed before RPAD, so the leading blank TO_CHAR
        // leaves for the sign does not use up the width. When the field also trims, no padding is
        // applied at all.
        if (campo.fixo)
            expressao = elimina ? QStringLiteral(" TRIM(") + toChar + QLatin1Char(')')
                                : QStringLiteral(" RPAD(TRIM(") + toChar + QStringLiteral("), ") + larguraFixa(campo) + QLatin1Char(')');
        else
            expressao = elimina ? QStringLiteral(" TRIM( ") + toChar + QLatin1Char(')') : QLatin1Char(' ') + toChar;
        break;
    }
    case db::FieldKind::DateTime: {
        verificaFormato(campo, coluna->kind);
        const QString toChar = QStringLiteral("TO_CHAR(") + col + QStringLiteral(" , ") + F + QLatin1Char(')');
        if (campo.fixo)
            expressao = elimina ? QStringLiteral(" TRIM(") + toChar + QLatin1Char(')')
                                : QStringLiteral(" RPAD(") + toChar + QStringLiteral(", ") + larguraFixa(campo) + QLatin1Char(')');
        else
            expressao = elimina ? QStringLiteral(" TRIM( ") + toChar + QLatin1Char(')') : QLatin1Char(' ') + toChar;
        break;
    }
    case db::FieldKind::Text:
        // For text, trimming is checked before the fixed flag, so a trimmed field in a fixed
        // register is never padded.
        if (elimina)
            expressao = QStringLiteral(" TRIM(") + col + QLatin1Char(')');
        else if (campo.fixo)
            expressao = QStringLiteral(" RPAD(") + col + QStringLiteral(", ") + larguraFixa(campo) + QLatin1Char(')');
        else
            expressao = QLatin1Char(' ') + col;
        break;
    case db::FieldKind::Other:
        // Other column kinds produce no expression. montaListaSelect skips the empty text, so the
        // field drops out of the select list.
        return {};
    }
    return expressao + alias;
}

ListaSelectLayout montaListaSelect(const std::vector<CampoLayout>& campos, const std::vector<db::FieldDef>& colunasDados)
{
    ListaSelectLayout lista;
    for (const CampoLayout& campo : campos) {
        const QString expressao = MontaColunaLayout(campo, colunasDados, lista.unicode);
        if (expressao.isEmpty())
            continue;
        // The first expression gets "SELECT " and later ones get ", " plus a carriage return.
        // Fields with no expression add no separator.
        lista.sql += lista.sql.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral(", \r");
        lista.sql += expressao;
    }
    return lista;
}

} // namespace etq::labels
