/*
 * Reads one column of a query's current row, and converts that value to text, number, date or
 * boolean. A Field stores only a pointer to its Query and a column index. Each call reads the
 * Query's columns_, rows_ and current_ again, so the result follows the current row. NULL, or a
 * row position outside rows_, gives an invalid value, and every conversion turns that into its
 * empty result.
 */
#include "db/Field.h"

#include "db/OracleFormat.h"
#include "db/Query.h"

#include <cmath>

namespace etq::db {

const QString& Field::name() const
{
    return query_->columns_[size_t(index_)].name;
}

FieldKind Field::kind() const
{
    return query_->columns_[size_t(index_)].kind;
}

QVariant Field::value() const
{
    // A current_ before the first row or past the last one gives an invalid QVariant, which
    // callers treat as NULL.
    if (query_->current_ < 0 || query_->current_ >= int(query_->rows_.size()))
        return {};
    return query_->rows_[size_t(query_->current_)][size_t(index_)];
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A midnight time is shown as a date only. For example, 05/03/2024 00:00 prints as
        // "05/03/2024".
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
        return plainNumberText(v.toDouble());
    default:
        return v.toString();
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text is trimmed and parsed. For example, " 2.5 " gives 2.5, while "abc" throws a
        // DbError.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Integer types are returned as they are. Anything else goes through asFloat, so the text
    // "3.0" gives 3, and "3.5" throws because it has a fraction.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    const double d = asFloat();
    if (d != std::trunc(d))
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(asString()));
    return qint64(d);
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString)
        return parseDate(v.toString());
    throw DbError(QStringLiteral("Field '%1' is not a date").arg(name()));
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Text counts as true when it is TRUE, T, S or a nonzero number, after trimming and
        // upper-casing. For example, " s " and "2" are true, while "N" is false.
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") ||
               (s.toDouble() != 0);
    }
    return v.toDouble() != 0;
}

} // namespace etq::db
