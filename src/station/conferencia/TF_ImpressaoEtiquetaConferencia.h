#pragma once
// The label conference ("Etiquetas Lidas"): before a box of a product that requires
// internal labels is weighed, the operator scans the internal label of every piece that
// goes into it. Each code is checked (ConferenciaEtiquetas) and the accepted ones are
// listed; "F5 - OK" confirms them, and the station takes their number as the box's piece
// count and the labels as the box's internal labels.
#include "dialogs/TFilter5.h"
#include "station/produto/ConferenciaEtiquetas.h"

#include <QTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace etq::station {

class TF_ImpressaoEtiquetaConferencia : public dialogs::TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaConferencia(QWidget* parent = nullptr);

    QLineEdit* edtCodBarManual = nullptr;   // "Etiqueta "
    QTableWidget* grdEtq = nullptr;         // "Código de Barras" of each label read
    QLabel* lblLidas = nullptr;             // number of labels read, "000"

    // The labels read (the station's qEtq) and the order item they must belong to.
    ConferenciaEtiquetas& qEtq() { return qEtq_; }
    void defineItemTabelaPCP(double id) { qEtq_.vIdItemTabelaPCP = id; }

    // The operator confirmed the labels ("F5 - OK" or F5).
    bool vConfirmado = false;
    // The operator cancelled a conference with labels read and agreed to lose them: the
    // station's piece count goes back to 0.
    bool quantidadeZerada = false;
    // Empties the station's internal-label capture buffer after each code handled.
    std::function<void()> limpaBufferEstacao;

    // The workstation's reader, as the opener knows it: a serial reader (codes come only
    // from its packets, the field is read-only), and a terminal without serial devices
    // (the field is writable with the window colour).
    bool leitorSerial = false;
    bool terminalSemPortaSerial = false;

    // A keyboard scanner's input that has not ended with Enter one second after its first
    // key is thrown away, so hand-typed codes do not get through.
    QTimer TimerLeitorUSB;
    // QR-style capture: after "=", digits are collected until "&" or 22 of them.
    bool v_lerQRCODE = false;
    QString v_QRCODE;

    // A key typed into the code field; false when the field must not take it.
    bool edtCodBarManualKeyPress(QChar tecla);
    void TimerLeitorUSBTimer();
    // A serial reader's packet: its code (after the first "=") is handled as if typed.
    void DataPacketLeitorPacket(const QString& pacote);

    // Handles the code in the manual field: checks it and collects it, or tells the
    // operator why not. Throws when a field of the code is not a number (after emptying
    // the field and refreshing the count) or the database fails.
    void edtCodBarManualExit();
    // Refreshes the list and the counter from the labels read.
    void AtualizaResumoEtiquetas();

    void SpeedButton2Click();   // "&F5 - OK"
    void SpeedButton1Click();   // "&ESC - Cancela"

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aposCodigo();

    ConferenciaEtiquetas qEtq_;
    bool tratando_ = false;   // a code is being handled (its messages take the focus)
    bool fechando_ = false;   // the dialog is ending: leaving the field handles nothing
};

} // namespace etq::station
