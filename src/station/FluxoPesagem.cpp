/*
 * Runs the confirm press of the weighing panel. It ignores a press while one is running, and it
 * turns a screen press on a command-driven scale into a read command. Otherwise it gathers input
 * through the form's Ligacoes, runs validaConfirmacao, and acts on the focus and situation it
 * returns. It then requests one label job, or hands off to the multiple-label dialog, and re-arms
 * the scale. fechamento runs before each return after the command-driven branch, and also before a
 * SilentAbort from the checks is rethrown. Across presses the object keeps the last result, the
 * running flag and the count of label requests.
 */
#include "station/FluxoPesagem.h"

#include "devices/ParametrizacaoPeriferico.h"
#include "session/Abort.h"
#include "station/LigacaoBalanca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "login/ContextoEstacao.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelPesagem.h"
#include "dialogs/TNumEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace etq::station {

FluxoPesagem::FluxoPesagem(TF_ImpressaoEtiquetas& estacao, Ligacoes ligacoes, QObject* parent)
    : QObject(parent), estacao_(estacao), ligacoes_(std::move(ligacoes))
{
}

void FluxoPesagem::focaProduto()
{
    QLineEdit* produto = estacao_.pesagem->Edit2;
    if (produto->isEnabled() && produto->isVisible())
        produto->setFocus();
}

void FluxoPesagem::BitBtn31Click(bool pelaBalanca)
{
    // One press, one box: a second press (or the scale's answer) while this one still
    // runs is ignored.
    if (emAndamento_)
        return;
    emAndamento_ = true;
    // The guard clears the flag on every exit, thrown exceptions included, so a failing check or
    // label job does not leave later presses ignored.
    const auto fim = qScopeGuard([this] { emAndamento_ = false; });

    auto& leitura = estacao_.balanca->leitura;
    PainelPesagem& tela = *estacao_.pesagem;
    const bool pesoPadrao = tela.CheckBox5->isChecked();
    const bool serial = devices::PossuiDispositivosSeriais(leitura.parametroPeriferico);

    // A command-driven scale: the button only asks for the weight; the answer comes back
    // here as a packet.
    if (leitura.parametroPeriferico.protocoloBalancaPrix == 1 && !pelaBalanca && !pesoPadrao) {
        // No fechamento runs on this path: confirmation stays as it is until the scale's packet
        // calls back with pelaBalanca true.
        leitura.Nova_Pesagem = true;
        estacao_.balanca->EnviaComandoLeitura();
        return;
    }

    // Zeroed before any check, so a refused or abandoned press leaves no standard weight from the
    // previous box.
    estacao_.estado.pesagem.vPesoPadraoReal = 0;
    // A disabled confirm button ends a press from the screen only; the scale's answer arrives
    // while the button is off and must still go through.
    if (!tela.BitBtn3->isEnabled() && !pelaBalanca) {
        fechamento();
        return;
    }
    if (tela.Edit2->text().trimmed().isEmpty()) {
        fechamento();
        return;
    }

    const EntradaConfirmacao entrada = ligacoes_.entrada();
    try {
        // On a silent abort the scale is re-armed first, and the abort still unwinds to the
        // caller.
        ultimo_ = validaConfirmacao(entrada);
    } catch (const session::SilentAbort&) {
        fechamento();
        throw;
    }
    using Situacao = ResultadoConfirmacao::Situacao;
    using Foco = ResultadoConfirmacao::Foco;
    // Focus is moved before the situation is examined, so even a refused confirmation leaves the
    // cursor where the checks point.
    switch (ultimo_.foco) {
    case Foco::Produto: focaProduto(); break;
    case Foco::Data: tela.AdrockDateTimeEdit1->setFocus(); break;
    case Foco::PesoPadrao:
        if (tela.CheckBox5->isEnabled() && tela.CheckBox5->isVisible() && tela.CheckBox5->isChecked() &&
            tela.ndtPesoPadrao->isVisible() && tela.ndtPesoPadrao->isEnabled())
            tela.ndtPesoPadrao->setFocus();
        break;
    default: break;
    }
    estacao_.estado.pesagem.validou = ultimo_.validou;
    // An aborted check re-arms like a refusal and then also stops the caller through
    // session::abortSilently.
    if (ultimo_.situacao == Situacao::Recusada || ultimo_.situacao == Situacao::Abortada) {
        fechamento();
        if (ultimo_.situacao == Situacao::Abortada)
            session::abortSilently();
        return;
    }

    if (ultimo_.situacao == Situacao::Valida) {
        // From here the button stays off until the scale arms the next weighing.
        estacao_.balanca->defineConfirmacao(false, false);
        estacao_.estado.pesagem.vPesoPadraoReal = ultimo_.vPesoPadraoReal.kg();
        if (serial) {
            // The three serial readings are cleared so the next box cannot reuse this weight.
            leitura.nPeso1 = leitura.nPeso2 = leitura.nPeso3 = 0;
            leitura.Nova_Pesagem = false;
        }
        // Origin T turns confirmation back on at once, undoing the switch-off just above.
        if (estacao_.contexto.origem() == QLatin1String("T"))
            estacao_.balanca->defineConfirmacao(true, true);

        // With replicar set and a handler given, the multiple-label dialog replaces the single
        // label request below.
        if (estacao_.estado.pesagem.replicar == 1 && ligacoes_.multiplasEtiquetas) {
            multiplasEtiquetas(serial, pesoPadrao);
            fechamento();
            return;
        }

        // Without etiquetasDaPesagem one label is asked for; a handler returning 3 asks
        // imprimeEtiqueta for 3 labels, yet pedidas_ still grows by one, since it counts requests.
        const int etiquetas = ligacoes_.etiquetasDaPesagem ? ligacoes_.etiquetasDaPesagem(ultimo_) : 1;
        const QString numero = ligacoes_.imprimeEtiqueta(ultimo_, etiquetas);
        ++pedidas_;
        emit etiquetaPedida(numero);

        if (!tela.CheckBox2->isChecked() && !pesoPadrao && leitura.b_Liga()) {
            // Re-arms the weight-file mode.
            leitura.setB_Liga(false);
            leitura.setB_Liga(true);
        }
        // With standard weight on a serial scale, the next automatic weighing is confirmed at once
        // and the standard-weight exit handler runs again.
        if (pesoPadrao && serial) {
            leitura.setB_Liga(true);
            leitura.ConfirmaPesagemAutomatica();
            estacao_.balanca->defineConfirmacao(true, true);
            estacao_.ndtPesoPadraoExit();
        } else {
            focaProduto();
        }
    }
    fechamento();
}

void FluxoPesagem::multiplasEtiquetas(bool serial, bool pesoPadrao)
{
    // The scale is held while the operator says how many labels and the job makes them.
    auto& leitura = estacao_.balanca->leitura;
    PainelPesagem& tela = *estacao_.pesagem;
    tela.b_Liga->setEnabled(false);
    estacao_.balanca->defineConfirmacao(false, tela.BitBtn3->isEnabled());
    // The timer is stopped so no reading arrives while the modal dialog is open.
    leitura.Timer2().stop();
    // The active flag is saved here and restored by the guard below.
    const bool pesagemAtiva = estacao_.estado.pesagem.pesagemAtiva;
    estacao_.estado.definePesagemAtiva(false);
    // The guard runs after the dialog returns or throws, so the scale is restored either way.
    const auto depois = qScopeGuard([&] {
        // Whatever happened in the dialog: one run per ticking.
        estacao_.balanca->defineConfirmacao(false, false);
        estacao_.estado.pesagem.replicar = 0;
        tela.CheckBox1->setChecked(false);
        estacao_.estado.definePesagemAtiva(pesagemAtiva);
        // The weight-file mode is re-armed only when the weight-file box is unticked, the scale is
        // serial and a scale file is configured.
        if (!tela.CheckBox2->isChecked() && serial && !estacao_.contexto.arquivoBalanca().isEmpty()) {
            tela.b_Liga->setEnabled(true);
            leitura.setB_Liga(false);
            leitura.setB_Liga(true);
        }
        if (pesoPadrao && serial) {
            leitura.setB_Liga(true);
            estacao_.ndtPesoPadraoExit();
        }
    });
    // Counted before the dialog runs, so a cancelled dialog still counts as a request.
    ++pedidas_;
    ligacoes_.multiplasEtiquetas(ultimo_);
}

void FluxoPesagem::fechamento()
{
    auto& leitura = estacao_.balanca->leitura;
    // The port buffers are flushed on every close, so a late packet is not read as the next
    // weight.
    estacao_.balanca->limpaBuffersPorta();
    // A command-driven scale with a product and no standard weight waits for a new read, so
    // confirmation is enabled and the weight labels show the waiting state.
    if (leitura.parametroPeriferico.protocoloBalancaPrix == 1 && !estacao_.pesagem->CheckBox5->isChecked() &&
        !estacao_.pesagem->Edit2->text().trimmed().isEmpty()) {
        estacao_.balanca->defineConfirmacao(true, true);
        leitura.setLblPesoBruto(QStringLiteral("Aguardando pesagem..."));
        leitura.setLblPesoLiq(QStringLiteral("0.000"));
    }
    estacao_.estado.definePesagemAtiva(true);
}

} // namespace etq::station
