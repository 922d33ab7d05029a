// Transactions and savepoints on SQLite: writers from the start, and the savepoint that
// opened a transaction ends it.
#include "db/SqliteBackend.h"

#include "db/DbError.h"
#include "db/SqlToken.h"

#include <sqlite3.h>

namespace etq::db {

bool SqliteBackend::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

// Transactions start as writers: a transaction that began as a reader and later wants to
// write cannot wait for another station's write to end (its snapshot would be stale), so
// it would fail at once. Taking the write lock first makes it wait, up to the busy timeout.
void SqliteBackend::beginWriting()
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::startTransaction()
{
    if (inTransaction())
        throw DbError(QStringLiteral("A transaction is already active"));
    beginWriting();
}

void SqliteBackend::commit()
{
    owningSavepoint_.clear();
    if (inTransaction())
        exec(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback()
{
    owningSavepoint_.clear();
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

void SqliteBackend::savepoint(const QString& name)
{
    if (!inTransaction()) {
        beginWriting();
        owningSavepoint_ = name;
    }
    try {
        exec(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name));
    } catch (const DbError&) {
        if (name == owningSavepoint_)
            rollback();
        throw;
    }
}

void SqliteBackend::releaseSavepoint(const QString& name)
{
    exec(QStringLiteral("RELEASE ") + quoteIdentifier(name));
    if (name == owningSavepoint_)
        commit();
}

void SqliteBackend::rollbackToSavepoint(const QString& name)
{
    exec(QStringLiteral("ROLLBACK TO ") + quoteIdentifier(name));
    exec(QStringLiteral("RELEASE ") + quoteIdentifier(name));
    if (name == owningSavepoint_)
        rollback();
}

} // namespace etq::db
