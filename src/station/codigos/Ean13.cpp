/*
 * Validates EAN-13 text by recomputing the check digit from its first twelve digits, then splits
 * an accepted code into prefix, body and check digit.
 */
#include "station/codigos/Ean13.h"

namespace etq::station {

namespace {
bool soDigitosAscii(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

std::optional<int> digitoVerificadorEan13(const QString& dozeDigitos)
{
    if (dozeDigitos.size() != 12 || !soDigitosAscii(dozeDigitos))
        return std::nullopt;
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (dozeDigitos.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // Example: for 400638133393 the weighted sum is 89, giving (10 - 9) % 10 = 1. The outer % 10
    // turns a sum ending in 0 into digit 0 rather than 10.
    return (10 - soma % 10) % 10;
}

std::optional<Ean13> leEan13(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 13 || !soDigitosAscii(t))
        return std::nullopt;
    const auto digito = digitoVerificadorEan13(t.left(12));
    const int lido = t.at(12).unicode() - u'0';
    if (!digito || *digito != lido)
        return std::nullopt;
    return Ean13{t, t.left(3), t.mid(3, 9), lido};
}

} // namespace etq::station
