#pragma once
// The scale side of the station: the workstation's scale list and the choice in
// cmbBalanca, the connection of the chosen scale (a serial port of the workstation's
// port list, or the station's TCP socket), the read command of command-driven scales,
// and the current weight reading (LeituraBalanca) bound to the weight labels, the
// confirm light and button, the weighing switch and the connection light.
//
// The binding runs one way: the reading changes, the widgets follow. The station
// changes the light and the button through defineConfirmacao, so the reading always
// knows what the operator sees.
#include "devices/PacoteDados.h"
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/scale/LeituraBalanca.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

class QSerialPort;

namespace etq::station {

class TF_ImpressaoEtiquetas;

class LigacaoBalanca : public QObject {
    Q_OBJECT
public:
    LigacaoBalanca(TF_ImpressaoEtiquetas& estacao, devices::ContextoBalanca& contexto);
    ~LigacaoBalanca() override;

    devices::LeituraBalanca leitura;                 // objBalanca and the current reading
    devices::PacoteDados ComDataPacketBalanca;       // framer of the scale's serial port
    QTcpSocket ssClientBalanca;                      // the TCP scale
    QPointer<QSerialPort> ComPortBalanca;            // the serial port in use
    QList<QPointer<QObject>> FListaDeBalanca;        // one device per scale port (owned by the login)
    bool listaCriada = false;

    // Reopens the scale list for the line's company and the workstation, chooses the
    // first (default) scale, loads its device parameters and, on a workstation with
    // serial devices, opens the reader and builds the port list. Warns and disables
    // production when the workstation has no scale.
    void carregaBalancas();
    void ConfiguraComboBalanca();
    void CriaListaBalancas();
    // The device at that position of the port list; nullptr when there is none.
    QObject* RetornaPortaBalanca(int indice) const;
    // The scale chosen in the combo.
    void cmbBalancaClick();
    // Connects the scale of the current scale-list row with these parameters.
    void ConectaBalanca(devices::TParametrizacaoPeriferico& parametros);
    // Production start: the scale's settings to the reading and its connection made,
    // unless its serial port is already open.
    void conectaParaProducao();
    // Asks a command-driven scale for a weight (the read command ComandoLeituraPrix).
    void EnviaComandoLeitura();
    // Received null characters of the scale port are dropped from now on.
    void DescartaNulosBalanca();
    // Clears the scale port's input and output buffers when it is open.
    void limpaBuffersPorta();
    // Detaches the framer and closes the scale's connections (line change, FormDestroy).
    void fechaConexoes();

    // The confirm light and button, as the station's rules set them.
    void defineConfirmacao(bool ledConfirma, bool botaoHabilitado);
    // The scale is connected (serial port open or socket active).
    bool conectada() const;

private:
    void mostraPeso(const QString& bruto, const QString& liquido);
    void mostraConfirmacao(bool led, bool botao);
    devices::TParametrizacaoPeriferico carregaParametros(const QVariant& item) const;
    QVariant campoBalanca(const char* campo) const;

    TF_ImpressaoEtiquetas& estacao_;
};

} // namespace etq::station
