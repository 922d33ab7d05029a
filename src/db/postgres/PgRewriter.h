#pragma once
// Translates one Oracle SQL statement into PostgreSQL SQL. Most of Oracle's functions and
// operators are carried by the database itself (orafce and the ETQ schema that
// oracle_compat.sql installs); the text keeps only what the server cannot learn:
// named parameters become $1..$n, package variables become parameters bound to the
// session's value, sequences become nextval()/currval(), DECODE and NVL2 become CASE,
// Oracle's functions whose PostgreSQL namesakes differ are called in the ETQ schema,
// the empty literal becomes NULL, "QUOTED" upper-case names match PostgreSQL's folded
// names, DDL types map (NUMBER, VARCHAR2, DATE, CLOB), "(+)" joins become ANSI joins, a
// subquery in FROM without a name gets one, aggregates of aggregates read a query of the
// groups, and ROWNUM is numbered per query block
// (ROW_NUMBER() OVER (), a LIMIT before the block's ORDER BY for the WHERE's "ROWNUM <= n"
// conditions, a counter of the block's rows for any other condition over one source).
// What it cannot carry fails with a clear error rather than running differently.
#include <QString>
#include <QStringList>

#include <functional>

namespace etq::db {

struct PgTranslation {
    enum class Kind { Statement, Noop, Commit, Rollback };
    Kind kind = Kind::Statement;
    QString sql;             // PostgreSQL text with $1..$n
    QStringList params;      // per $k: a parameter name, or "@" + a package variable name
    QStringList schemas;     // schemas a CREATE puts its object in (created when missing)
    bool isDdl = false;
};

struct PgRewriteNames {
    std::function<bool(const QString& upperName)> isPackageVariable;
    std::function<bool(const QString& upperName)> isHostFunction;
};

PgTranslation translateForPostgres(const QString& sql, const PgRewriteNames& names);

// A 3-part routine name A.B.C (schema, package, routine) as the PostgreSQL function that
// carries it: A.B$C (PostgreSQL has no packages).
QString postgresRoutineName(const QString& qualifiedName);

} // namespace etq::db
