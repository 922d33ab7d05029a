// ROWNUM on SQLite. The rewriter numbers the rows of a query block with a counter that the
// statement carries as a bound pointer (kRownumParam), zero at the start of every run:
//   ETQ_ROWNUM_NEXT(state, k)       the number the current row gets if it passes (WHERE)
//   ETQ_ROWNUM_PASS(state, k, cond, ...) counts the row when cond holds; the WHERE's last
//                                   word (further arguments, a column of each joined source,
//                                   only place the test on the joined rows)
//   ETQ_ROWNUM(state, k)            the number the current row got (select list, ORDER BY)
//   ETQ_ROWNUM_START(state, k)      sets the counter to zero and gives -1; the block's LIMIT,
//                                   which SQLite evaluates at the start of every run of the
//                                   block (each run of a correlated subquery)
#include "db/DbError.h"
#include "db/SqliteBackend.h"

#include <sqlite3.h>

namespace etq::db {

namespace {

qint64* counter(sqlite3_context* ctx, sqlite3_value** argv)
{
    auto* state = static_cast<RownumCounters*>(sqlite3_value_pointer(argv[0], kRownumPointerType));
    const sqlite3_int64 k = sqlite3_value_int64(argv[1]);
    if (!state || k < 0 || k >= sqlite3_int64(state->size())) {
        sqlite3_result_error(ctx, "ORA-00600: ROWNUM counter missing", -1);
        return nullptr;
    }
    return &(*state)[size_t(k)];
}

void rownumNext(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (qint64* c = counter(ctx, argv))
        sqlite3_result_int64(ctx, *c + 1);
}

void rownumCurrent(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (qint64* c = counter(ctx, argv))
        sqlite3_result_int64(ctx, *c);
}

void rownumPass(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00909: invalid number of arguments (ETQ_ROWNUM_PASS)", -1);
        return;
    }
    qint64* c = counter(ctx, argv);
    if (!c)
        return;
    const bool holds = sqlite3_value_type(argv[2]) != SQLITE_NULL && sqlite3_value_double(argv[2]) != 0.0;
    if (holds)
        ++*c;
    sqlite3_result_int(ctx, holds ? 1 : 0);
}

void rownumStart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    qint64* c = counter(ctx, argv);
    if (!c)
        return;
    *c = 0;
    sqlite3_result_int64(ctx, -1);
}

} // namespace

void registerRownumFunctions(sqlite3* db)
{
    const struct {
        const char* name;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {{"ETQ_ROWNUM_NEXT", 2, rownumNext}, {"ETQ_ROWNUM", 2, rownumCurrent}, {"ETQ_ROWNUM_PASS", -1, rownumPass},
                   {"ETQ_ROWNUM_START", 2, rownumStart}};
    for (const auto& f : functions)
        if (sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8, nullptr, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register the SQL function %1").arg(QLatin1String(f.name)));
}

} // namespace etq::db
