#pragma once
// Shelving a recorded box: the next free position on the product's shelves (kind "P") or
// on the mixed shelves (kind "A") takes the box, and the change is committed. Shelves
// fill level by level; once a shelf's last position is taken, the remaining gaps are
// filled, lowest first. Without a free position nothing changes.
//
// Returns false when the database fails; the box is then cancelled with motive "01-" and
// the database's text, without a message, and the job prints no label for it.
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

bool EnderecaPrateleira(EtiquetaEmCurso& etiqueta);

} // namespace etq::labels
