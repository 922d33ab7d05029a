#include "db/OracleDate.h"

#include <cmath>

namespace etq::db {

namespace {
constexpr qint64 kEpochJulianDay = 2415019; // QDate(1899, 12, 30).toJulianDay()
constexpr double kMsecsPerDay = 86400000.0;
} // namespace

double toDayNumber(const QDateTime& value)
{
    const qint64 day = value.date().toJulianDay() - kEpochJulianDay;
    return double(day) + value.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

QDateTime fromDayNumber(double days)
{
    qint64 total = qint64(std::llround(days * kMsecsPerDay));
    qint64 day = total / qint64(kMsecsPerDay);
    qint64 ms = total % qint64(kMsecsPerDay);
    if (ms < 0) {
        ms += qint64(kMsecsPerDay);
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day + kEpochJulianDay),
                     QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDateTime currentDateTime()
{
    QDateTime now = QDateTime::currentDateTime();
    QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace etq::db
