/*
 * Recognises internal labels by length alone and reads the product from characters 11 to 18,
 * rejecting a label whose product field holds a non-digit.
 */
#include "station/codigos/EtiquetaInterna.h"

namespace etq::station {

bool ehEtiquetaInterna(const QString& buffer)
{
    return buffer.size() == kTamanhoEtiquetaInterna;
}

std::optional<qint64> produtoEtiquetaInterna(const QString& buffer)
{
    if (!ehEtiquetaInterna(buffer))
        return std::nullopt;
    const QString campo = buffer.mid(10, 8);
    for (QChar c : campo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return campo.toLongLong();
}

} // namespace etq::station
