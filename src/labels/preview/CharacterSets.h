#pragma once
// Field data is bytes; what they mean depends on the character set the format chose
// with ^CI. The station sends UTF-8 (^CI28); older layouts rely on the printer's single
// byte sets, whose upper half is code page 850, or on ^CI27 (code page 1252).
#include <QByteArray>
#include <QString>

namespace etq::labels::preview {

// True when the preview knows character set `ci` (0..13, 27, 28, 29, 30).
bool knownCharacterSet(int ci);

// The text `data` stands for in character set `ci`. Bytes that are not valid in it (bad
// UTF-8) become U+FFFD and set *invalid.
QString decodeFieldData(const QByteArray& data, int ci, bool* invalid = nullptr);

// ^FH: "_41" stands for the byte 0x41. A malformed escape is kept as written.
QByteArray expandHexEscapes(const QByteArray& data, char indicator);

} // namespace etq::labels::preview
