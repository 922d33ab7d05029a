#pragma once
// Recording a valid box: its LOTE_ENTRADA row under a new id (kept in the record's
// idLoteEntradaGerado), the previous box of a reprocess marked and posted, the internal
// labels read for it (through the station), and the production record of a pre-label.
// Any failure is shown ("Problemas ao gerar Etiqueta Testeira! ..."), the box is cancelled
// with motive "05-" and the job ends (FimDoJob).
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

void GravaLoteEntrada(EtiquetaEmCurso& etiqueta);

// The message of a recording failure.
QString mensagemProblemaGravacao(const QString& erro);

} // namespace etq::labels
