/*
 * Converts QVariant values to the text used in messages, parameter dumps and ZPL tags. Null and
 * invalid values become empty, floating values go through the database layer's plain number
 * format, dates and date-times read day/month/year, and anything else uses QVariant's own text.
 */
#include "labels/layout/ValoresTexto.h"

#include "db/OracleFormat.h"

#include <QDateTime>

namespace etq::labels {

QString textoNumeroGeral(const QVariant& valor)
{
    // Invalid and null values both read as empty text.
    if (!valor.isValid() || valor.isNull())
        return {};
    // Only Double and Float use the plain number format; integers, strings and other types use
    // QVariant::toString.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return db::plainNumberText(valor.toDouble());
    default:
        return valor.toString();
    }
}

QString textoValor(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // Only exactly 00:00:00.000 drops the time part; a time of 00:00:00.500 prints with
        // "00:00:00".
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        // Any type other than a date or date-time falls through to the number rule, which also
        // covers plain text.
        return textoNumeroGeral(valor);
    }
}

} // namespace etq::labels
