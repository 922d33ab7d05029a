/*
 * Converts SQLite argument values into the forms the Oracle-style SQL functions work with, and
 * sets their results back on the SQLite context. Arguments pass through isNull, num, text, dateArg
 * or toVariant, and the result-setting functions turn empty text into NULL and whole numbers into
 * integers. registerFunctions installs each family's table with the backend as user data.
 * backendOf reads that user data back inside a call, so a function body reaches the session
 * through the context alone.
 */
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include "db/OracleDate.h"
#include "db/OracleFormat.h"
#include "db/SqliteBackend.h"

#include <cmath>

namespace etq::db::sqlfn {

bool isNull(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    // Empty text counts as NULL, but a zero-length blob does not.
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QString rawText(sqlite3_value* v)
{
    // Uses the value's byte count rather than searching for a terminator.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

double numberFromInteger(sqlite3_value* v) { return double(sqlite3_value_int64(v)); }

// Oracle's implicit conversion to a number.
double num(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return numberFromInteger(v);
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    // Text and blob values both go through parseNumber on their text form.
    default: return parseNumber(rawText(v));
    }
}

// Oracle's implicit conversion to text.
QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    // A float's text comes from oracleNumberText; an integer is formatted directly in decimal.
    case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: return rawText(v);
    }
}

// A date argument: a day number, or a text in the session's date format.
double dateArg(sqlite3_value* v)
{
    // Any numeric value is taken as a day number as it stands. Only text is parsed by parseDate
    // and converted with toDayNumber.
    if (isNumeric(v))
        return sqlite3_value_double(v);
    return toDayNumber(parseDate(rawText(v)));
}

QVariant toVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    // Empty text becomes an invalid QVariant, so a host routine receives it as NULL.
    case SQLITE_TEXT: return isNull(v) ? QVariant() : QVariant(rawText(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: return {};
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    // An empty result becomes NULL, so a function that builds "" yields NULL.
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed on return.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    if (!std::isfinite(d)) {
        sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        return;
    }
    // Whole values below 9e15 in magnitude are stored as integers, staying under 2^53 where
    // doubles hold integers exactly. For example, 3.0 gives integer 3, while 2.5 and 1e16 stay
    // doubles.
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    // Both an invalid variant and a null one of any type give SQL NULL.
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
    // Dates become day numbers, the same form dateArg accepts; a QDate is taken at midnight.
    case QMetaType::QDateTime: sqlite3_result_double(ctx, toDayNumber(v.toDateTime())); return;
    case QMetaType::QDate: sqlite3_result_double(ctx, toDayNumber(QDateTime(v.toDate(), QTime(0, 0)))); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    // Any other type uses its string form; through resultText, an empty string becomes NULL.
    default: resultText(ctx, v.toString()); return;
    }
}

SqliteBackend& backendOf(sqlite3_context* ctx)
{
    // The pointer is the backend passed to registerFunctions, so this only holds for functions
    // registered there.
    return *static_cast<SqliteBackend*>(sqlite3_user_data(ctx));
}

void registerFunctions(sqlite3* db, SqliteBackend* backend, std::span<const FunctionEntry> functions)
{
    for (const FunctionEntry& f : functions) {
        // Each entry is registered under its own argc, so one name can appear several times with
        // different argument counts.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The first failure throws DbError naming the function; entries registered before it
        // remain on the connection.
        if (sqlite3_create_function_v2(db, f.name, f.argc, flags, backend, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register the SQL function %1").arg(QLatin1String(f.name)));
    }
}

} // namespace etq::db::sqlfn
