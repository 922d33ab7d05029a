#pragma once
// Whether a new box may be produced: its checks run in a fixed order, each only while the
// label is still valid (unless said otherwise); the first that fails shows its message
// (with its font size and the error sound) and leaves the label invalid (validouEtq false),
// so the job records and prints nothing for it. A generic order's item that reaches its
// quantity is concluded here, and the box is still recorded.
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

void ValidaEtiqueta(EtiquetaEmCurso& etiqueta);

} // namespace etq::labels
