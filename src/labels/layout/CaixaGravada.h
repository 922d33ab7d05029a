#pragma once
// The label job's record of a box already recorded in ORBIS_PCP.LOTE_ENTRADA, as far as
// its layouts read it: for rendering a recorded box's label outside a job (support
// tools, tests). The layouts are those of the box's order item (else its material's).
#include "labels/TEtiqueta.h"

#include <QString>

#include <optional>

namespace etq::labels {

// The box with that number (the latest one when the number repeats), or nothing.
std::optional<TEtiqueta> EtiquetaDaCaixa(const QString& nomeBanco, const QString& numeroCaixa);

} // namespace etq::labels
