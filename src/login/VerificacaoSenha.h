#pragma once
// A password is right exactly when the database accepts a new connection for that user
// with it. The check connects a database component of its own, copying the module's
// connection settings (same server) and putting in the given user and password; the
// password is forgotten again as soon as the answer is known.
#include <QString>

namespace etq::db {
class Database;
}

namespace etq::login {

// Connects `verificacao` as `usuario` with `senha` and disconnects it again. Any failure
// (wrong password, unknown user, unreachable database) answers false.
bool ConectaComo(db::Database& verificacao, const QString& usuario, const QString& senha);

} // namespace etq::login
