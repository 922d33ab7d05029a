#pragma once
// Statements the host stand-in runs on a connection of its own (routines, schema, demo).
#include "db/Connection.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace etq::host {

using SqlParams = std::initializer_list<std::pair<QString, QVariant>>;

// Runs a statement that returns no rows; the number of rows it changed.
int exec(db::Connection& connection, const QString& sql, SqlParams params = {});

// The first column of the first row, or null when no row comes back.
QVariant scalar(db::Connection& connection, const QString& sql, SqlParams params = {});

// Inserts one row: the keys of `values` are the column names (host code only).
void insertRow(db::Connection& connection, const QString& table, const QVariantMap& values);

// The next value of a sequence ("ORBIS_PCP.SQ_PALLET").
qint64 nextValue(db::Connection& connection, const QString& sequence);

} // namespace etq::host
