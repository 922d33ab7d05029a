/*
 * Handles the workstation's barcode reader. Serial reader packets go to the open label conference,
 * or else into the product box as a new product code. A single-shot 200 ms timer, started when the
 * product box is edited under EAN identification, clears the box unless produtoConfirmado stops it
 * first. A 4 s timer hides the expedited-label panel. ConectaLeitor and fechaPorta act only for a
 * serial reader (TipoLeitor "S").
 */
#include "station/LigacaoLeitor.h"

#include "devices/Rotinas.h"
#include "dialogs/ErrorReporting.h"
#include "station/FluxoLinha.h"
#include "station/LigacaoBalanca.h"
#include "station/conferencia/TF_ImpressaoEtiquetaConferencia.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelPesagem.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace etq::station {

LigacaoLeitor::LigacaoLeitor(TF_ImpressaoEtiquetas& estacao) : QObject(&estacao), estacao_(estacao)
{
    TimerLeitorUSB.setObjectName(QStringLiteral("TimerLeitorUSB"));
    TimerLeitorUSB.setInterval(200);
    TimerLeitorUSB.setSingleShot(true);
    // Single-shot: produtoAlterado starts it only when it is not running, so the window is counted
    // from the first edit.
    connect(&TimerLeitorUSB, &QTimer::timeout, this, [this] { dialogs::guarded([this] { TimerLeitorUSBTimer(); }); });
    TimerEtiquetaLida.setObjectName(QStringLiteral("TimerEtiquetaLida"));
    TimerEtiquetaLida.setInterval(4000);
    // This timer repeats; TimerEtiquetaLidaTimer stops it only after hiding a visible panel.
    connect(&TimerEtiquetaLida, &QTimer::timeout, this, [this] { TimerEtiquetaLidaTimer(); });
    // Only what is typed (by a person or a scanner) counts, not what the station writes.
    connect(estacao_.pesagem->Edit2, &QLineEdit::textEdited, this, [this] {
        // Edits start the scanner window only under EAN identification.
        if (estacao_.fluxoLinha && estacao_.fluxoLinha->identificaProdutoPorEAN())
            produtoAlterado();
    });
    // Queued: a packet may open a modal dialog (the label conference) that reads the same
    // port, and the port does not announce new data while its own announcement runs.
    connect(
        &DataPacketLeitor, &devices::PacoteDados::pacote, this,
        [this](const QString& p) { dialogs::guarded([&] { DataPacketLeitorPacket(p); }); }, Qt::QueuedConnection);
}

LigacaoLeitor::~LigacaoLeitor()
{
    DataPacketLeitor.setPorta(nullptr);
    if (ComPortLeitor.isOpen())
        ComPortLeitor.close();
}

bool LigacaoLeitor::leitorSerial() const
{
    return estacao_.estado.dispositivos.parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void LigacaoLeitor::ConectaLeitor()
{
    if (leitorSerial())
        devices::AbrePortaLeitor(&ComPortLeitor, &DataPacketLeitor, estacao_.estado.dispositivos.parametroPeriferico);
}

void LigacaoLeitor::fechaPorta()
{
    if (leitorSerial())
        devices::FechaPorta(&ComPortLeitor);
}

void LigacaoLeitor::DataPacketLeitorPacket(const QString& pacote)
{
    // While a conference is open, the packet is its code and the product state is left untouched.
    if (conferencia) {
        dialogs::guarded([&] { conferencia->DataPacketLeitorPacket(pacote); });
        LimpaBufferLeitor();
        return;
    }
    PainelPesagem* p = estacao_.pesagem;
    // Every packet first turns the weighing switch off and clears the product code, box,
    // description and quantity, even an empty packet.
    estacao_.balanca->leitura.setB_Liga(false);
    estacao_.estado.defineCodigoProduto(QString());
    p->Edit2->clear();
    estacao_.estado.defineDescricaoProduto(QString());
    p->AdrockSpinEdit1->setValue(0);
    DadosEntrada = pacote.trimmed();
    // The untrimmed packet is tested here. An all-space packet passes, and its empty DadosEntrada
    // then stops ProcessaLeituraLeitor. An empty packet returns without clearing the buffer.
    if (pacote.isEmpty())
        return;
    // The scale port drops nulls from now on; LimpaBufferLeitor turns the reader port's null
    // dropping off.
    estacao_.balanca->DescartaNulosBalanca();
    ProcessaLeituraLeitor();
    LimpaBufferLeitor();
    DadosEntrada.clear();
}

void LigacaoLeitor::ProcessaLeituraLeitor()
{
    // A disabled product box ignores the reading.
    if (DadosEntrada.isEmpty() || !estacao_.pesagem->Edit2->isEnabled())
        return;
    // Under EAN identification the code is located as an EAN and any running scanner window is
    // stopped. Otherwise it becomes the product code and goes through the box's exit handler.
    if (estacao_.fluxoLinha->identificaProdutoPorEAN()) {
        estacao_.estado.produto.codigo_produto_old.clear();
        estacao_.LocalizaProdutoEAN(DadosEntrada);
        TimerLeitorUSB.stop();
        return;
    }
    estacao_.estado.defineCodigoProduto(DadosEntrada.trimmed());
    estacao_.pesagem->Edit2->setText(DadosEntrada.trimmed());
    estacao_.Edit2Exit();
}

void LigacaoLeitor::LimpaBufferLeitor()
{
    try {
        if (ComPortLeitor.isOpen())
            ComPortLeitor.clear(QSerialPort::AllDirections);
        ComPortLeitor.setDescartaNulos(false);
    } catch (...) {
    }
}

void LigacaoLeitor::produtoAlterado()
{
    if (!TimerLeitorUSB.isActive())
        TimerLeitorUSB.start();
}

void LigacaoLeitor::produtoConfirmado()
{
    TimerLeitorUSB.stop();
}

void LigacaoLeitor::TimerLeitorUSBTimer()
{
    // Nothing but a scanner types a whole code and Enter within the window: what is left
    // in the box is someone typing, and it goes.
    estacao_.estado.produto.codigo_produto_old.clear();
    estacao_.estado.produto.codigoEAN13LidoOld.clear();
    estacao_.estado.defineCodigoProduto(QString());
    estacao_.pesagem->Edit2->clear();
    TimerLeitorUSB.stop();
}

void LigacaoLeitor::TimerEtiquetaLidaTimer()
{
    // When the panel is not visible the timer keeps running and checks again every 4 s.
    if (estacao_.pesagem->pnlEtiquetaExpedida->isVisible()) {
        estacao_.pesagem->pnlEtiquetaExpedida->hide();
        TimerEtiquetaLida.stop();
    }
}

} // namespace etq::station
