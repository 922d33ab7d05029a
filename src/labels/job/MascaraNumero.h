#pragma once
// Numbers formatted by a picture mask, as the host's parameters and the job's messages
// write them ("000000000", "0.000 Kg", "#,##0.000", "#####0.00"):
//   0   a digit, always written        #   a digit, written when significant
//   .   the decimal point ("." here)   ,   anywhere in the integer part: thousands by ","
//   "x" or 'x'   literal text          anything else: itself
// Only the first section of the mask counts (up to a ";"). Rounding is half away from zero.
#include <QString>

namespace etq::labels {

QString formataNumero(double valor, const QString& mascara);

} // namespace etq::labels
