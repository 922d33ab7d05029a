// Values crossing SQLite's C API: parameters bound by their Qt type, columns read back as
// the kind of their column (dates as QDateTime), column names made unique.
#include "db/SqliteBackendInternal.h"

#include "db/DbError.h"
#include "db/Param.h"
#include "db/OracleDate.h"
#include "db/ResultSet.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <cmath>

namespace etq::db {

namespace sqliteimpl {

QVariant columnValue(sqlite3_stmt* stmt, int col, FieldKind kind)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        // Integer and real values of a date column are day numbers, the form bindValue stores
        // dates in.
        if (kind == FieldKind::DateTime)
            return fromDayNumber(double(sqlite3_column_int64(stmt, col)));
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        if (kind == FieldKind::DateTime)
            return fromDayNumber(sqlite3_column_double(stmt, col));
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const int bytes = sqlite3_column_bytes(stmt, col);
        // An empty text is returned as NULL, as Oracle treats it.
        if (bytes == 0)
            return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)), bytes);
    }
    default: {
        const int bytes = sqlite3_column_bytes(stmt, col);
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), bytes);
    }
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    // Values that bindsNull accepts bind as SQL NULL before any type is looked at.
    if (bindsNull(v)) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
        // Every integer type listed binds through toLongLong.
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        // For example, 42.0 binds as the integer 42 and 42.5 as a real. Below 9e15 every whole
        // double is exact, so the integer cast loses nothing.
        const double d = v.toDouble();
        // NaN and infinities are refused as ORA-01722 rather than stored.
        if (!std::isfinite(d))
            throw DbError(QStringLiteral("ORA-01722: invalid number"));
        // Keys travel as floating point; a whole number binds as one, so a text column
        // stores "123" (as Oracle would), not "123.0".
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
            sqlite3_bind_int64(stmt, index, sqlite3_int64(d));
        else
            sqlite3_bind_double(stmt, index, d);
        return;
    }
    case QMetaType::QDateTime:
        // Dates travel as real day numbers, which columnValue turns back into QDateTime through
        // fromDayNumber.
        sqlite3_bind_double(stmt, index, toDayNumber(v.toDateTime()));
        return;
    case QMetaType::QDate:
        // A QDate binds as that day at midnight.
        sqlite3_bind_double(stmt, index, toDayNumber(QDateTime(v.toDate(), QTime(0, 0))));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // An empty byte array binds NULL, like the empty text below.
        if (b.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Every other type binds by its string form as UTF-8 text.
        const QByteArray s = v.toString().toUtf8();
        if (s.isEmpty())
            sqlite3_bind_null(stmt, index); // Oracle: the empty text is NULL
        else
            sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

FieldKind fieldKindOf(ExprKind k)
{
    switch (k) {
    case ExprKind::Number: return FieldKind::Number;
    case ExprKind::Text: return FieldKind::Text;
    case ExprKind::Date: return FieldKind::DateTime;
    // Unknown and any other kind map to Other.
    default: return FieldKind::Other;
    }
}

} // namespace sqliteimpl

void makeColumnNamesUnique(std::vector<FieldDef>& columns)
{
    // Names are compared case-insensitively. taken holds every original name, and each new one, so
    // a generated name never repeats one.
    QHash<QString, int> seen; // lower-case name -> occurrences so far
    QSet<QString> taken;
    for (const FieldDef& c : columns)
        taken.insert(c.name.toLower());
    for (FieldDef& c : columns) {
        const QString key = c.name.toLower();
        int& count = seen[key];
        // For columns ID, id, ID: the first keeps its name, the second becomes "id_1", and the
        // third becomes "ID_2". If "ID_1" is already a column, the second ID skips it and becomes
        // "ID_2".
        if (count > 0) {
            QString candidate;
            int suffix = count;
            do {
                candidate = c.name + QLatin1Char('_') + QString::number(suffix++);
            } while (taken.contains(candidate.toLower()));
            taken.insert(candidate.toLower());
            c.name = candidate;
        }
        ++count;
    }
}

} // namespace etq::db
