// Dates: TRUNC and ROUND by a format, SYSDATE, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN, EXTRACT.
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include "db/OracleDate.h"

#include <QDateTime>

#include <cmath>

namespace etq::db::sqlfn {

// The day number's whole part is the date and its fraction the time of day. The format is compared
// trimmed and in upper case, so ' mm ' works like 'MM'.
double truncDate(double day, const QString& fmtIn)
{
    const QString fmt = fmtIn.trimmed().toUpper();
    const QDateTime dt = fromDayNumber(day);
    const QDate d = dt.date();
    // Adding 1e-9 before floor keeps a value just under a whole day from rounding error, such as
    // 45001 − 1e-12, on day 45001.
    if (fmt.isEmpty() || fmt == QLatin1String("DD") || fmt == QLatin1String("DDD") || fmt == QLatin1String("J"))
        return std::floor(day + 1e-9);
    if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH") ||
        fmt == QLatin1String("RM"))
        return toDayNumber(QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0)));
    if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YY") || fmt == QLatin1String("YEAR") ||
        fmt == QLatin1String("Y") || fmt == QLatin1String("RRRR") || fmt == QLatin1String("RR") ||
        fmt == QLatin1String("SYYYY") || fmt == QLatin1String("YYY"))
        return toDayNumber(QDateTime(QDate(d.year(), 1, 1), QTime(0, 0)));
    if (fmt == QLatin1String("Q"))
        return toDayNumber(QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0)));
    if (fmt == QLatin1String("HH") || fmt == QLatin1String("HH24") || fmt == QLatin1String("HH12"))
        return toDayNumber(QDateTime(d, QTime(dt.time().hour(), 0)));
    if (fmt == QLatin1String("MI"))
        return toDayNumber(QDateTime(d, QTime(dt.time().hour(), dt.time().minute())));
    if (fmt == QLatin1String("D") || fmt == QLatin1String("DY") || fmt == QLatin1String("DAY"))
        return std::floor(day + 1e-9) - (d.dayOfWeek() % 7); // back to Sunday
    if (fmt == QLatin1String("IW"))
        return std::floor(day + 1e-9) - (d.dayOfWeek() - 1); // back to Monday
    if (fmt == QLatin1String("WW") || fmt == QLatin1String("W")) {
        // Weeks that start on the weekday of the year's (WW) or the month's (W) first day.
        const QDate first = fmt == QLatin1String("WW") ? QDate(d.year(), 1, 1) : QDate(d.year(), d.month(), 1);
        const double start = toDayNumber(QDateTime(first, QTime(0, 0)));
        const double whole = std::floor(day + 1e-9);
        // If 1 January is a Tuesday, then 10 January lies 9 days after it. fmod(9, 7) = 2 moves it
        // back to 8 January, which is also a Tuesday.
        return whole - std::fmod(whole - start, 7.0);
    }
    // Every format not listed above is refused, both here and in roundDate.
    throw DbError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

double roundDate(double day, const QString& fmtIn)
{
    const QString fmt = fmtIn.trimmed().toUpper();
    const QDateTime dt = fromDayNumber(day);
    const QDate d = dt.date();
    if (fmt.isEmpty() || fmt == QLatin1String("DD") || fmt == QLatin1String("DDD") || fmt == QLatin1String("J"))
        return std::floor(day + 0.5);
    if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH") ||
        fmt == QLatin1String("RM")) {
        const QDate first(d.year(), d.month(), 1);
        // From the 16th on, the date goes up to the next month's first day. addMonths(1) carries
        // December over into January of the next year.
        return toDayNumber(QDateTime(d.day() >= 16 ? first.addMonths(1) : first, QTime(0, 0)));
    }
    if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YY") || fmt == QLatin1String("YEAR") ||
        fmt == QLatin1String("Y") || fmt == QLatin1String("RRRR") || fmt == QLatin1String("RR") ||
        fmt == QLatin1String("SYYYY") || fmt == QLatin1String("YYY")) {
        const QDate first(d.year(), 1, 1);
        // July or later rounds up to 1 January of the next year.
        return toDayNumber(QDateTime(d.month() >= 7 ? first.addYears(1) : first, QTime(0, 0)));
    }
    if (fmt == QLatin1String("HH") || fmt == QLatin1String("HH24") || fmt == QLatin1String("HH12"))
        return std::floor(day * 24 + 0.5) / 24;
    if (fmt == QLatin1String("MI"))
        return std::floor(day * 1440 + 0.5) / 1440;
    if (fmt == QLatin1String("Q")) {
        // A quarter rounds up from the 16th day of its second month.
        const int inQuarter = (d.month() - 1) % 3; // 0, 1, 2
        const QDate first(d.year(), d.month() - inQuarter, 1);
        const bool up = inQuarter == 2 || (inQuarter == 1 && d.day() >= 16);
        return toDayNumber(QDateTime(up ? first.addMonths(3) : first, QTime(0, 0)));
    }
    if (fmt == QLatin1String("D") || fmt == QLatin1String("DY") || fmt == QLatin1String("DAY") ||
        fmt == QLatin1String("IW") || fmt == QLatin1String("WW") || fmt == QLatin1String("W")) {
        // The nearest start of a week (as TRUNC finds it): half a week or more goes up.
        const double start = truncDate(day, fmt);
        // An IW week from Monday 00:00 rounds up from Thursday noon, 3.5 days in. The 1e-9 lets a
        // value a hair short of that still count.
        return day - start >= 3.5 - 1e-9 ? start + 7 : start;
    }
    throw DbError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

namespace {

// ---------------------------------------------------------------- dates

ORA_FN(fnSysdate)
{
    (void)argc;
    (void)argv;
    // The current moment is returned as a day number with its time fraction.
    sqlite3_result_double(ctx, currentDayNumber());
}

ORA_FN(fnAddMonths)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime dt = fromDayNumber(dateArg(argv[0]));
        // Months are truncated toward zero, so 1.9 adds one month and −1.5 subtracts one.
        const int months = int(std::trunc(num(argv[1])));
        const QDate d = dt.date();
        QDate r = d.addMonths(months);
        // A source date on its month's last day lands on the result month's last day. For example,
        // 28 February of a common year plus one month gives 31 March, not 28 March. The time of
        // day is kept.
        if (d.day() == d.daysInMonth())
            r = QDate(r.year(), r.month(), r.daysInMonth()); // Oracle keeps month ends
        sqlite3_result_double(ctx, toDayNumber(QDateTime(r, dt.time())));
    });
}

ORA_FN(fnLastDay)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime dt = fromDayNumber(dateArg(argv[0]));
        const QDate d = dt.date();
        // The last day of the month is returned with the input's time of day still attached.
        sqlite3_result_double(ctx, toDayNumber(QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time())));
    });
}

ORA_FN(fnMonthsBetween)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime a = fromDayNumber(dateArg(argv[0])), b = fromDayNumber(dateArg(argv[1]));
        const QDate da = a.date(), db = b.date();
        // Whole months come from the calendar fields alone. Days and times only enter the fraction
        // below.
        const int months = (da.year() - db.year()) * 12 + (da.month() - db.month());
        const bool bothEnds = da.day() == da.daysInMonth() && db.day() == db.daysInMonth();
        // The result is a whole number when the days of the month agree or both dates are month
        // ends. For example, MONTHS_BETWEEN(31 March, 28 February of a common year) is 1.
        if (da.day() == db.day() || bothEnds) {
            sqlite3_result_int(ctx, months);
            return;
        }
        // Otherwise the difference in day and time is divided by a 31-day month. For 10 March
        // 12:00 against 1 February 00:00: 1 + (10.5 − 1) / 31 ≈ 1.306.
        const double fa = da.day() + a.time().msecsSinceStartOfDay() / 86400000.0;
        const double fb = db.day() + b.time().msecsSinceStartOfDay() / 86400000.0;
        sqlite3_result_double(ctx, months + (fa - fb) / 31.0);
    });
}

ORA_FN(fnExtract)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        // The field name is matched in upper case, so 'year' works. SECOND gives whole seconds
        // only, and any other name is refused with ORA-00907.
        const QString what = text(argv[0]).toUpper();
        const QDateTime dt = fromDayNumber(dateArg(argv[1]));
        int v = 0;
        if (what == QLatin1String("YEAR")) v = dt.date().year();
        else if (what == QLatin1String("MONTH")) v = dt.date().month();
        else if (what == QLatin1String("DAY")) v = dt.date().day();
        else if (what == QLatin1String("HOUR")) v = dt.time().hour();
        else if (what == QLatin1String("MINUTE")) v = dt.time().minute();
        else if (what == QLatin1String("SECOND")) v = dt.time().second();
        else throw DbError(QStringLiteral("ORA-00907: missing right parenthesis"));
        sqlite3_result_int(ctx, v);
    });
}

const FunctionEntry kFunctions[] = {
    {"ADD_MONTHS", 2, true, fnAddMonths},
    {"LAST_DAY", 1, true, fnLastDay},
    {"MONTHS_BETWEEN", 2, true, fnMonthsBetween},
    {"ETQ_EXTRACT", 2, true, fnExtract},
    {"ETQ_SYSDATE", 0, false, fnSysdate},
};

} // namespace

void registerDateFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
