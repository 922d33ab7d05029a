#pragma once
// Texts read from scanners and label data.
#include <QString>

namespace etq::session {

// The characters after the first "=", at most 22 of them; without "=", the first 22.
QString ValorAposIgual(const QString& texto);

// Hexadecimal digit pairs are bytes; the bytes, read as UTF-16 little-endian code units
// (an odd last byte ignored), are the result. Conversion stops at the first pair that is
// not hexadecimal.
QString HexParaTexto(const QString& hex);

} // namespace etq::session
