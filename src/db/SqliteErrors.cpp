// SQLite's failures as Oracle's errors: the message mapping, a busy database, the
// statement's error of the last call.
#include "db/SqliteBackend.h"

#include "db/DbError.h"
#include "db/SqliteBackendInternal.h"

#include <sqlite3.h>

namespace etq::db {

namespace sqliteimpl {

QString oracleText(const QString& sqliteText)
{
    // Messages already in Oracle's form, such as those the SQL functions raise through
    // sqlite3_result_error, pass through unchanged.
    if (sqliteText.startsWith(QLatin1String("ORA-")) || sqliteText.startsWith(QLatin1String("PLS-")))
        return sqliteText;
    // A failed CHECK named ETQ_NUMBER carries the column after the prefix. For example, "CHECK
    // constraint failed: ETQ_NUMBER:PRICE" becomes "ORA-01722: invalid number (column PRICE)".
    static const QLatin1String numberCheck("CHECK constraint failed: ETQ_NUMBER:");
    if (sqliteText.startsWith(numberCheck))
        return QStringLiteral("ORA-01722: invalid number (column %1)").arg(sqliteText.mid(numberCheck.size()));
    // The first matching prefix wins. The bare "table" entry is last and only matches a message
    // that also says "already exists".
    static const struct {
        const char* prefix;
        const char* ora;
    } map[] = {
        {"no such table", "ORA-00942: table or view does not exist"},
        {"no such column", "ORA-00904: invalid identifier"},
        {"UNIQUE constraint failed", "ORA-00001: unique constraint violated"},
        {"NOT NULL constraint failed", "ORA-01400: cannot insert NULL"},
        {"no such function", "ORA-00904: invalid identifier"},
        {"not authorized", "ORA-01031: insufficient privileges"},
        {"access to ", "ORA-01031: insufficient privileges"},
        {"table", "ORA-00955: name is already used by an existing object"},
    };
    for (const auto& m : map) {
        if (!sqliteText.startsWith(QLatin1String(m.prefix)))
            continue;
        // Without this test, "table" would match any message that starts with it, not only a
        // duplicate name.
        if (QLatin1String(m.prefix) == QLatin1String("table") && !sqliteText.contains(QLatin1String("already exists")))
            continue;
        // SQLite's own text is kept in parentheses, e.g. "ORA-00942: table or view does not exist
        // (no such table: EMP)". An unmatched message is returned as SQLite gave it.
        return QLatin1String(m.ora) + QStringLiteral(" (") + sqliteText + QLatin1Char(')');
    }
    return sqliteText;
}

} // namespace sqliteimpl

using namespace sqliteimpl;

[[noreturn]] void SqliteBackend::fail(const QString& context) const
{
    const int code = sqlite3_errcode(db_);
    // Busy and locked are reported as ORA-00054 before any message mapping; failBusy never
    // returns.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        failBusy();
    if (code == SQLITE_AUTH)
        throw DbError(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    QString text = oracleText(QString::fromUtf8(sqlite3_errmsg(db_)));
    // The context is appended exactly as given, with no separator added.
    if (!context.isEmpty())
        text += context;
    throw DbError(text);
}

[[noreturn]] void SqliteBackend::failBusy() const
{
    // The message names the configured busy timeout and the database's location.
    throw DbError(QStringLiteral("ORA-00054: resource busy: waited %1 ms for the write lock of the database %2, "
                                 "which another session holds; try again")
                      .arg(busyTimeoutMs_)
                      .arg(location_));
}

} // namespace etq::db
