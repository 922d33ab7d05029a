/*
 * Keeps Oracle-style sequences in one SQLite table, ETQ_SEQUENCE, keyed by schema and name. Each
 * statement is prepared once and cached by the address of its SQL text. A Reset guard resets and
 * unbinds the statement on every exit, including a throw, so the cached statement is ready for the
 * next call. next() first tries to step within the bounds, then to wrap a CYCLE sequence. Only
 * when neither changes a row does it look again, to tell a missing sequence from an exhausted one.
 */
#include "db/SequenceStore.h"

#include "db/DbError.h"

#include <sqlite3.h>

namespace etq::db {

namespace {

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS ETQ_SEQUENCE (SCHEMA_NAME TEXT NOT NULL, NAME TEXT NOT NULL, "
    "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER, MAX_VALUE INTEGER, "
    "CYCLE INTEGER NOT NULL, PRIMARY KEY (SCHEMA_NAME, NAME))";
// kInsert fails with SQLITE_CONSTRAINT on an existing schema and name; kReplace overwrites the
// row, and create picks it for def.orReplace.
const char* const kInsert =
    "INSERT INTO ETQ_SEQUENCE (SCHEMA_NAME, NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
const char* const kReplace =
    "INSERT OR REPLACE INTO ETQ_SEQUENCE (SCHEMA_NAME, NAME, LAST_VALUE, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
const char* const kDelete = "DELETE FROM ETQ_SEQUENCE WHERE SCHEMA_NAME = ?1 AND NAME = ?2";
const char* const kFindAny = "SELECT SCHEMA_NAME FROM ETQ_SEQUENCE WHERE NAME = ?1 ORDER BY SCHEMA_NAME LIMIT 1";
// One UPDATE draws the number, so two stations never get the same one.
const char* const kNext =
    "UPDATE ETQ_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE SCHEMA_NAME = ?1 AND NAME = ?2 "
    "AND (MAX_VALUE IS NULL OR LAST_VALUE + INCREMENT_BY <= MAX_VALUE) "
    "AND (MIN_VALUE IS NULL OR LAST_VALUE + INCREMENT_BY >= MIN_VALUE) RETURNING LAST_VALUE";
// Runs only after kNext changed no row. An ascending sequence restarts at MIN_VALUE (1 when unset)
// and a descending one at MAX_VALUE (-1 when unset). A sequence without CYCLE = 1 changes no row
// here.
const char* const kCycle =
    "UPDATE ETQ_SEQUENCE SET LAST_VALUE = CASE WHEN INCREMENT_BY > 0 THEN COALESCE(MIN_VALUE, 1) "
    "ELSE COALESCE(MAX_VALUE, -1) END WHERE SCHEMA_NAME = ?1 AND NAME = ?2 AND CYCLE = 1 RETURNING LAST_VALUE";

void bindText(sqlite3_stmt* s, int i, const QString& v)
{
    const QByteArray b = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because b is destroyed when this
    // function returns.
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Runs on scope exit, so a cached statement is never left mid-step or holding the previous call's
// bindings, even when a step or fail() throws.
struct Reset {
    sqlite3_stmt* s;
    ~Reset()
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

QString fullName(const QString& schema, const QString& name)
{
    return schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
}

} // namespace

SequenceStore::SequenceStore(const QString& path)
{
    // FULLMUTEX serializes use of the one handle across threads, and the URI flag lets "file:"
    // paths name in-memory databases.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(QStringLiteral("Cannot open the sequences of %1: %2").arg(path, text));
    }
    // Waits up to 10000 ms for another connection's lock before a step returns SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 10000);
    if (!path.startsWith(QLatin1String("file:")))
        sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

SequenceStore::~SequenceStore()
{
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

void SequenceStore::fail() const
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

sqlite3_stmt* SequenceStore::statement(const char* sql)
{
    // The cache is keyed by pointer, not by text. The only SQL passed here is the constants above
    // and the one literal in next(), each with a fixed address.
    auto it = statements_.find(sql);
    if (it != statements_.end())
        return *it;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        fail();
    statements_.insert(sql, s);
    return s;
}

void SequenceStore::create(const SequenceDef& def)
{
    sqlite3_stmt* s = statement(def.orReplace ? kReplace : kInsert);
    Reset reset{s};
    bindText(s, 1, def.schema);
    bindText(s, 2, def.name);
    // LAST_VALUE holds the value before the first draw. Example: START WITH 10 INCREMENT BY 5
    // stores 5, so the first next() returns 10.
    sqlite3_bind_int64(s, 3, def.start - def.increment);
    sqlite3_bind_int64(s, 4, def.increment);
    // A bound left unbound is NULL after clear_bindings, which kNext reads as no limit.
    if (def.minValue)
        sqlite3_bind_int64(s, 5, *def.minValue);
    if (def.maxValue)
        sqlite3_bind_int64(s, 6, *def.maxValue);
    sqlite3_bind_int(s, 7, def.cycle ? 1 : 0);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_CONSTRAINT)
        throw DbError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)")
                          .arg(fullName(def.schema, def.name)));
    if (rc != SQLITE_DONE)
        fail();
}

QString SequenceStore::resolveSchema(const QString& schema, const QString& name)
{
    if (!schema.isEmpty())
        return schema;
    // Unqualified, as a public synonym would resolve it.
    sqlite3_stmt* s = statement(kFindAny);
    Reset reset{s};
    bindText(s, 1, name);
    if (sqlite3_step(s) != SQLITE_ROW)
        throw DbError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(name));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
}

void SequenceStore::drop(const QString& schema, const QString& name)
{
    const QString owner = resolveSchema(schema, name);
    sqlite3_stmt* s = statement(kDelete);
    Reset reset{s};
    bindText(s, 1, owner);
    bindText(s, 2, name);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail();
    // A DELETE that matches nothing still ends in SQLITE_DONE, so the change count tells that case
    // apart.
    if (sqlite3_changes(db_) == 0)
        throw DbError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(fullName(schema, name)));
}

qint64 SequenceStore::next(const QString& schema, const QString& name)
{
    const QString owner = resolveSchema(schema, name);
    // Example: with LAST_VALUE 9, INCREMENT_BY 1 and MAX_VALUE 10, kNext sets and returns 10. On
    // the next call kNext matches no row, and kCycle sets 1 if CYCLE is on; otherwise both end in
    // SQLITE_DONE and the loop falls through.
    for (const char* sql : {kNext, kCycle}) {
        sqlite3_stmt* s = statement(sql);
        Reset reset{s};
        bindText(s, 1, owner);
        bindText(s, 2, name);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const qint64 v = sqlite3_column_int64(s, 0);
            // Steps the statement to SQLITE_DONE before returning, so it runs to completion before
            // the guard resets it.
            while (sqlite3_step(s) == SQLITE_ROW) {
            }
            return v;
        }
        if (rc != SQLITE_DONE)
            fail();
    }
    // No row: the sequence does not exist, or it is exhausted without CYCLE.
    sqlite3_stmt* s = statement("SELECT 1 FROM ETQ_SEQUENCE WHERE SCHEMA_NAME = ?1 AND NAME = ?2");
    Reset reset{s};
    bindText(s, 1, owner);
    bindText(s, 2, name);
    if (sqlite3_step(s) != SQLITE_ROW)
        throw DbError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(fullName(schema, name)));
    throw DbError(QStringLiteral("ORA-08004: sequence %1.NEXTVAL exceeds MAXVALUE and cannot be instantiated")
                      .arg(fullName(schema, name)));
}

} // namespace etq::db
