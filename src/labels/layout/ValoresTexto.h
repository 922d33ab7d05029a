#pragma once
// How values of the label data and of the job record read as text: in error messages,
// in the parameter dump of a label that found no data, and in ZPL tags.
#include <QString>
#include <QVariant>

namespace etq::labels {

// A number in the general format: no thousands separator, "." before decimals, no
// trailing zeros ("12", "12.5"); an empty text for null; other values as their text.
QString textoNumeroGeral(const QVariant& valor);

// A value as the database layer reads a field as text: numbers in the general format,
// date-times "dd/MM/yyyy" (with " HH:mm:ss" when the time is not midnight), null as "".
QString textoValor(const QVariant& valor);

} // namespace etq::labels
