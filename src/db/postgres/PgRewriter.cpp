// Oracle SQL as PostgreSQL SQL: the statement kinds, names, functions and types (the
// Rewriter class in PgRewriterCore.h; ROWNUM in PgRownum.cpp).
#include "db/postgres/PgRewriterCore.h"

#include "db/OuterJoins.h"

namespace etq::db {

namespace pgrewrite {

// Oracle's functions whose PostgreSQL namesakes (or their absence) would change the result:
// the ETQ schema holds versions with Oracle's semantics.
const QSet<QString>& compatFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("TO_CHAR"), QStringLiteral("TO_DATE"),   QStringLiteral("TO_NUMBER"),
        QStringLiteral("TRUNC"),   QStringLiteral("ROUND"),     QStringLiteral("MOD"),
        QStringLiteral("SUBSTR"),  QStringLiteral("INSTR"),     QStringLiteral("LENGTH"),
        QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
        QStringLiteral("REPLACE"), QStringLiteral("RPAD"),      QStringLiteral("LPAD"),
        QStringLiteral("NVL"),     QStringLiteral("GREATEST"),  QStringLiteral("LEAST"),
        QStringLiteral("ADD_MONTHS"), QStringLiteral("LAST_DAY"),
    };
    return names;
}

const QHash<QString, QString>& ddlTypes()
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("NUMBER"), QStringLiteral("NUMERIC")},
        {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("NVARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("CLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("NCLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("BLOB"), QStringLiteral("BYTEA")},
        {QStringLiteral("RAW"), QStringLiteral("BYTEA")},
        {QStringLiteral("DATE"), QStringLiteral("TIMESTAMP(0)")},
    };
    return types;
}

QString nameSql(const Token& t)
{
    if (t.type == TokenType::QuotedName) {
        // Oracle's "NAME" is the unquoted NAME; PostgreSQL folds unquoted names to lower case.
        if (t.text == t.text.toUpper())
            return quoteIdentifier(t.text.toLower());
        return quoteIdentifier(t.text);
    }
    return t.text;
}

} // namespace pgrewrite

QString postgresRoutineName(const QString& qualifiedName)
{
    QStringList parts = qualifiedName.split(u'.');
    if (parts.size() == 3)
        return parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('$') + parts[2];
    return qualifiedName;
}

PgTranslation translateForPostgres(const QString& sql, const PgRewriteNames& names)
{
    const QString text = hasOracleOuterJoin(sql) ? oracleOuterJoinsToAnsi(sql) : sql;
    return pgrewrite::Rewriter(text, names).run();
}

} // namespace etq::db

