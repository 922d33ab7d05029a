#include "db/OracleDate.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

namespace etq::db {

namespace {
constexpr qint64 kEpochJulianDay = 2415019; // QDate(1899, 12, 30).toJulianDay()
constexpr double kMsecsPerDay = 86400000.0;

// With TZ unset, the C library looks at the system's zone file again on every local-time
// conversion Qt asks for (a stat per date read or written). Naming that same file makes
// it read once: the zone is the same, only a change of the system's zone while the
// process runs is no longer followed. Qt takes ":/etc/localtime" as the system zone too.
// Set before main(), while no other thread can read the environment.
[[maybe_unused]] const bool kLocalZoneNamed = [] {
    if (qEnvironmentVariableIsSet("TZ"))
        return false;
    return qputenv("TZ", ":/etc/localtime");
}();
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

double currentDayNumber()
{
    static std::mutex mutex;
    static std::time_t validUntil = 0;
    static long offset = 0;
    const std::time_t now = std::time(nullptr);
    long off;
    {
        std::lock_guard lock(mutex);
        if (now >= validUntil) {
            std::tm local{};
            localtime_r(&now, &local);
            offset = local.tm_gmtoff;
            validUntil = now - now % 60 + 60; // offsets change on whole minutes
        }
        off = offset;
    }
    const qint64 localSeconds = qint64(now) + off;
    const qint64 day = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    // Unix day 0 is 01/01/1970, day 25569 since 30/12/1899.
    return double(day + 25569) + double(localSeconds - day * 86400) / 86400.0;
}

} // namespace etq::db
