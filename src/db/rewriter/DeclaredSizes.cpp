// Declared sizes, held as Oracle holds them: a VARCHAR2(n) / CHAR(n) column refuses a
// longer text (ORA-12899) and a NUMBER(p[,s]) column refuses a number that does not fit
// (ORA-01438) and keeps it rounded to its scale. SQLite ignores type arguments, so the
// translated CREATE TABLE carries a CHECK per sized column (the functions ETQ_TEXT_FITS
// and ETQ_NUMBER_FITS of SqliteDeclaredSizes.cpp raise Oracle's error themselves) and one
// pair of AFTER INSERT / AFTER UPDATE triggers per table that rounds to the scale.
// Tables made before these rules carry none of them: only a new CREATE TABLE gets them.
#include "db/rewriter/Rewriter.h"

#include <QRegularExpression>

namespace etq::db::rewrite {

namespace {

QString sqlLiteral(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

DeclaredSize declaredSize(const QString& typeText)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\w+)\\s*\\(\\s*(\\*|\\d+)\\s*(?:,\\s*(-?\\s*\\d+)\\s*)?(BYTE|CHAR)?\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(typeText);
    DeclaredSize size;
    if (!m.hasMatch())
        return size;
    const QString type = m.captured(1).toUpper();
    const bool star = m.captured(2) == QLatin1String("*");
    const int first = star ? 38 : m.captured(2).toInt();
    static const QSet<QString> textTypes = {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR"),
                                            QStringLiteral("CHAR"), QStringLiteral("NVARCHAR2"),
                                            QStringLiteral("NCHAR")};
    static const QSet<QString> numberTypes = {QStringLiteral("NUMBER"), QStringLiteral("NUMERIC"),
                                              QStringLiteral("DECIMAL")};
    if (textTypes.contains(type) && !star && m.captured(3).isEmpty() && first > 0) {
        size.kind = DeclaredSize::Kind::Text;
        size.length = first;
        // Lengths count characters; a BYTE length counts the UTF-8 bytes (national types
        // always count characters).
        size.bytes = m.captured(4).compare(QLatin1String("BYTE"), Qt::CaseInsensitive) == 0 &&
                     !type.startsWith(u'N');
    } else if (numberTypes.contains(type) && m.captured(4).isEmpty() && first > 0 && first <= 38) {
        size.kind = DeclaredSize::Kind::Number;
        size.precision = first;
        size.scale = m.captured(3).isEmpty() ? 0 : m.captured(3).remove(QLatin1Char(' ')).toInt();
        if (size.scale < -84 || size.scale > 127)
            size.kind = DeclaredSize::Kind::None;
    }
    return size;
}

DeclaredSize Rewriter::declaredSizeAt(int b, int e) const
{
    // b: the column's name; the type and its arguments follow.
    if (e - b < 4 || !isNamePart(t_[b]) || t_[b + 1].type != TokenType::Word || !op(b + 2, "("))
        return {};
    const int c = close(b + 2);
    if (c >= e)
        return {};
    QString type = t_[b + 1].text + QLatin1Char('(');
    for (int k = b + 3; k < c; ++k)
        type += t_[k].text + QLatin1Char(' ');
    return declaredSize(type + QLatin1Char(')'));
}

QString Rewriter::sizeCheck(const QString& schema, int tableNameIdx, int b, int e) const
{
    const DeclaredSize size = declaredSizeAt(b, e);
    const QString column = namePartSql(t_[b]);
    const QString constraint = quoteIdentifier(QStringLiteral("ETQ_SIZE:") + namePartUpper(t_[b]));
    if (size.kind == DeclaredSize::Kind::Text) {
        // Oracle names the column as "SCHEMA"."TABLE"."COLUMN" in the error.
        QString name;
        if (!schema.isEmpty())
            name = quoteIdentifier(schema) + QLatin1Char('.');
        name += quoteIdentifier(namePartUpper(t_[tableNameIdx])) + QLatin1Char('.') +
                quoteIdentifier(namePartUpper(t_[b]));
        return QStringLiteral(" CONSTRAINT %1 CHECK (ETQ_TEXT_FITS(%2, %3, %4, %5))")
            .arg(constraint, column, QString::number(size.length), size.bytes ? QStringLiteral("1") : QStringLiteral("0"),
                 sqlLiteral(name));
    }
    if (size.kind == DeclaredSize::Kind::Number)
        return QStringLiteral(" CONSTRAINT %1 CHECK (ETQ_NUMBER_FITS(%2, %3, %4))")
            .arg(constraint, column, QString::number(size.precision), QString::number(size.scale));
    return {};
}

std::vector<ScaledColumn> Rewriter::scaledColumnsOf(const QString& schema, const QString& table) const
{
    std::vector<ScaledColumn> out;
    for (const QString& column : ctx_.tableColumns(schema, table)) {
        const DeclaredSize size = declaredSize(ctx_.columnType(schema, table, column));
        if (size.kind == DeclaredSize::Kind::Number)
            out.push_back({quoteIdentifier(column), size.scale});
    }
    return out;
}

void Rewriter::scaleTriggers(const QString& schema, int tableNameIdx, const std::vector<ScaledColumn>& columns,
                             bool replace)
{
    // Oracle keeps a NUMBER(p,s) rounded to s decimals (NUMBER(p): to a whole number).
    // SQLite cannot change a value before it is stored, so an AFTER trigger rounds the row
    // it finds unrounded; a value already rounded costs one comparison.
    const QString table = namePartSql(t_[tableNameIdx]);
    const QString base = QStringLiteral("ETQ_SCALE_%1").arg(namePartUpper(t_[tableNameIdx]));
    const QString prefix = schema.isEmpty() ? QString() : quoteIdentifier(schema) + QLatin1Char('.');
    if (replace) {
        out_.statements << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(prefix, quoteIdentifier(base + QStringLiteral("_I")));
        out_.statements << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(prefix, quoteIdentifier(base + QStringLiteral("_U")));
    }
    if (columns.empty())
        return;
    QStringList unrounded, sets, names;
    for (const ScaledColumn& c : columns) {
        const QString digits = QString::number(c.scale);
        // A whole number needs no rounding unless the scale is negative.
        unrounded << (c.scale >= 0 ? QStringLiteral("(typeof(NEW.%1) = 'real' AND ETQ_NEEDS_ROUNDING(NEW.%1, %2))")
                                   : QStringLiteral("ETQ_NEEDS_ROUNDING(NEW.%1, %2)"))
                         .arg(c.sql, digits);
        sets << QStringLiteral("%1 = ROUND(%1, %2)").arg(c.sql, digits);
        names << c.sql;
    }
    const QString body = QStringLiteral(" FOR EACH ROW WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(unrounded.join(QStringLiteral(" OR ")), table, sets.join(QStringLiteral(", ")));
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER INSERT ON %3")
                               .arg(prefix, quoteIdentifier(base + QStringLiteral("_I")), table) + body;
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER UPDATE OF %3 ON %4")
                               .arg(prefix, quoteIdentifier(base + QStringLiteral("_U")), names.join(QStringLiteral(", ")), table) +
                           body;
}

} // namespace etq::db::rewrite
