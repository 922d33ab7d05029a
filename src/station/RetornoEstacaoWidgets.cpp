/*
 * Implements the label job's callbacks on the station's widgets. Each override puts its work in
 * naTela, which runs it through dialogs::guarded on this object's thread. It runs at once when
 * already on that thread; otherwise it blocks the calling job thread until the work is done. The
 * object is a child of the station and reaches the status line, the flows, the reader and the
 * weighing panel through estacao_.
 */
#include "station/RetornoEstacaoWidgets.h"

#include "station/FluxoProduto.h"

#include "dialogs/ErrorReporting.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "station/FluxoLinha.h"
#include "station/LigacaoLeitor.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/tela/PainelPesagem.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QThread>

namespace etq::station {

RetornoEstacaoWidgets::RetornoEstacaoWidgets(TF_ImpressaoEtiquetas& estacao)
    : QObject(&estacao), estacao_(estacao)
{
}

void RetornoEstacaoWidgets::naTela(const std::function<void()>& trabalho)
{
    // trabalho is captured by reference; both branches return only after the work has run, so the
    // reference outlives its use.
    const auto protegido = [&trabalho] { dialogs::guarded(trabalho); };
    if (QThread::currentThread() == thread()) {
        protegido();
        return;
    }
    // The job's thread waits here until the UI thread handles the call, so the UI thread must keep
    // processing events. The station's destructor pumps events while it waits for jobs for this
    // reason.
    QMetaObject::invokeMethod(this, protegido, Qt::BlockingQueuedConnection);
}

void RetornoEstacaoWidgets::mostraMensagem(const QString& texto, int tamanhoFonte, bool somErro)
{
    naTela([&] {
        session::Message m;
        m.style = session::MessageStyle::Standard;
        m.text = texto;
        m.fontSize = tamanhoFonte;
        m.errorSound = somErro;
        session::askOperator(m);
    });
}

void RetornoEstacaoWidgets::inicioJob(int qtdEtiquetas, bool possuiProgresso)
{
    naTela([&] {
        // A job without a gauge leaves the status line and the progress signal untouched.
        if (!possuiProgresso)
            return;
        estacao_.lblStatus->setText(QStringLiteral("Etiquetas : 1 de %1").arg(qtdEtiquetas));
        emit progresso(0, qtdEtiquetas);
    });
}

void RetornoEstacaoWidgets::aposEtiqueta(int iteracao, int qtdEtiquetas, bool possuiProgresso,
                                         const labels::ReaberturasEstacao& r)
{
    naTela([&] {
        if (possuiProgresso) {
            estacao_.lblStatus->setText(QStringLiteral("Etiquetas Impressas: %1 de %2").arg(iteracao).arg(qtdEtiquetas));
            emit progresso(iteracao, qtdEtiquetas);
        }
        // A traceability reopen also refreshes the production summary. The grid is reloaded only
        // while the line's process view is visible.
        if (r.rastreabilidade)
            estacao_.fluxoProduto->ReabreRastreabilidade();
        if (r.rastreabilidade || r.resumo)
            estacao_.fluxoLinha->BuscaResumoProducao(session::UsuarioBanco(), estacao_.fluxoLinha->ordemAtual());
        if (r.saldoProducao && estacao_.fluxoLinha->processoVisivel())
            estacao_.fluxoLinha->recarregaGrade();
    });
}

void RetornoEstacaoWidgets::painelConfirmacao(bool visivel)
{
    naTela([&] {
        QFrame* painel = estacao_.pesagem->pnlEtiquetaExpedida;
        painel->setVisible(visivel);
        if (visivel) {
            painel->repaint();
            // Should the job never hide it, the panel goes by itself.
            estacao_.leitor->TimerEtiquetaLida.start();
        }
    });
}

void RetornoEstacaoWidgets::etiquetasInternasGravadas(const QVariant& idLoteEntrada)
{
    naTela([&] { emit etiquetasInternasDaCaixaGravadas(idLoteEntrada); });
}

} // namespace etq::station
