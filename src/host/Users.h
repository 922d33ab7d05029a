#pragma once
// Database users of the embedded host: a user logs in exactly when the password matches
// the user's argon2id hash. Passwords are never stored, shown or logged in the clear.
#include "db/Connection.h"
#include "db/PasswordHash.h"

#include <QString>

namespace etq::host {

using db::HashCost;

// Creates a database user (name upper-cased, as USER reports it). Throws db::DbError when
// the user exists or the name is not a valid user name. On a PostgreSQL server the user is
// a login role (host/ServerDatabase.h); replaceServerRole lets an existing role of that name
// take the new password instead of failing (roles belong to the whole server).
void addUser(db::Connection& connection, const QString& name, const QString& password,
             HashCost cost = HashCost::Interactive, bool replaceServerRole = false);

// Whether a database user of that name exists.
bool userExists(db::Connection& connection, const QString& name);

} // namespace etq::host
