#pragma once
// Parses an anonymous block (DECLARE ... BEGIN ... EXCEPTION ... END) into a tree. What
// the runner cannot carry out (GOTO, CASE statements, explicit OPEN/FETCH/CLOSE, dynamic
// SQL, MERGE) is refused here, naming the construct, before anything runs. Nesting
// deeper than kMaxNesting levels is refused too, so a hostile text cannot exhaust the
// stack.
#include "db/SqlToken.h"
#include "db/plsql/PlsqlTree.h"

namespace etq::db::plsql {

inline constexpr int kMaxNesting = 64;

// tokens: significantTokens() of source. Throws DbError (PLS-00103, PLS-00123).
std::shared_ptr<Block> parseAnonymousBlock(const std::vector<Token>& tokens, const QString& source);

} // namespace etq::db::plsql
