#include "db/SqliteDeclaredSizes.h"

#include "db/DbError.h"
#include "db/OracleFormat.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace etq::db {

namespace {

qint64 utf8Characters(const unsigned char* text, int bytes)
{
    qint64 count = 0;
    for (int i = 0; i < bytes; ++i)
        if ((text[i] & 0xC0) != 0x80)
            ++count;
    return count;
}

void textFits(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const sqlite3_int64 maximum = sqlite3_value_int64(argv[1]);
    const bool bytes = sqlite3_value_int(argv[2]) != 0;
    qint64 actual = 0;
    if (type == SQLITE_BLOB) {
        actual = sqlite3_value_bytes(argv[0]);
    } else {
        const unsigned char* text = sqlite3_value_text(argv[0]);
        const int size = sqlite3_value_bytes(argv[0]);
        // Characters never outnumber bytes: a text within the limit in bytes fits.
        actual = bytes || size <= maximum ? size : utf8Characters(text, size);
    }
    if (actual <= maximum) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[3])));
    const QByteArray message = QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                   .arg(name)
                                   .arg(actual)
                                   .arg(maximum)
                                   .toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void numberFits(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // NULL fits; text that is not a number is refused by the column's own number check.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    // The value, rounded to the scale, must have at most precision - scale digits before
    // the point: |rounded| < 10^(precision - scale).
    const int wholeDigits = precision - scale;
    bool fits;
    if (type == SQLITE_INTEGER && scale >= 0) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        if (wholeDigits >= 19) {
            fits = true;
        } else {
            sqlite3_int64 limit = 1;
            for (int i = 0; i < wholeDigits; ++i)
                limit *= 10;
            fits = v < limit && v > -limit;
        }
    } else {
        const double v = sqlite3_value_double(argv[0]);
        const double limit = std::pow(10.0, wholeDigits);
        // Rounding moves a value by at most half a unit of the scale: only a value that
        // close to the limit needs the exact decimal rounding to decide.
        if (std::fabs(v) < limit - std::pow(10.0, -scale)) {
            fits = true;
        } else {
            const double rounded = roundHalfAway(v, scale);
            fits = std::isfinite(rounded) && std::fabs(rounded) < limit;
        }
    }
    if (fits)
        sqlite3_result_int(ctx, 1);
    else
        sqlite3_result_error(ctx, "ORA-01438: value larger than specified precision allowed for this column", -1);
}

// Whether a number has more decimals than the scale allows (the rounding trigger's test;
// the trigger then rounds with ROUND, exactly as decimal text). A real counts as rounded
// when it is the double nearest to a multiple of the scale's unit (19.501 with scale 3),
// which 0.1 + 0.2 with scale 1 is not.
void needsRounding(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    const int scale = sqlite3_value_int(argv[1]);
    bool needs = false;
    if (type == SQLITE_INTEGER) {
        if (scale < 0) {
            sqlite3_int64 unit = 1;
            for (int i = 0; i < -scale && i < 18; ++i)
                unit *= 10;
            needs = -scale > 18 ? sqlite3_value_int64(argv[0]) != 0 : sqlite3_value_int64(argv[0]) % unit != 0;
        }
    } else if (type == SQLITE_FLOAT) {
        const double v = sqlite3_value_double(argv[0]);
        const double unit = std::pow(10.0, scale);
        const double nearest = std::round(v * unit) / unit;
        needs = std::isfinite(nearest) && nearest != v;
    }
    sqlite3_result_int(ctx, needs ? 1 : 0);
}

} // namespace

void registerDeclaredSizeFunctions(sqlite3* db)
{
    const struct {
        const char* name;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    } functions[] = {{"ETQ_TEXT_FITS", 4, textFits},
                       {"ETQ_NUMBER_FITS", 3, numberFits},
                       {"ETQ_NEEDS_ROUNDING", 2, needsRounding}};
    for (const auto& f : functions)
        if (sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register the SQL function %1").arg(QLatin1String(f.name)));
}

} // namespace etq::db
