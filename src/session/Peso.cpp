/*
 * Turns doubles, text and database values into whole grams and formats grams back as kilogram
 * text. deTexto and deValor both end in deKg, which rounds through the shortest decimal text of
 * the double. divididoPor rounds integer division half away from zero. texto and textoAgrupado
 * split the grams into kilograms and a three-digit remainder.
 */
#include "session/Peso.h"


#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace etq::session {

Peso Peso::deKg(double kg)
{
    // NaN, infinities and magnitudes over 9e12 kg give a zero weight; below that bound the grams
    // (at most 9e15) fit easily in int64.
    if (!std::isfinite(kg) || std::abs(kg) > 9.0e12)
        return Peso();
    // Round the decimal the double stands for, not its binary neighbour: 1.0005 is
    // stored as 1.000499999..., and whoever typed "1.0005" expects 1.001. The shortest
    // text that reads back as the same double is that decimal.
    char texto[64];
    // The magnitude is printed and the sign is put back at the end. Worked: 1.0005 prints as
    // "1.0005", so inteiro is "1" and fracao is "0005"; the grams grow 1, 10, 100, 1000, and the
    // fourth digit '5' makes 1001.
    const auto fim = std::to_chars(texto, texto + sizeof texto, std::abs(kg), std::chars_format::fixed).ptr;
    const std::string_view decimal(texto, static_cast<std::size_t>(fim - texto));
    const auto ponto = decimal.find('.');
    const std::string_view inteiro = decimal.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : decimal.substr(ponto + 1);
    std::int64_t gramas = 0;
    for (char c : inteiro)
        gramas = gramas * 10 + (c - '0');
    for (std::size_t i = 0; i < 3; ++i)
        gramas = gramas * 10 + (i < fracao.size() ? fracao[i] - '0' : 0);
    // Only the fourth decimal decides: 2.34449 gives fracao "34449", whose fourth digit '4' leaves
    // 2344 g.
    if (fracao.size() > 3 && fracao[3] >= '5')
        ++gramas;
    return Peso(kg < 0 ? -gramas : gramas);
}

std::optional<Peso> Peso::deTexto(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return deKg(v);
}

Peso Peso::deValor(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return Peso();
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok ? deKg(v) : Peso();
}

Peso Peso::divididoPor(std::int64_t n) const
{
    // A divisor of zero returns the weight unchanged instead of failing.
    if (n == 0)
        return *this;
    // C++ division truncates toward zero. Worked: -7 g by 2 gives q -3 and r -1; 2·1 ≥ 2 and the
    // signs differ, so the result is -4 g.
    const std::int64_t q = gramas_ / n;
    const std::int64_t r = gramas_ % n;
    // Halves away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(r) >= std::llabs(n))
        return Peso(q + ((gramas_ < 0) != (n < 0) ? -1 : 1));
    return Peso(q);
}

QString Peso::texto() const
{
    const std::int64_t a = std::llabs(gramas_);
    // Worked: -5 g gives a = 5 and "-0.005"; 12345 g gives "12.345".
    return QStringLiteral("%1%2.%3")
        .arg(gramas_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / 1000)
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

QString Peso::textoAgrupado() const
{
    const std::int64_t a = std::llabs(gramas_);
    QString inteiro = QString::number(a / 1000);
    // Commas go in from the right every three digits, so 1234567 kg becomes "1,234,567"; the loop
    // stops above 0, so no comma leads.
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char(','));
    return QStringLiteral("%1%2.%3")
        .arg(gramas_ < 0 ? QStringLiteral("-") : QString(), inteiro)
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace etq::session
