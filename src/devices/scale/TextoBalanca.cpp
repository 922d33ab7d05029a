/*
 * Implements the 1-based text helpers the scale routines parse frames with. posicao and copia
 * translate 1-based arguments to QString's 0-based indexes. apara and converteReal trim blanks,
 * and converteReal checks the number grammar by hand before strtod. RetornaValor builds on
 * posicao, copia and remove to scan delimiter pairs, and formataPeso turns a weight into the
 * operator's three-decimal text.
 */
#include "devices/scale/TextoBalanca.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace etq::devices::balanca {

int posicao(const QString& sub, const QString& text)
{
    // An empty sub would otherwise match at index 0 and report position 1.
    if (sub.isEmpty())
        return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0 for absent and the 1-based position
    // otherwise: "B" in "ABC" is index 1, position 2.
    return int(text.indexOf(sub)) + 1;
}

int posicao(QChar c, const QString& text)
{
    return int(text.indexOf(c)) + 1;
}

QString copia(const QString& text, int start, int count)
{
    if (start < 1)
        start = 1;
    const qsizetype len = text.size();
    if (count <= 0 || start > len)
        return {};
    // Example: copia("ABCDE", 4, 10) has 5 - 3 = 2 characters available, so the result is "DE".
    const qsizetype available = len - (start - 1);
    return text.mid(start - 1, qMin<qsizetype>(count, available));
}

QString apara(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Trims every code up to 32, control characters included, unlike converteReal, which skips
    // only spaces.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

bool converteReal(const QString& text, double& value)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Only the space is skipped here, so a tab or line end around the number makes the conversion
    // fail.
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    if (b == e)
        return false;

    // Checked by hand first: strtod would also take hexadecimal, "inf", "nan" and
    // the locale's separator, none of which a scale writes.
    std::string ascii;
    ascii.reserve(std::size_t(e - b));
    qsizetype i = b;
    // at returns 0 past the trimmed end, so every test below stops there without its own bounds
    // check.
    auto at = [&](qsizetype k) { return k < e ? text.at(k).unicode() : char16_t(0); };
    if (at(i) == u'+' || at(i) == u'-')
        ascii.push_back(char(text.at(i++).unicode()));
    // digits counts integer and fraction digits together, so "5." and ".5" pass but a lone "." or
    // sign does not.
    int digits = 0;
    while (at(i) >= u'0' && at(i) <= u'9') {
        ascii.push_back(char(at(i++)));
        ++digits;
    }
    if (at(i) == u'.') {
        ascii.push_back('.');
        ++i;
        while (at(i) >= u'0' && at(i) <= u'9') {
            ascii.push_back(char(at(i++)));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // An "e" with no digits after it, as in "12e", is rejected rather than read as 12.
    if (at(i) == u'e' || at(i) == u'E') {
        ascii.push_back('e');
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ascii.push_back(char(at(i++)));
        int expDigits = 0;
        while (at(i) >= u'0' && at(i) <= u'9') {
            ascii.push_back(char(at(i++)));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Any leftover character, such as the comma in "1,5", fails the whole conversion.
    if (i != e)
        return false;

    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    // An overflow such as "1e999" gives infinity and is rejected here, so value is left unchanged
    // on every failure.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TestaReal(const QString& text)
{
    double ignored = 0;
    return converteReal(text, ignored);
}

QString RetornaValor(const QString& inicio, const QString& fim, const QString& text)
{
    QString resto = text;
    QString resultado;
    for (;;) {
        // Trace of ("[", "]", "a]x[1][22]"): the end at 2 precedes the start at 4, so "a]" is
        // dropped; then "1" is copied and "x[1]" removed; then "22" is copied; finally no end
        // remains. The result is "22". An empty inicio or fim stops the loop at once.
        const int e = posicao(fim, resto);
        if (e == 0)
            break;
        const int s = posicao(inicio, resto);
        if (s == 0)
            break;
        // The start must come before the end; when the end comes first nothing is copied, but that
        // end is still removed below.
        if (e > s) {
            const int from = s + int(inicio.size());
            resultado = copia(resto, from, e - from);
        }
        // Whether a pair was complete or the end came first, everything up to and
        // including that end has been dealt with.
        resto.remove(0, e - 1 + fim.size());
    }
    return resultado;
}

float potenciaDezSimples(int n)
{
    // Computed in double and compared with FLT_MAX, so an n too large for float gives HUGE_VALF
    // instead of an overflowing cast.
    const double p = std::pow(10.0, double(n));
    if (p > double(FLT_MAX))
        return HUGE_VALF;
    return float(p);
}

QString formataPeso(double weight, int integerDigits)
{
    if (!std::isfinite(weight))
        weight = 0;
    // The magnitude is formatted and padded first and the sign added last: -5.2 with integerDigits
    // 3 gives "5.200", then "005.200", then "-005.200".
    QString text = QString::number(std::fabs(weight), 'f', 3);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < integerDigits)
        text.prepend(QString(integerDigits - dot, QLatin1Char('0')));
    // A weight that rounds to zero is shown without a sign.
    bool nonZero = false;
    for (QChar c : text)
        nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    // -0.0004 rounds to "0.000", which has no nonzero digit, so it comes out unsigned.
    return weight < 0 && nonZero ? QLatin1Char('-') + text : text;
}

} // namespace etq::devices::balanca
