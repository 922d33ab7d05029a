/*
 * Connects the quantity dialog to the station's label job. ligaQuantidadeEtiquetas forwards the
 * station's progress signal to the dialog. abreQuantidadeEtiquetas gives the dialog callbacks that
 * query, print, stop and end the job, plus one that sets the multiple-labels flag, and then runs
 * it modally.
 */
#include "station/LigacaoQuantidade.h"

#include "db/Query.h"
#include "dialogs/DialogRunner.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "login/ContextoEstacao.h"
#include "station/PedidoEtiqueta.h"
#include "station/RetornoEstacaoWidgets.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/quantidade/TF_ImpressaoEtiquetaQuantidade.h"

#include <QCoreApplication>

namespace etq::station {

void ligaQuantidadeEtiquetas(TF_ImpressaoEtiquetas& f)
{
    QObject::connect(f.retorno, &RetornoEstacaoWidgets::progresso, f.F_ImpressaoEtiquetaQuantidade,
                     &TF_ImpressaoEtiquetaQuantidade::progresso);
}

void abreQuantidadeEtiquetas(TF_ImpressaoEtiquetas& f, const ResultadoConfirmacao& pesagem)
{
    TF_ImpressaoEtiquetaQuantidade& dialogo = *f.F_ImpressaoEtiquetaQuantidade;
    TF_ImpressaoEtiquetaQuantidade::Ligacoes l;
    // The job counts as running only while it exists and has not finished.
    l.jobEmAndamento = [&f] {
        const auto job = v_gera_etiqueta(f);
        return job && !job->processoTerminado();
    };
    // The weighing is copied into the callback, so every print uses this confirmation's result.
    l.imprime = [&f, pesagem](int quantidade) { ImprimeEtiqueta(f, pesagem, quantidade); };
    l.pedeParada = [&f] {
        if (const auto job = v_gera_etiqueta(f))
            job->Terminate();
    };
    l.encerraJob = [&f] {
        if (const auto job = v_gera_etiqueta(f)) {
            job->Terminate();
            // The job may be waiting for this thread to show its progress or a message.
            while (!job->aguardaTermino(50))
                QCoreApplication::processEvents();
        }
        esqueceJob(f);
    };
    l.multiplasEtiquetas = [&f](bool emAndamento) { f.estado.pesagem.multiplas_etiquetas = emAndamento; };
    dialogo.defineLigacoes(std::move(l));
    db::Query& linha = f.contexto.linha();
    // With the line closed or empty the dialog gets a null company.
    dialogo.defineEmpresa(linha.isOpen() && !linha.isEmpty() ? linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                                                              : QVariant());
    dialogs::runModal(dialogo);
}

} // namespace etq::station
