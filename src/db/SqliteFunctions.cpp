// Oracle's SQL functions on SQLite, and the helpers that OracleRewriter's output calls,
// registered family by family (src/db/sqlfunctions/).
#include "db/SqliteBackend.h"
#include "db/sqlfunctions/SqlFunctionSupport.h"

namespace etq::db {

void registerSqliteFunctions(sqlite3* db, SqliteBackend* backend)
{
    sqlfn::registerComparisonFunctions(db, backend);
    sqlfn::registerNumberFunctions(db, backend);
    sqlfn::registerConversionFunctions(db, backend);
    sqlfn::registerTextFunctions(db, backend);
    sqlfn::registerDateFunctions(db, backend);
    sqlfn::registerSessionFunctions(db, backend);
}

} // namespace etq::db
