/*
 * Turns field bytes into text for a ^CI character set, and expands ^FH hex escapes into raw bytes
 * before decoding. Sets 28, 29 and 30 go through Qt's UTF-8 and UTF-16 decoders, which report
 * invalid input through *invalid. Set 27, and every other value including unknown ones, goes
 * through the C library's iconv as code page 1252 or 850. Bytes that iconv rejects become a
 * replacement mark and leave *invalid false. knownCharacterSet is the check callers use before
 * adopting a ^CI value.
 */
#include "labels/preview/CharacterSets.h"

#include <QStringDecoder>

#include <iconv.h>

namespace etq::labels::preview {

namespace {

// Single-byte sets through the C library's converter: a table per code page would be a
// copy of what the system already has.
QString decodeSingleByte(const QByteArray& data, const char* codePage)
{
    iconv_t cd = iconv_open("UTF-8", codePage);
    // If iconv has no such code page, each byte is taken as the Latin-1 character of the same
    // value.
    if (cd == iconv_t(-1))
        return QString::fromLatin1(data);
    // Each input byte gets four output bytes, plus four spare. For example, 10 bytes give a
    // 44-byte buffer.
    QByteArray out(data.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(data.constData());
    size_t inLeft = size_t(data.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            // A byte the code page leaves undefined: shown as a replacement mark.
            if (outLeft < 3)
                break;
            *o++ = char(0xEF); *o++ = char(0xBF); *o++ = char(0xBD);
            outLeft -= 3;
            // Skips only the rejected byte, so decoding carries on with the next one.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // Drops the unused tail. For example, a 44-byte buffer with 32 bytes left keeps 12.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool knownCharacterSet(int ci)
{
    return (ci >= 0 && ci <= 13) || (ci >= 27 && ci <= 30);
}

QString decodeFieldData(const QByteArray& data, int ci, bool* invalid)
{
    if (invalid)
        *invalid = false;
    auto decodeWith = [&](QStringConverter::Encoding e) {
        QStringDecoder d(e);
        QString s = d.decode(data);
        if (invalid)
            *invalid = d.hasError();
        return s;
    };
    switch (ci) {
    case 28: return decodeWith(QStringConverter::Utf8);
    case 29: return decodeWith(QStringConverter::Utf16BE);
    case 30: return decodeWith(QStringConverter::Utf16LE);
    case 27: return decodeSingleByte(data, "CP1252");
    default: return decodeSingleByte(data, "CP850");   // 0..13: national variants of it
    }
}

QByteArray expandHexEscapes(const QByteArray& data, char indicator)
{
    QByteArray out;
    out.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Needs two bytes after the indicator. "_41" (size 3, i = 0) passes, while a trailing "_4"
        // is copied as is.
        if (data.at(i) == indicator && i + 2 < data.size()) {
            const int hi = hexValue(data.at(i + 1));
            const int lo = hexValue(data.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi * 16 + lo));
                // Together with the loop's ++i, this skips both hex digits. With "_4G", the check
                // fails and copying resumes at '4'.
                i += 2;
                continue;
            }
        }
        out.append(data.at(i));
    }
    return out;
}

} // namespace etq::labels::preview
