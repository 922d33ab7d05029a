#pragma once
// The host's tables, indexes and sequences, one DDL script per owner, kept in the library.
#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace etq::host {

// The owners in the order their scripts run.
QStringList schemaOwners();

// The statements of one owner's script, in order.
QStringList schemaStatements(const QString& owner);

// Creates every owner's objects on the connection.
void createSchema(db::Connection& connection);

// ORBIS.ORBIS_SESSION (NAME, C_VALUE, N_VALUE): the parameter rows the host writes for the
// module. Each session sees, changes and deletes only its own rows, as in a session-private
// (global temporary) table, so two hosts starting together on one database never take
// each other's. createSchema makes it.
void createSessionTable(db::Connection& connection);

} // namespace etq::host
