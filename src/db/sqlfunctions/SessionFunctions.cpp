// The session and the host: USER, the session id, sequence values, host routines and
// package variables.
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include "db/Connection.h"
#include "db/SqliteBackend.h"

#include <QVariantList>

namespace etq::db::sqlfn {

namespace {

// Returns the backend's session id as text; through resultText an empty id becomes NULL, and any
// exception from the backend becomes the statement's error.
ORA_FN(fnSession)
{
    (void)argc;
    (void)argv;
    guarded(ctx, [&] { resultText(ctx, backendOf(ctx).sessionId()); });
}

// ---------------------------------------------------------------- session

ORA_FN(fnUser)
{
    (void)argc;
    (void)argv;
    // Gives the connection's user name; an empty name comes back as NULL, since resultText maps
    // empty text to NULL.
    resultText(ctx, backendOf(ctx).connection().user());
}

ORA_FN(fnNextval)
{
    (void)argc;
    // The sequence name is the first argument in its text form; nextValue's result is returned as
    // a 64-bit integer.
    guarded(ctx, [&] { sqlite3_result_int64(ctx, backendOf(ctx).nextValue(text(argv[0]))); });
}

ORA_FN(fnCurrval)
{
    (void)argc;
    // Same path as NEXTVAL, but the backend is asked for the current value, not a new one.
    guarded(ctx, [&] { sqlite3_result_int64(ctx, backendOf(ctx).currentValue(text(argv[0]))); });
}

ORA_FN(fnHost)
{
    guarded(ctx, [&] {
        QVariantList args;
        // The first argument names the host routine, and the rest go in order as QVariants. For
        // example, ETQ_HOST('F', 1, 'x') calls F with [1, "x"], and an empty text argument goes as
        // an invalid QVariant.
        for (int i = 1; i < argc; ++i)
            args << toVariant(argv[i]);
        resultVariant(ctx, backendOf(ctx).connection().callFunction(text(argv[0]), args));
    });
}

ORA_FN(fnPackageVariable)
{
    (void)argc;
    guarded(ctx, [&] { resultVariant(ctx, backendOf(ctx).connection().packageVariable(text(argv[0]))); });
}

// None of these is marked deterministic, so SQLite evaluates every call again. NEXTVAL, for
// example, must advance on each row. An argc of -1 registers ETQ_HOST for any number of arguments.
const FunctionEntry kFunctions[] = {
    {"ETQ_USER", 0, false, fnUser},
    {"ETQ_NEXTVAL", 1, false, fnNextval},
    {"ETQ_CURRVAL", 1, false, fnCurrval},
    {"ETQ_HOST", -1, false, fnHost},
    {"ETQ_PKGVAR", 1, false, fnPackageVariable},
    {"ETQ_SESSAO", 0, false, fnSession},
};

} // namespace

void registerSessionFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
