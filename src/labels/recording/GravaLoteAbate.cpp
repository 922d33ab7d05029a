/*
 * Writes the job's slaughter lots against the box just recorded, one statement per lot, each with
 * a fresh link id from the sequence; the box id must already be set by GravaLoteEntrada.
 */
#include "labels/recording/GravaLoteAbate.h"

#include "db/Query.h"
#include "labels/recording/CancelaEtiqueta.h"
#include "labels/recording/ConsultasGravacao.h"
#include "labels/recording/GravaLoteEntrada.h"
#include "labels/recording/ValoresParametro.h"
#include "session/Lookups.h"

namespace etq::labels {

void GravaLoteAbate(EtiquetaEmCurso& atual)
{
    TEtiqueta& e = atual.etiqueta();
    if (e.listaLoteAbate.isEmpty())
        return;
    // Taken out of the record first: whatever happens, no later label adds these lots.
    const QList<TLoteAbate> lotes = std::exchange(e.listaLoteAbate, {});
    try {
        // If a lot fails part-way, the lots before it stay written and the rest are gone, since
        // the list was emptied before the loop.
        for (const TLoteAbate& lote : lotes) {
            db::Query q(atual.nomeBanco());
            q.setSql(sql::gravaLoteAbate());
            q.setParam(QStringLiteral("quantidade_peca"), lote.quantidadePeca);
            q.setFloat(QStringLiteral("id_lote_entrada_lote_abate"),
                       session::ProximoSequencial(QStringLiteral("ORBIS_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE")));
            q.setParam(QStringLiteral("id_lote_entrada"), e.idLoteEntradaGerado);
            q.setParam(QStringLiteral("id_lote_abate"), lote.idLoteAbate);
            q.execSQL();
        }
    } catch (const std::exception& erro) {
        // The motive carries the whole shown message, heading included, after "06-"; FimDoJob is
        // thrown from inside the handler, so it leaves this function instead of being caught here.
        const QString mensagem = mensagemProblemaGravacao(textoDoErro(erro));
        atual.mostraMensagem(mensagem, 12, true);
        CancelaEtiqueta(atual, QStringLiteral("06-") + mensagem);
        throw FimDoJob();
    }
}

} // namespace etq::labels
