#pragma once
// The station's side of multiple labels: the quantity dialog follows the station's label
// job (its progress, a stop before the next label, the wait when the dialog closes), and a
// confirmed weighing with "Múltiplas Etiquetas" ticked opens it.
#include "station/pesagem/ValidacaoConfirmacao.h"

namespace etq::station {

class TF_ImpressaoEtiquetas;

// Shows the quantity dialog for the confirmed weighing, modally; its jobs make their boxes
// of this weighing. Returns when the operator has left the dialog and its job has ended.
void abreQuantidadeEtiquetas(TF_ImpressaoEtiquetas& estacao, const ResultadoConfirmacao& pesagem);

} // namespace etq::station
