#pragma once
// A small meat plant to try the station on: one company with its production parameters
// and box-number format; lines of process types D (with production steps), E, M and T;
// products with EANs, packaging, tares and materials; open production orders for today
// with items and a started hours history; lot parameters; the demo workstation's scale
// (TCP, 127.0.0.1:9101) and serial reader, its printer port a file; a classic and a ZPL
// label layout per line; the rights of the demo users "OPERADOR" and "SUPERVISOR".
// The database users themselves (with their passwords) are created by host::addUser.
#include "db/Connection.h"

#include <QString>

namespace etq::host {

struct DemoPlantOptions {
    QString workstation;   // the name the station will give this workstation
    QString printerFile;   // the file the demo workstation's labels are written to
};

inline constexpr const char* kDemoOperator = "OPERADOR";
inline constexpr const char* kDemoSupervisor = "SUPERVISOR";
inline constexpr int kDemoScalePort = 9101;

void createDemoPlant(db::Connection& connection, const DemoPlantOptions& options);

// The name the module gives this workstation when the host runs here: the remote-desktop
// client name when usable, else the computer name, upper-cased (the module's rule).
QString thisWorkstationName();

// An EAN-13 code: the 12 digits given plus their check digit.
QString ean13(const QString& twelveDigits);

} // namespace etq::host
