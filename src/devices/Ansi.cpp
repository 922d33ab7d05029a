/*
 * Converts between single-byte code-page text and QString. Bytes 0x80 to 0x9F go through the
 * kAltos table, and all other bytes map to the code point of the same value. Encoding reverses
 * this with a search of the same table, and any character it cannot represent becomes '?'.
 */
#include "devices/Ansi.h"

namespace etq::devices {

namespace {
// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString TextoDeAnsi(const QByteArray& bytes)
{
    QString texto;
    // Each byte yields exactly one UTF-16 unit, so the result is sized once and filled by index.
    texto.resize(bytes.size());
    QChar* out = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kAltos[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray TextoParaAnsi(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const char16_t u = c.unicode();
        // A character outside the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        // ASCII and 0xA0 to 0xFF encode as themselves; anything else must be found in the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        // A table hit gives 0x80 plus its index. A character below 0xA0 that is absent, such as
        // U+0085, stays '?'.
        for (int i = 0; i < 32; ++i)
            if (kAltos[i] == u) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        bytes.append(b);
    }
    return bytes;
}

} // namespace etq::devices
