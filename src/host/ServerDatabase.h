#pragma once
// The host's database on a PostgreSQL server, beside the embedded one: the database-side
// logic the module relies on (functions its SQL calls, the box trigger) as real server
// logic, the host's role ORBIS_USER with its grants, and database users as login roles
// whose password is PostgreSQL's own (scram-sha-256).
#include "db/Connection.h"

#include <QString>

namespace etq::host {

// Whether the connection is to a PostgreSQL server.
bool isServerConnection(db::Connection& connection);

// Installs the host routines and the box trigger, creates the role ORBIS_USER and grants it
// what a station needs on every host schema. Run after the schema exists; runs again
// without harm (a schema added later gets its grants).
void installServerRoutines(db::Connection& connection);

// Creates a login role for a database user, member of ORBIS_USER. The password travels only
// as its SCRAM verifier, computed on this side. With replace, an existing role keeps its
// name and gets the new password (the demo plant made again on the same server).
void addServerUser(db::Connection& connection, const QString& user, const QString& password, bool replace);

bool serverUserExists(db::Connection& connection, const QString& user);

} // namespace etq::host
