#pragma once
// The slaughter lots of a recorded box: each lot of the job's list adds its pieces to the
// box's row of that lot, or makes the row. The list is used once: the job's first recorded
// box takes it and later boxes of the job get none. A failure is shown, the box is
// cancelled with motive "06-" and the job ends (FimDoJob).
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

void GravaLoteAbate(EtiquetaEmCurso& etiqueta);

} // namespace etq::labels
