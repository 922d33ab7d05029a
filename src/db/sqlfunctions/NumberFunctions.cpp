// Numbers: TRUNC and ROUND (of a number, or of a date when a format is given), MOD and the
// division the rewriter writes as ETQ_DIV.
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include "db/OracleFormat.h"

#include <cmath>

namespace etq::db::sqlfn {

namespace {

// TRUNC and ROUND share their argument rules: a text format as second argument makes
// the first a date; otherwise the second is the number of decimals (whole numbers with
// decimals >= 0 come back unchanged).
template <typename DateRule, typename NumberRule>
void truncOrRound(sqlite3_context* ctx, int argc, Args argv, DateRule onDate,
                  NumberRule onNumber)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT && !isNumeric(argv[1]) &&
            !QString(rawText(argv[1])).trimmed().front().isDigit()) {
            resultNumber(ctx, onDate(dateArg(argv[0]), rawText(argv[1])));
            return;
        }
        const int digits = argc > 1 ? int(num(argv[1])) : 0;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
            return;
        }
        resultNumber(ctx, onNumber(num(argv[0]), digits));
    });
}

ORA_FN(fnTrunc)
{
    truncOrRound(ctx, argc, argv, [](double d, const auto& f) { return truncDate(d, f); },
                 [](double v, int digits) { return truncDigits(v, digits); });
}

ORA_FN(fnRound)
{
    truncOrRound(ctx, argc, argv, [](double d, const auto& f) { return roundDate(d, f); },
                 [](double v, int digits) { return roundHalfAway(v, digits); });
}

ORA_FN(fnMod)
{
    guarded(ctx, [&] {
        (void)argc;
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const sqlite3_int64 m = sqlite3_value_int64(argv[0]), n = sqlite3_value_int64(argv[1]);
            sqlite3_result_int64(ctx, n == 0 ? m : m % n);
            return;
        }
        const double m = num(argv[0]), n = num(argv[1]);
        resultNumber(ctx, n == 0 ? m : m - n * std::trunc(m / n));
    });
}

ORA_FN(fnDiv)
{
    guarded(ctx, [&] {
        (void)argc;
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const double d = num(argv[1]);
        if (d == 0)
            throw DbError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        resultNumber(ctx, num(argv[0]) / d);
    });
}

const FunctionEntry kFunctions[] = {
    {"TRUNC", 1, true, fnTrunc},
    {"TRUNC", 2, true, fnTrunc},
    {"ROUND", 1, true, fnRound},
    {"ROUND", 2, true, fnRound},
    {"MOD", 2, true, fnMod},
    {"ETQ_DIV", 2, true, fnDiv},
};

} // namespace

void registerNumberFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
