#pragma once
// Undoing a recorded box whose label will not be printed: its shelf position is freed, the
// box is deleted with the motive (the host's delete trigger keeps it in
// LOTE_ENTRADA_NAO_IMPRESSO), the previous box of a reprocess is given back, and all of it
// is committed. A label is cancelled at most once, whatever fails after the first
// cancellation. Database errors reach the caller.
//
// Motives: "01-" shelving failed, "02-" the layout's data query found no rows, "03-" a
// layout error, "04-Falha na impressão", "05-" the box could not be recorded, "06-" its
// slaughter lots could not be recorded.
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

inline const QString MotivoFalhaImpressao = QStringLiteral("04-Falha na impressão");

void CancelaEtiqueta(EtiquetaEmCurso& etiqueta, const QString& motivo);

} // namespace etq::labels
