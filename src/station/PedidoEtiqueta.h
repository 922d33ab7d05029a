#pragma once
// The station's side of a new box's label (ImprimeEtiqueta): the job record is built from
// what the station knows now (product details, order, lot, weighing, line, operation)
// and the label job is started; the station returns at once and goes on weighing while
// the job numbers, validates, records and prints the box.
#include "labels/TEtiqueta.h"
#include "station/pesagem/ValidacaoConfirmacao.h"

#include <QString>

#include <memory>

namespace etq::labels {
class TGeraEtiquetaTesteira;
}

namespace etq::station {

class TF_ImpressaoEtiquetas;

// The record of a new box. `numeroCaixa` empty: a new number is drawn (the station's
// nine-digit mask or the company's). Raises the sequence's error when no number can be
// drawn; no job exists then.
labels::TEtiqueta montaEtiquetaNovaCaixa(TF_ImpressaoEtiquetas& estacao, const ResultadoConfirmacao& pesagem,
                                         int qtdEtq, const QString& numeroCaixa, bool somenteImpressao);

// Builds the record and starts the job; returns the first label's box number. The
// running job is kept as the station's v_gera_etiqueta.
QString ImprimeEtiqueta(TF_ImpressaoEtiquetas& estacao, const ResultadoConfirmacao& pesagem, int qtdEtq,
                        const QString& numeroCaixa = {}, bool somenteImpressao = false);

// The last job started by the station (v_gera_etiqueta); empty before the first.
std::shared_ptr<labels::TGeraEtiquetaTesteira> v_gera_etiqueta(const TF_ImpressaoEtiquetas& estacao);
// The station forgets its job (v_gera_etiqueta := none); the job itself is not touched.
void esqueceJob(const TF_ImpressaoEtiquetas& estacao);

} // namespace etq::station
