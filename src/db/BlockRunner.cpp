// Runs an anonymous block: parsed once, run inside a savepoint so a failure leaves nothing
// of its own behind. The steps of a run are in src/db/plsql/Block*.cpp.
#include "db/BlockRunner.h"

#include "db/Backend.h"
#include "db/DbError.h"
#include "db/plsql/BlockRunnerInternal.h"
#include "db/plsql/PlsqlParser.h"

#include <atomic>

namespace etq::db {

namespace {

// Shared by all runners, so each run takes a new savepoint name, such as ETQ_BLOCK_1 and then
// ETQ_BLOCK_2, even across threads.
std::atomic<int> savepointCounter{0};

} // namespace

namespace plsql {

BlockRunner::BlockRunner(Connection& c, Backend& b, const QString& sql, const QVector<Param>& params)
    : conn_(c), backend_(b), sql_(sql), params_(params), t_(significantTokens(sql))
{
}

ResultSet BlockRunner::run()
{
    // The block is parsed before the savepoint exists, so a parse error leaves the transaction
    // untouched.
    const std::shared_ptr<Block> block = parseAnonymousBlock(t_, sql_);
    savepoint_ = QStringLiteral("ETQ_BLOCK_%1").arg(++savepointCounter);
    // Records whether a transaction was already open before the savepoint was taken.
    explicitTransaction_ = backend_.inTransaction();
    backend_.savepoint(savepoint_);
    try {
        try {
            runBlock(*block);
        } catch (const LeaveBlock&) {
            // RETURN
        } catch (const LeaveLoop&) {
            // A loop exit that reaches the top level turns into PLS-00376. Like any other error,
            // it then rolls back to the savepoint.
            throw DbError(QStringLiteral("PLS-00376: EXIT or CONTINUE outside a loop"));
        }
    } catch (...) {
        try {
            backend_.rollbackToSavepoint(savepoint_);
        } catch (const DbError&) {
            // The block rolled back or committed itself: nothing of its own is left.
        }
        // Rethrows the original error after the rollback, whether or not that rollback succeeded.
        throw;
    }
    try {
        // An error while releasing the savepoint is ignored, so a successful block still returns
        // its row count.
        backend_.releaseSavepoint(savepoint_);
    } catch (const DbError&) {
    }
    ResultSet rs;
    rs.rowsAffected = rowsAffected_;
    return rs;
}

QString BlockRunner::source(TokenRange r) const
{
    if (r.empty())
        return {};
    const int from = t_[r.b].pos;
    // The text runs from the first token's start to the last token's end, so whitespace and
    // comments in between are kept. For example, tokens at 6 (length 3) and 10 (length 4) give
    // mid(6, 8).
    return sql_.mid(from, t_[r.e - 1].pos + t_[r.e - 1].len - from);
}

Variable* BlockRunner::variable(const QString& upperName)
{
    // Scopes are searched from the innermost one out, so an inner declaration hides an outer one
    // with the same name.
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
        auto it = s->variables.find(upperName);
        if (it != s->variables.end())
            return &*it;
    }
    return nullptr;
}

const TokenRange* BlockRunner::cursor(const QString& upperName) const
{
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
        auto it = s->cursors.find(upperName);
        if (it != s->cursors.end())
            return &*it;
    }
    return nullptr;
}

std::optional<int> BlockRunner::declaredException(const QString& upperName) const
{
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
        auto it = s->exceptions.find(upperName);
        if (it != s->exceptions.end())
            return *it;
    }
    return std::nullopt;
}

} // namespace plsql

ResultSet runAnonymousBlock(Connection& connection, Backend& backend, const QString& sql,
                            const QVector<Param>& params)
{
    return plsql::BlockRunner(connection, backend, sql, params).run();
}

} // namespace etq::db
