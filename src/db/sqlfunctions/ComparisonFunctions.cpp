// NULL handling and comparison: NVL, NVL2, DECODE, GREATEST, LEAST.
#include "db/sqlfunctions/SqlFunctionSupport.h"


namespace etq::db::sqlfn {

namespace {

// ---------------------------------------------------------------- null handling

ORA_FN(fnNvl)
{
    (void)argc;
    // The second argument's value is returned unchanged, so NVL('x', 5) gives text and NVL(NULL,
    // 5) gives an integer; nothing is converted to the first argument's type.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

ORA_FN(fnNvl2)
{
    (void)argc;
    // The first argument only decides between the other two and is never returned itself.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

bool oracleEqual(sqlite3_value* a, sqlite3_value* b)
{
    // Two NULLs match but a NULL against anything else does not, so DECODE(NULL, NULL, 'a') gives
    // 'a'.
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na && nb; // DECODE takes two NULLs as equal
    // One numeric side is enough to compare both as numbers. A DbError from num on the other side
    // counts as a mismatch rather than failing the query.
    if (isNumeric(a) || isNumeric(b)) {
        try {
            return num(a) == num(b);
        } catch (const DbError&) {
            return false;
        }
    }
    // With neither side numeric, the raw texts must match exactly, case and spaces included.
    return rawText(a) == rawText(b);
}

ORA_FN(fnDecode)
{
    guarded(ctx, [&] {
        // The arguments are expr, search1, result1, search2, result2, … with an optional default
        // at the end, so at least one search and result pair is required.
        if (argc < 3)
            throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
        sqlite3_value* chosen = nullptr;
        int i = 1;
        // The condition i + 1 < argc only visits complete pairs. With argc = 4 the pair (1, 2) is
        // tried; at i = 3 the loop stops, and argv[3] is left as the default.
        for (; i + 1 < argc; i += 2) {
            if (oracleEqual(argv[0], argv[i])) {
                chosen = argv[i + 1];
                break;
            }
        }
        // An even argument count means the last argument is a default with no search before it.
        if (!chosen && argc % 2 == 0)
            chosen = argv[argc - 1];
        // A missing default and a chosen NULL both give NULL. Otherwise only argv[2] decides the
        // conversion: a numeric choice becomes text when argv[2] is text.
        if (!chosen || isNull(chosen)) {
            sqlite3_result_null(ctx);
            return;
        }
        // Oracle gives every result the type of the first one.
        if (sqlite3_value_type(argv[2]) == SQLITE_TEXT && isNumeric(chosen))
            resultText(ctx, text(chosen));
        else
            sqlite3_result_value(ctx, chosen);
    });
}

// ---------------------------------------------------------------- comparison

int compareValues(sqlite3_value* a, sqlite3_value* b, bool numeric)
{
    if (numeric) {
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // QString::compare is case-sensitive, so 'a' sorts after 'B'.
    return QString::compare(text(a), text(b));
}

void greatestLeast(sqlite3_context* ctx, int argc, Args argv, int sign)
{
    // Any NULL argument makes the whole result NULL, before any comparison is made.
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        // The first argument alone decides whether every comparison is numeric or textual.
        const bool numeric = isNumeric(argv[0]);
        int best = 0;
        // sign is 1 for GREATEST and -1 for LEAST. The strict > keeps the earliest of equal
        // values.
        for (int i = 1; i < argc; ++i)
            if (compareValues(argv[i], argv[best], numeric) * sign > 0)
                best = i;
        // The result takes the first argument's kind: a textual winner is turned into a number
        // when comparing numerically, and a numeric winner into text otherwise.
        if (numeric && !isNumeric(argv[best]))
            resultNumber(ctx, num(argv[best]));
        else if (!numeric && isNumeric(argv[best]))
            resultText(ctx, text(argv[best]));
        else
            sqlite3_result_value(ctx, argv[best]);
    });
}

ORA_FN(fnGreatest) { greatestLeast(ctx, argc, argv, 1); }
ORA_FN(fnLeast) { greatestLeast(ctx, argc, argv, -1); }

const FunctionEntry kFunctions[] = {
    {"NVL", 2, true, fnNvl},
    {"NVL2", 3, true, fnNvl2},
    {"DECODE", -1, true, fnDecode},
    {"GREATEST", -1, true, fnGreatest},
    {"LEAST", -1, true, fnLeast},
};

} // namespace

void registerComparisonFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
