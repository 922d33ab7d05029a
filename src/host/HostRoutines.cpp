/*
 * Registers each group of host routines on one connection, calling the session, accounting,
 * product, device, order, box and pallet groups in that order.
 */
#include "host/HostRoutines.h"

#include "host/routines/Routines.h"

namespace etq::host {

void registerHostRoutines(db::Connection& connection)
{
    routines::registerSessionRoutines(connection);
    routines::registerAccountingRoutines(connection);
    routines::registerProductRoutines(connection);
    routines::registerDeviceRoutines(connection);
    routines::registerOrderRoutines(connection);
    routines::registerBoxRoutines(connection);
    routines::registerPalletRoutines(connection);
}

} // namespace etq::host
