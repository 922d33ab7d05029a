#pragma once
// The workstation's ANSI code page (Windows-1252): label files and printer ports of the
// classic layouts carry text in it, byte for byte as the printers expect.
#include <QByteArray>
#include <QString>

namespace etq::devices {

// Every byte maps to one character; the five bytes the code page leaves undefined map
// to the control characters of the same value, so decoding and encoding give back the
// same bytes.
QString TextoDeAnsi(const QByteArray& bytes);

// Characters outside the code page become "?".
QByteArray TextoParaAnsi(const QString& texto);

} // namespace etq::devices
