#pragma once
// The checks behind declared sizes on SQLite: the translated CREATE TABLE calls
//   ETQ_TEXT_FITS(value, length, bytes, 'name')   for VARCHAR2(n) / CHAR(n)
//   ETQ_NUMBER_FITS(value, precision, scale)      for NUMBER(p[,s])
// in its CHECK constraints, and its rounding trigger asks ETQ_NEEDS_ROUNDING(value, scale). Each gives 1 when the value fits and otherwise fails the
// statement with Oracle's own error (ORA-12899, ORA-01438), so no text mapping is needed.
struct sqlite3;

namespace etq::db {

void registerDeclaredSizeFunctions(sqlite3* db);

} // namespace etq::db
