#pragma once
// The workstation's barcode reader on the station: a serial reader's port and packet
// framer (codes go to the product box as if typed and left), the scanner timer that
// tells a keyboard-emulating scanner from typing, and the timer that hides the
// weighing-done panel.
#include "devices/PacoteDados.h"
#include "devices/PortaSerial.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace etq::station {

class TF_ImpressaoEtiquetas;
class TF_ImpressaoEtiquetaConferencia;

class LigacaoLeitor : public QObject {
    Q_OBJECT
public:
    explicit LigacaoLeitor(TF_ImpressaoEtiquetas& estacao);
    ~LigacaoLeitor() override;

    devices::PortaSerial ComPortLeitor;
    devices::PacoteDados DataPacketLeitor;
    QTimer TimerLeitorUSB;       // 200 ms from the first character, single run
    QTimer TimerEtiquetaLida;    // 4000 ms: hides pnlEtiquetaExpedida
    QString DadosEntrada;        // the trimmed text of the packet being processed
    // The label conference open now: the reader's packets are its codes, not products.
    QPointer<TF_ImpressaoEtiquetaConferencia> conferencia;

    // Opens a serial reader (TipoLeitor "S"); other readers type into the focused box.
    void ConectaLeitor();
    void fechaPorta();
    bool leitorSerial() const;

    void DataPacketLeitorPacket(const QString& pacote);
    void ProcessaLeituraLeitor();
    void LimpaBufferLeitor();
    void TimerLeitorUSBTimer();
    void TimerEtiquetaLidaTimer();

    // Scanner mode of the product box: every change starts the 200 ms window (a running
    // window is not restarted); Enter ends it.
    void produtoAlterado();
    void produtoConfirmado();

private:
    TF_ImpressaoEtiquetas& estacao_;
};

} // namespace etq::station
