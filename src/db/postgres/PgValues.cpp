/*
 * Converts values between libpq's text format and the layer's QVariants. textValue turns one
 * result cell into a number, date-time, text or byte array chosen by the column's type oid, and
 * reports the field kind through its out parameter. kindOfType gives that same kind from the oid
 * alone. bindValue goes the other way: it turns a parameter into the text, type oid and format
 * held in a Bound. In both directions an empty text counts as NULL, as on Oracle.
 */
#include "db/postgres/PgValues.h"

#include "db/Param.h"

#include "db/DbError.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace etq::db::pg {

QVariant textValue(const char* data, int length, Oid type, FieldKind* kind)
{
    // fromRawData wraps the result buffer without copying it, so no branch returns raw itself;
    // each one builds its value from raw.
    const QByteArray raw = QByteArray::fromRawData(data, length);
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        *kind = FieldKind::Number;
        return QVariant(raw.toLongLong());
    case kBool:
        *kind = FieldKind::Number;
        // PostgreSQL writes a boolean as "t" or "f"; it is read as the number 1 or 0.
        return QVariant(qlonglong(raw == "t" ? 1 : 0));
    case kFloat4:
    case kFloat8:
        *kind = FieldKind::Number;
        return QVariant(raw.toDouble());
    case kNumeric: {
        *kind = FieldKind::Number;
        // Trailing zeros of the fraction are cut so whole values come back as integers. For
        // example "12.500" becomes "12.5" and is read as a double, while "12.000" becomes "12."
        // and then "12", which is read as qlonglong 12.
        QByteArray t = raw;
        if (t.contains('.')) {
            while (t.endsWith('0'))
                t.chop(1);
            if (t.endsWith('.'))
                t.chop(1);
        }
        // Eighteen characters, sign included, always fit a qlonglong. Longer digit strings and
        // exponent forms are read as double.
        if (!t.contains('.') && !t.contains('e') && !t.contains('E') && t.size() <= 18) {
            bool ok = false;
            const qlonglong v = t.toLongLong(&ok);
            if (ok)
                return QVariant(v);
        }
        return QVariant(t.toDouble());
    }
    case kDate:
        *kind = FieldKind::DateTime;
        // A date carries no time of day, so it becomes a QDateTime at midnight.
        return QDateTime(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate), QTime(0, 0));
    case kTimestamp:
    case kTimestampTz: {
        *kind = FieldKind::DateTime;
        QString s = QString::fromLatin1(raw);
        // The server writes a space between the date and the time; replacing it with 'T' gives
        // Qt's ISO form. The parsed instant is then shown in local time.
        if (type == kTimestampTz) {
            QDateTime utc = QDateTime::fromString(s.replace(u' ', u'T'), Qt::ISODateWithMs);
            return utc.toLocalTime();
        }
        s.replace(u' ', u'T');
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        // If the form with milliseconds does not parse, the value is parsed again without them.
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODate);
        return dt;
    }
    case kBytea: {
        *kind = FieldKind::Other;
        size_t n = 0;
        // bytea arrives as escaped text. PQunescapeBytea returns a new buffer of n raw bytes,
        // which is copied into out before PQfreemem releases it.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(data), &n);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        // An empty byte string reads as NULL, the same way bindValue binds an empty QByteArray.
        return out.isEmpty() ? QVariant() : QVariant(out);
    }
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
    case kChar:
        *kind = FieldKind::Text;
        return length == 0 ? QVariant() : QVariant(QString::fromUtf8(data, length));
    default:
        *kind = FieldKind::Other;
        return length == 0 ? QVariant() : QVariant(QString::fromUtf8(data, length));
    }
}

FieldKind kindOfType(Oid type)
{
    FieldKind kind = FieldKind::Other;
    switch (type) {
    case kInt2: case kInt4: case kInt8: case kOid: case kBool: case kFloat4: case kFloat8: case kNumeric:
        return FieldKind::Number;
    case kDate: case kTimestamp: case kTimestampTz:
        return FieldKind::DateTime;
    case kText: case kVarchar: case kBpchar: case kName: case kChar:
        return FieldKind::Text;
    default:
        return kind;
    }
}

Bound bindValue(const QVariant& v)
{
    // A Bound starts as a NULL in text format with type 0. The NULL branch below changes only its
    // type.
    Bound b;
    // A NULL of a known type is sent with that type: the server cannot choose between
    // Oracle's overloads (TRUNC of a date or of a number) for a NULL of no type.
    if (bindsNull(v)) {
        switch (v.typeId()) {
        case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
        case QMetaType::ULong: case QMetaType::Double: case QMetaType::Float:
            b.type = kNumeric;
            break;
        case QMetaType::QDateTime: case QMetaType::QDate:
            b.type = kTimestamp;
            break;
        // Other NULLs keep type 0, which libpq leaves for the server to infer.
        default:
            break;
        }
        return b;
    }
    b.null = false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A boolean is bound as numeric 1 or 0, the same numbers textValue gives back for a bool
        // column.
        b.value = v.toBool() ? "1" : "0";
        b.type = kNumeric;
        return b;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::UChar:
        b.value = QByteArray::number(v.toLongLong());
        b.type = kNumeric;
        return b;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw DbError(QStringLiteral("ORA-01722: invalid number"));
        // FloatingPointShortest writes the fewest digits that read back as the same double, so 0.1
        // binds as "0.1".
        b.value = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        b.type = kNumeric;
        return b;
    }
    case QMetaType::QDateTime:
        // The fixed pattern keeps milliseconds and does not depend on the locale.
        b.value = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        b.type = kTimestamp;
        return b;
    case QMetaType::QDate:
        // A QDate is bound as a timestamp at midnight, matching the way a DATE column is read
        // back.
        b.value = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + " 00:00:00";
        b.type = kTimestamp;
        return b;
    case QMetaType::QByteArray:
        b.value = v.toByteArray();
        if (b.value.isEmpty()) {
            b.null = true;
            return b;
        }
        b.type = kBytea;
        // Format 1 is libpq's binary format, so the raw bytes are sent as bytea without escaping.
        b.format = 1;
        return b;
    default:
        // All other types, QString among them, are bound as UTF-8 text of type 0, so the server
        // infers the type.
        b.value = v.toString().toUtf8();
        if (b.value.isEmpty())
            b.null = true; // Oracle: the empty text is NULL
        return b;
    }
}

} // namespace etq::db::pg
