#pragma once
// The codes a newcomer types or scans on the demo plant to try every way of naming a
// product: EAN-13s of the products, a portioned product with its barcode, an internal
// label and its QR-style form, and an order label. The README lists them; the demo test
// checks that each one names what it says.
#include "db/Connection.h"

#include <QString>

namespace etq::host {

// Adds the portioned product (code 1004, on the deboning line's orders) to a demo plant.
void addDemoCodes(db::Connection& connection);

// A few codes to try, as they are typed or scanned.
struct DemoCode {
    const char* kind;      // what the code is
    QString code;
    int product;           // the product it names
};
QList<DemoCode> demoCodes();

} // namespace etq::host
