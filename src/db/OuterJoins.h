#pragma once
// Oracle's old outer-join notation, "b.x(+) = a.y" in the WHERE clause, rewritten into
// ANSI joins ("FROM a LEFT JOIN b ON b.x = a.y") that SQLite understands. Handles the
// plain form the module's queries use: a comma list of tables in FROM and a WHERE that
// is a conjunction; anything else is returned unchanged (and fails in the database).
#include <QString>

namespace etq::db {

// Whether the text holds the "(+)" marker outside literals and comments.
bool hasOracleOuterJoin(const QString& sql);
QString oracleOuterJoinsToAnsi(const QString& sql);

} // namespace etq::db
