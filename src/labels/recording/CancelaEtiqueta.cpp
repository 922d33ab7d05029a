/*
 * Undoes a recorded box by running up to three database statements in a fixed order: shelf
 * release, box deletion, then the reprocess reversal. Each step runs only when the label's
 * settings or state say that part was done, and a commit follows only if something ran. An
 * exception from any statement leaves the label marked cancelled, with later steps and the commit
 * not run.
 */
#include "labels/recording/CancelaEtiqueta.h"

#include "db/Query.h"
#include "labels/recording/ConsultasGravacao.h"

namespace etq::labels {

void CancelaEtiqueta(EtiquetaEmCurso& atual, const QString& motivo)
{
    // A second call returns at once, even after a first call that threw part-way.
    if (atual.etiquetaCancelada)
        return;
    // Marked before anything runs: a cancellation that fails half-way is not run again
    // (a second run would remove another stock posting of the reprocessed box).
    atual.etiquetaCancelada = true;

    const TEtiqueta& etq = atual.etiqueta();
    bool executou = false;

    // The shelf and the box are both found by the generated box id, so this step acts on the box
    // this label recorded.
    if (etq.atualizaPrateleira) {
        db::Query q(atual.nomeBanco());
        q.setSql(sql::liberaPrateleira());
        q.setParam(QStringLiteral("id_lote_entrada"), etq.idLoteEntradaGerado);
        q.execSQL();
        executou = true;
    }
    if (etq.geraLoteEntrada) {
        db::Query q(atual.nomeBanco());
        q.setSql(sql::cancelaLoteEntrada());
        q.setText(QStringLiteral("motivo"), motivo);
        q.setParam(QStringLiteral("id_lote_entrada"), etq.idLoteEntradaGerado);
        q.execSQL();
        executou = true;
    }
    // reprocessoGravado is cleared once the reversal has run, so it is not repeated, since
    // desfazReprocesso removes the newest stock posting of the previous box each time it runs.
    if (etq.reprocessamento == 1 && atual.reprocessoGravado) {
        db::Query q(atual.nomeBanco());
        q.setSql(sql::desfazReprocesso());
        q.setParam(QStringLiteral("id_lote_anterior"), etq.idLoteAnteriorRep);
        q.execSQL();
        atual.reprocessoGravado = false;
        executou = true;
    }
    // No commit is issued when nothing ran, for example a label that neither shelved nor generated
    // a box.
    if (executou) {
        db::Query q(atual.nomeBanco());
        q.setSql(sql::commit());
        q.execSQL();
    }
}

} // namespace etq::labels
