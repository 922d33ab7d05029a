/*
 * Extracts the text after "=" from scanned data and decodes hexadecimal digit pairs into UTF-16
 * text, two bytes per character.
 */
#include "session/TextCodes.h"

#include <QByteArray>

namespace etq::session {

QString ValorAposIgual(const QString& texto)
{
    const qsizetype equals = texto.indexOf(QLatin1Char('='));
    // Without "=", indexOf gives -1, so mid starts at 0.
    return texto.mid(equals + 1, 22);
}

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

QString HexParaTexto(const QString& hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // A pair needs i + 1, so an odd trailing hex digit is ignored.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    QString result;
    result.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        result.append(QChar(char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))));
    return result;
}

} // namespace etq::session
