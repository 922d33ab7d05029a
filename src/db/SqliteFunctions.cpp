// Oracle's SQL functions on SQLite, and the helpers that OracleRewriter's output calls.
// NULL and the empty text are the same thing here, as in Oracle.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleDate.h"
#include "db/OracleFormat.h"
#include "db/SqliteBackend.h"

#include <QRegularExpression>
#include <QVariantList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace etq::db {

namespace {

using Args = sqlite3_value**;

bool isNull(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

double numberFromInteger(sqlite3_value* v) { return double(sqlite3_value_int64(v)); }

// Oracle's implicit conversion to a number.
double num(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return numberFromInteger(v);
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: return parseNumber(rawText(v));
    }
}

// Oracle's implicit conversion to text.
QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: return rawText(v);
    }
}

// A date argument: a day number, or a text in the session's date format.
double dateArg(sqlite3_value* v)
{
    if (isNumeric(v))
        return sqlite3_value_double(v);
    return toDayNumber(parseDate(rawText(v)));
}

QVariant toVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return isNull(v) ? QVariant() : QVariant(rawText(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (!std::isfinite(d)) {
        sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        return;
    }
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_result_int(ctx, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: sqlite3_result_int64(ctx, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_result_double(ctx, v.toDouble()); return;
    case QMetaType::QDateTime: sqlite3_result_double(ctx, toDayNumber(v.toDateTime())); return;
    case QMetaType::QDate: sqlite3_result_double(ctx, toDayNumber(QDateTime(v.toDate(), QTime(0, 0)))); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: resultText(ctx, v.toString()); return;
    }
}

SqliteBackend& backendOf(sqlite3_context* ctx)
{
    return *static_cast<SqliteBackend*>(sqlite3_user_data(ctx));
}

using Impl = std::function<void(sqlite3_context*, int, Args)>;

struct FunctionEntry {
    const char* name;
    int argc;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, Args);
};

// Every function body runs inside this guard: a C++ exception becomes the statement's error.
template <typename F>
void guarded(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        const QByteArray b = e.text().toUtf8();
        sqlite3_result_error(ctx, b.constData(), int(b.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected error in a database function", -1);
    }
}

#define ORA_FN(name) void name(sqlite3_context* ctx, int argc, Args argv)

// ---------------------------------------------------------------- null handling

ORA_FN(fnNvl)
{
    (void)argc;
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

ORA_FN(fnNvl2)
{
    (void)argc;
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

bool oracleEqual(sqlite3_value* a, sqlite3_value* b)
{
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na && nb; // DECODE takes two NULLs as equal
    if (isNumeric(a) || isNumeric(b)) {
        try {
            return num(a) == num(b);
        } catch (const DbError&) {
            return false;
        }
    }
    return rawText(a) == rawText(b);
}

ORA_FN(fnDecode)
{
    guarded(ctx, [&] {
        if (argc < 3)
            throw DbError(QStringLiteral("ORA-00938: not enough arguments for function"));
        sqlite3_value* chosen = nullptr;
        int i = 1;
        for (; i + 1 < argc; i += 2) {
            if (oracleEqual(argv[0], argv[i])) {
                chosen = argv[i + 1];
                break;
            }
        }
        if (!chosen && argc % 2 == 0)
            chosen = argv[argc - 1];
        if (!chosen || isNull(chosen)) {
            sqlite3_result_null(ctx);
            return;
        }
        // Oracle gives every result the type of the first one.
        if (sqlite3_value_type(argv[2]) == SQLITE_TEXT && isNumeric(chosen))
            resultText(ctx, text(chosen));
        else
            sqlite3_result_value(ctx, chosen);
    });
}

// ---------------------------------------------------------------- numbers and dates

double truncDate(double day, const QString& fmtIn)
{
    const QString fmt = fmtIn.trimmed().toUpper();
    const QDateTime dt = fromDayNumber(day);
    const QDate d = dt.date();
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
        return whole - std::fmod(whole - start, 7.0);
    }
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
        return toDayNumber(QDateTime(d.day() >= 16 ? first.addMonths(1) : first, QTime(0, 0)));
    }
    if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YY") || fmt == QLatin1String("YEAR") ||
        fmt == QLatin1String("Y") || fmt == QLatin1String("RRRR") || fmt == QLatin1String("RR") ||
        fmt == QLatin1String("SYYYY") || fmt == QLatin1String("YYY")) {
        const QDate first(d.year(), 1, 1);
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
        return day - start >= 3.5 - 1e-9 ? start + 7 : start;
    }
    throw DbError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

// TRUNC and ROUND share their argument rules: a text format as second argument makes
// the first a date; otherwise the second is the number of decimals (whole numbers with
// decimals >= 0 come back unchanged).
template <typename DateRule, typename NumberRule>
void truncOrRound(sqlite3_context* ctx, int argc, Args argv, DateRule onDate,
                  NumberRule onNumber)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT && !isNumeric(argv[1]) &&
            !QString(rawText(argv[1])).trimmed().front().isDigit()) {
            resultNumber(ctx, onDate(dateArg(argv[0]), rawText(argv[1])));
            return;
        }
        const int digits = argc > 1 ? int(num(argv[1])) : 0;
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
            return;
        }
        resultNumber(ctx, onNumber(num(argv[0]), digits));
    });
}

ORA_FN(fnTrunc)
{
    truncOrRound(ctx, argc, argv, [](double d, const auto& f) { return truncDate(d, f); },
                 [](double v, int digits) { return truncDigits(v, digits); });
}

ORA_FN(fnRound)
{
    truncOrRound(ctx, argc, argv, [](double d, const auto& f) { return roundDate(d, f); },
                 [](double v, int digits) { return roundHalfAway(v, digits); });
}

ORA_FN(fnMod)
{
    guarded(ctx, [&] {
        (void)argc;
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const sqlite3_int64 m = sqlite3_value_int64(argv[0]), n = sqlite3_value_int64(argv[1]);
            sqlite3_result_int64(ctx, n == 0 ? m : m % n);
            return;
        }
        const double m = num(argv[0]), n = num(argv[1]);
        resultNumber(ctx, n == 0 ? m : m - n * std::trunc(m / n));
    });
}

ORA_FN(fnDiv)
{
    guarded(ctx, [&] {
        (void)argc;
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        const double d = num(argv[1]);
        if (d == 0)
            throw DbError(QStringLiteral("ORA-01476: divisor is equal to zero"));
        resultNumber(ctx, num(argv[0]) / d);
    });
}

int compareValues(sqlite3_value* a, sqlite3_value* b, bool numeric)
{
    if (numeric) {
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(text(a), text(b));
}

void greatestLeast(sqlite3_context* ctx, int argc, Args argv, int sign)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const bool numeric = isNumeric(argv[0]);
        int best = 0;
        for (int i = 1; i < argc; ++i)
            if (compareValues(argv[i], argv[best], numeric) * sign > 0)
                best = i;
        if (numeric && !isNumeric(argv[best]))
            resultNumber(ctx, num(argv[best]));
        else if (!numeric && isNumeric(argv[best]))
            resultText(ctx, text(argv[best]));
        else
            sqlite3_result_value(ctx, argv[best]);
    });
}

ORA_FN(fnGreatest) { greatestLeast(ctx, argc, argv, 1); }
ORA_FN(fnLeast) { greatestLeast(ctx, argc, argv, -1); }

// ---------------------------------------------------------------- conversions

ORA_FN(fnToChar)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QString();
        const QString nlsParams = argc > 2 && !isNull(argv[2]) ? rawText(argv[2]) : QString();
        if (argc > 1 && isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (mask.isEmpty()) {
            resultText(ctx, text(argv[0]));
            return;
        }
        if (looksLikeDateMask(mask)) {
            resultText(ctx, formatDate(fromDayNumber(dateArg(argv[0])), mask, parseNlsDateLanguage(nlsParams)));
            return;
        }
        const NumericCharacters session = backendOf(ctx).numericCharacters();
        const NumericCharacters nls = parseNlsNumeric(nlsParams, session);
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
            resultText(ctx, formatWholeNumber(qint64(sqlite3_value_int64(argv[0])), mask, nls));
        else
            resultText(ctx, formatNumber(num(argv[0]), mask, nls));
    });
}

ORA_FN(fnToCharDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString mask = argc > 1 ? rawText(argv[1]) : QStringLiteral("DD/MM/YYYY");
        const DateLanguage language = argc > 2 && !isNull(argv[2]) ? parseNlsDateLanguage(rawText(argv[2]))
                                                                   : DateLanguage::Session;
        resultText(ctx, formatDate(fromDayNumber(dateArg(argv[0])), mask, language));
    });
}

ORA_FN(fnToDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        if (isNumeric(argv[0]) && argc < 2) {
            // A date converted to text and back in the session's format: the time goes.
            resultNumber(ctx, std::floor(sqlite3_value_double(argv[0]) + 1e-9));
            return;
        }
        const QString mask = argc > 1 ? rawText(argv[1]) : QString();
        if (argc > 2 && !isNull(argv[2]))
            parseNlsDateLanguage(rawText(argv[2])); // month names of either language are read
        sqlite3_result_double(ctx, toDayNumber(parseDate(text(argv[0]), mask)));
    });
}

ORA_FN(fnTextToDate)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (isNumeric(argv[0])) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        sqlite3_result_double(ctx, toDayNumber(parseDate(rawText(argv[0]))));
    });
}

ORA_FN(fnToNumber)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (isNumeric(argv[0])) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QString();
        if (mask.isEmpty()) {
            // A whole number keeps every digit a 64-bit integer holds; a longer one is refused
            // rather than rounded.
            const QString t = rawText(argv[0]).trimmed();
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
            if (t.size() > 15 && whole.match(t).hasMatch()) {
                bool ok = false;
                const qlonglong v = t.toLongLong(&ok);
                if (!ok)
                    throw DbError(QStringLiteral("ORA-01426: numeric overflow (%1 has more digits than are kept "
                                                 "exactly)").arg(t));
                sqlite3_result_int64(ctx, v);
                return;
            }
        }
        const NumericCharacters session = backendOf(ctx).numericCharacters();
        const NumericCharacters nls = argc > 2 && !isNull(argv[2]) ? parseNlsNumeric(rawText(argv[2]), session) : session;
        resultNumber(ctx, parseNumber(rawText(argv[0]), mask, nls));
    });
}

// ---------------------------------------------------------------- text

// Oracle's longest text value in SQL (VARCHAR2, in bytes). Functions that build text check
// the size before they build it, so a wide LPAD or a long chain of REPLACE cannot make the
// process allocate gigabytes.
constexpr qsizetype kMaxTextBytes = 4000;

[[noreturn]] void textTooLong(const char* function)
{
    throw DbError(QStringLiteral("ORA-01489: result of string concatenation is too long (%1 longer than %2 bytes)")
                      .arg(QLatin1String(function))
                      .arg(kMaxTextBytes));
}

// The built text as UTF-8, refused when it exceeds the limit. A character is at least one
// byte, so a count of characters above the limit is refused before any encoding.
void resultLimitedText(sqlite3_context* ctx, const QString& s, const char* function,
                       qsizetype limit = kMaxTextBytes)
{
    if (s.size() > limit)
        textTooLong(function);
    const QByteArray b = s.toUtf8();
    if (b.size() > limit)
        textTooLong(function);
    if (b.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void pad(sqlite3_context* ctx, int argc, Args argv, bool right)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const double w = num(argv[1]);
        if (w < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        if (w > double(kMaxTextBytes))
            textTooLong(right ? "RPAD" : "LPAD");
        const int width = int(w);
        const QString s = text(argv[0]);
        const QString with = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
        if (s.size() >= width) {
            resultText(ctx, s.left(width));
            return;
        }
        QString fill;
        while (fill.size() < width - s.size())
            fill += with;
        fill.truncate(width - s.size());
        resultLimitedText(ctx, right ? s + fill : fill + s, right ? "RPAD" : "LPAD");
    });
}

ORA_FN(fnRpad) { pad(ctx, argc, argv, true); }
ORA_FN(fnLpad) { pad(ctx, argc, argv, false); }

ORA_FN(fnSubstr)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const QString s = text(argv[0]);
        qint64 start = qint64(std::trunc(num(argv[1])));
        const qint64 n = s.size();
        if (start == 0)
            start = 1;
        if (start < 0)
            start = n + start + 1;
        if (start < 1 || start > n) {
            sqlite3_result_null(ctx);
            return;
        }
        qint64 len = n - start + 1;
        if (argc > 2) {
            const double l = std::trunc(num(argv[2]));
            if (l < 1) {
                sqlite3_result_null(ctx);
                return;
            }
            len = std::min<qint64>(len, qint64(l));
        }
        resultText(ctx, s.mid(start - 1, len));
    });
}

ORA_FN(fnInstr)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const QString s = text(argv[0]);
        const QString sub = text(argv[1]);
        const qint64 pos = argc > 2 ? qint64(std::trunc(num(argv[2]))) : 1;
        const qint64 occurrence = argc > 3 ? qint64(std::trunc(num(argv[3]))) : 1;
        if (pos == 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        if (occurrence < 1)
            throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
        qint64 found = 0;
        if (pos > 0) {
            qint64 from = pos - 1;
            for (qint64 k = 0; k < occurrence; ++k) {
                const qint64 at = s.indexOf(sub, from);
                if (at < 0) {
                    found = 0;
                    break;
                }
                found = at + 1;
                from = at + 1;
            }
        } else {
            qint64 from = s.size() + pos; // start of the backward search
            for (qint64 k = 0; k < occurrence; ++k) {
                if (from < 0) {
                    found = 0;
                    break;
                }
                const qint64 at = s.lastIndexOf(sub, from);
                if (at < 0) {
                    found = 0;
                    break;
                }
                found = at + 1;
                from = at - 1;
            }
        }
        sqlite3_result_int64(ctx, found);
    });
}

ORA_FN(fnLength)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            sqlite3_result_int64(ctx, text(argv[0]).size());
    });
}

ORA_FN(fnUpper)
{
    (void)argc;
    guarded(ctx, [&] { isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toUpper()); });
}

ORA_FN(fnLower)
{
    (void)argc;
    guarded(ctx, [&] { isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toLower()); });
}

ORA_FN(fnInitcap)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        QString s = text(argv[0]).toLower();
        bool start = true;
        for (QChar& c : s) {
            if (c.isLetterOrNumber()) {
                if (start)
                    c = c.toUpper();
                start = false;
            } else {
                start = true;
            }
        }
        resultText(ctx, s);
    });
}

QString trimSet(const QString& s, const QString& set, bool left, bool right)
{
    int b = 0, e = int(s.size());
    if (left)
        while (b < e && set.contains(s[b]))
            ++b;
    if (right)
        while (e > b && set.contains(s[e - 1]))
            --e;
    return s.mid(b, e - b);
}

void trimFn(sqlite3_context* ctx, int argc, Args argv, bool left, bool right)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        resultText(ctx, trimSet(text(argv[0]), argc > 1 ? text(argv[1]) : QStringLiteral(" "), left, right));
    });
}

ORA_FN(fnTrim) { trimFn(ctx, argc, argv, true, true); }
ORA_FN(fnLtrim) { trimFn(ctx, argc, argv, true, false); }
ORA_FN(fnRtrim) { trimFn(ctx, argc, argv, false, true); }

ORA_FN(fnReplace)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]);
        if (isNull(argv[1])) {
            resultText(ctx, s);
            return;
        }
        const QString with = argc > 2 && !isNull(argv[2]) ? text(argv[2]) : QString();
        const QString search = text(argv[1]);
        // The size of the result is known before it is built. A long text (a CLOB) may
        // be edited, but not grown past the limit.
        const qsizetype limit = std::max<qsizetype>(kMaxTextBytes, sqlite3_value_bytes(argv[0]));
        const qsizetype grows = with.size() - search.size();
        if (grows > 0 && !search.isEmpty() && s.size() + s.count(search) * grows > limit)
            textTooLong("REPLACE");
        QString out = s;
        out.replace(search, with);
        resultLimitedText(ctx, out, "REPLACE", limit);
    });
}

ORA_FN(fnTranslate)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]), from = text(argv[1]), to = text(argv[2]);
        QString out;
        for (QChar c : s) {
            const qsizetype at = from.indexOf(c);
            if (at < 0)
                out += c;
            else if (at < to.size())
                out += to[at];
        }
        resultText(ctx, out);
    });
}

ORA_FN(fnChr)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const uint code = uint(num(argv[0]));
        resultText(ctx, code < 256 ? QString(QChar(char16_t(code))) : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
    });
}

ORA_FN(fnAscii)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_int(ctx, text(argv[0]).at(0).unicode());
    });
}

ORA_FN(fnConcat)
{
    guarded(ctx, [&] {
        QString s;
        for (int i = 0; i < argc; ++i) {
            if (isNull(argv[i]))
                continue;
            if (sqlite3_value_bytes(argv[i]) > kMaxTextBytes)
                textTooLong("||");
            s += text(argv[i]);
            if (s.size() > kMaxTextBytes)
                textTooLong("||");
        }
        resultLimitedText(ctx, s, "||");
    });
}

ORA_FN(fnSession)
{
    (void)argc;
    (void)argv;
    guarded(ctx, [&] { resultText(ctx, backendOf(ctx).sessionId()); });
}

// ---------------------------------------------------------------- dates

ORA_FN(fnSysdate)
{
    (void)argc;
    (void)argv;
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
        const int months = int(std::trunc(num(argv[1])));
        const QDate d = dt.date();
        QDate r = d.addMonths(months);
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
        const int months = (da.year() - db.year()) * 12 + (da.month() - db.month());
        const bool bothEnds = da.day() == da.daysInMonth() && db.day() == db.daysInMonth();
        if (da.day() == db.day() || bothEnds) {
            sqlite3_result_int(ctx, months);
            return;
        }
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

// ---------------------------------------------------------------- session

ORA_FN(fnUser)
{
    (void)argc;
    (void)argv;
    resultText(ctx, backendOf(ctx).connection().user());
}

ORA_FN(fnNextval)
{
    (void)argc;
    guarded(ctx, [&] { sqlite3_result_int64(ctx, backendOf(ctx).nextValue(text(argv[0]))); });
}

ORA_FN(fnCurrval)
{
    (void)argc;
    guarded(ctx, [&] { sqlite3_result_int64(ctx, backendOf(ctx).currentValue(text(argv[0]))); });
}

ORA_FN(fnHost)
{
    guarded(ctx, [&] {
        QVariantList args;
        for (int i = 1; i < argc; ++i)
            args << toVariant(argv[i]);
        resultVariant(ctx, backendOf(ctx).connection().callFunction(text(argv[0]), args));
    });
}

ORA_FN(fnPackageVariable)
{
    (void)argc;
    guarded(ctx, [&] { resultVariant(ctx, backendOf(ctx).connection().packageVariable(text(argv[0]))); });
}

const FunctionEntry kFunctions[] = {
    {"NVL", 2, true, fnNvl},
    {"NVL2", 3, true, fnNvl2},
    {"DECODE", -1, true, fnDecode},
    {"TRUNC", 1, true, fnTrunc},
    {"TRUNC", 2, true, fnTrunc},
    {"ROUND", 1, true, fnRound},
    {"ROUND", 2, true, fnRound},
    {"MOD", 2, true, fnMod},
    {"ETQ_DIV", 2, true, fnDiv},
    {"GREATEST", -1, true, fnGreatest},
    {"LEAST", -1, true, fnLeast},
    {"TO_CHAR", 1, true, fnToChar},
    {"TO_CHAR", 2, true, fnToChar},
    {"TO_CHAR", 3, true, fnToChar},
    {"ETQ_TO_CHAR_DATE", 1, true, fnToCharDate},
    {"ETQ_TO_CHAR_DATE", 2, true, fnToCharDate},
    {"ETQ_TO_CHAR_DATE", 3, true, fnToCharDate},
    {"TO_DATE", 1, true, fnToDate},
    {"TO_DATE", 2, true, fnToDate},
    {"TO_DATE", 3, true, fnToDate},
    {"ETQ_TEXT_TO_DATE", 1, true, fnTextToDate},
    {"TO_NUMBER", 1, true, fnToNumber},
    {"TO_NUMBER", 2, true, fnToNumber},
    {"TO_NUMBER", 3, true, fnToNumber},
    {"RPAD", 2, true, fnRpad},
    {"RPAD", 3, true, fnRpad},
    {"LPAD", 2, true, fnLpad},
    {"LPAD", 3, true, fnLpad},
    {"SUBSTR", 2, true, fnSubstr},
    {"SUBSTR", 3, true, fnSubstr},
    {"INSTR", 2, true, fnInstr},
    {"INSTR", 3, true, fnInstr},
    {"INSTR", 4, true, fnInstr},
    {"LENGTH", 1, true, fnLength},
    {"UPPER", 1, true, fnUpper},
    {"LOWER", 1, true, fnLower},
    {"INITCAP", 1, true, fnInitcap},
    {"TRIM", 1, true, fnTrim},
    {"LTRIM", 1, true, fnLtrim},
    {"LTRIM", 2, true, fnLtrim},
    {"RTRIM", 1, true, fnRtrim},
    {"RTRIM", 2, true, fnRtrim},
    {"REPLACE", 2, true, fnReplace},
    {"REPLACE", 3, true, fnReplace},
    {"TRANSLATE", 3, true, fnTranslate},
    {"CHR", 1, true, fnChr},
    {"ASCII", 1, true, fnAscii},
    {"CONCAT", 2, true, fnConcat},
    {"ETQ_CONCAT", -1, true, fnConcat},
    {"ADD_MONTHS", 2, true, fnAddMonths},
    {"LAST_DAY", 1, true, fnLastDay},
    {"MONTHS_BETWEEN", 2, true, fnMonthsBetween},
    {"ETQ_EXTRACT", 2, true, fnExtract},
    {"ETQ_SYSDATE", 0, false, fnSysdate},
    {"ETQ_USER", 0, false, fnUser},
    {"ETQ_NEXTVAL", 1, false, fnNextval},
    {"ETQ_CURRVAL", 1, false, fnCurrval},
    {"ETQ_HOST", -1, false, fnHost},
    {"ETQ_PKGVAR", 1, false, fnPackageVariable},
    {"ETQ_SESSAO", 0, false, fnSession},
};

} // namespace

void registerSqliteFunctions(sqlite3* db, SqliteBackend* backend)
{
    for (const FunctionEntry& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, f.name, f.argc, flags, backend, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register the SQL function %1").arg(QLatin1String(f.name)));
    }
}

} // namespace etq::db
