#pragma once
// One registration function per host package group.
#include "db/Connection.h"

namespace etq::host::routines {

void registerSessionRoutines(db::Connection& connection);     // ORBIS
void registerAccountingRoutines(db::Connection& connection);  // ORBIS_FIS
void registerProductRoutines(db::Connection& connection);     // ORBIS_VEN
void registerDeviceRoutines(db::Connection& connection);      // scales
void registerOrderRoutines(db::Connection& connection);       // production orders
void registerBoxRoutines(db::Connection& connection);         // boxes and stock account
void registerPalletRoutines(db::Connection& connection);      // pallets

} // namespace etq::host::routines
