#pragma once
// Dates are stored as day numbers: whole days since 30/12/1899 plus the time of day as
// the fraction. Integer days fall on midnight, so date arithmetic (date ± days,
// date − date), comparison, ordering, TRUNC and ROUND work on the plain numbers.
// Day numbers are local time. A process that links this names its local zone once at
// start (TZ=:/etc/localtime when TZ is unset), so a conversion does not re-read the
// zone file (OracleDate.cpp).
#include <QDateTime>

namespace etq::db {

double toDayNumber(const QDateTime& value);
// The local date-time of a day number, rounded to the millisecond.
QDateTime fromDayNumber(double days);
// The current local date-time with whole seconds, as Oracle's DATE holds it.
QDateTime currentDateTime();
// The same as a day number (SYSDATE). The offset from UTC is looked up once a minute,
// not on every call: each local-time conversion makes the C library check the
// time-zone file again.
double currentDayNumber();

} // namespace etq::db
