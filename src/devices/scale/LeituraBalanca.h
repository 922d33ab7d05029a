#pragma once
// The station's current weight reading and the routines that produce it: scale data
// (serial packets, TCP reads, the weight file) goes in, and out come the gross and net
// texts, the weight to record, and whether the box may be confirmed. The object holds
// no widget: the station binds its labels, light, button and weighing switch to the
// signals below and answers the questions of ContextoBalanca.
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/scale/Balanca.h"
#include "devices/scale/ContextoBalanca.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace etq::devices {

class PacoteDados;

class LeituraBalanca : public QObject {
    Q_OBJECT
public:
    // Who asks the station to confirm the weighing: the automatic path presses the
    // confirm button; a command-driven scale's answer calls the confirm handler with
    // the packet framer as sender.
    enum class OrigemConfirmacao { BotaoConfirma, PacoteBalanca };
    Q_ENUM(OrigemConfirmacao)

    explicit LeituraBalanca(ContextoBalanca& contexto, QObject* parent = nullptr);
    ~LeituraBalanca() override;

    // --- The chosen scale.
    TParametrizacaoPeriferico parametroPeriferico;
    QString NOME_MODELO_BALANCA;       // model of the scale-list row: chooses the fixed routine
    TBalanca objBalanca;
    // Hands the generic routine's settings from parametroPeriferico to objBalanca.
    void ConfiguraObjetoBalanca();

    // --- Where data comes in. The packet handler is attached to one framer at a time;
    //     detaching it drops whatever the scale sends until it is attached again.
    void anexaPacoteDados(PacoteDados* framer);
    void desanexaPacoteDados();
    PacoteDados* pacoteDados() const;
    void anexaSocket(QTcpSocket* socket);   // nullptr detaches
    QTcpSocket* socket() const;

    // One framed serial packet (start and stop characters included).
    void ComDataPacketBalancaPacket(const QString& pacote);
    // Everything a TCP read brought.
    void ssClientBalancaRead(const QByteArray& recebido);

    // --- The reading routines, one frame each.
    void LeituraGenerica(const QString& frame);
    void LeituraToledo(const QString& frame);
    void LeituraLider(const QString& frame);
    void LeituraLibraTek(const QString& frame);
    void LeituraDigitron(const QString& frame);

    // --- What a weighing confirmation tells the reading.
    // A new weighing may be confirmed (the read command of a command-driven scale).
    void ArmaNovaPesagem();
    // The box was recorded: the next one needs a new series of readings and the scale
    // going back to empty first.
    void ConfirmouPesagem();

    // --- Weight-file mode and automatic weighing.
    void Timer2Timer();
    void Liga();
    void Desliga();
    void ConfirmaPesagemAutomatica();
    QTimer& Timer2() { return timer2_; }
    // The weighing switch b_Liga: switching it on runs Liga, off runs Desliga.
    bool b_Liga() const { return bLiga_; }
    void setB_Liga(bool ligado);

    // --- Connection light (Timer1Timer every 500 ms): the scale port is open or the
    //     TCP socket is connected.
    void Timer1Timer();
    bool StatusBalanca() const { return statusBalanca_; }

    // --- The reading as the station shows it.
    QString lblPesoBruto() const { return pesoBruto_; }
    QString lblPesoLiq() const { return pesoLiq_; }
    void setLblPesoBruto(const QString& texto);
    void setLblPesoLiq(const QString& texto);
    bool LedConfirma() const { return ledConfirma_; }
    void setLedConfirma(bool ligado);
    bool BitBtn3Habilitado() const { return botaoConfirma_; }
    void setBitBtn3Habilitado(bool habilitado);

    double Peso_Gravar = 0;            // net weight to record
    bool Nova_Pesagem = false;         // a new weighing is armed
    double nPeso1 = 0, nPeso2 = 0, nPeso3 = 0, npeso4 = 0;   // the last readings of a series
    double nPeso = 0;                  // the last weight of the weight file
    int contador = 0;                  // series position of the weight-file mode
    int contador1 = 0;                 // of the LIDER routine
    int contador2 = 0;                 // of the TOLEDO, LIBRATEK and DIGITRON routines
    double ligou = 0;                  // 1 right after the weighing switch went on
    int habilita_botao = 0;            // 1 while the weight file or LIDER enabled the button
    QString Linha;                     // the framed line a fixed routine evaluates
    bool Gravou = false;               // cleared when the weighing switch goes on

signals:
    void pesoExibidoAlterado(const QString& bruto, const QString& liquido);
    void confirmacaoAlterada(bool ledConfirma, bool botaoHabilitado);
    void bLigaAlterado(bool ligado);
    void statusBalancaAlterado(bool conectada);
    // The routine wants pending window messages to run (to repaint the weight).
    void mensagensPendentes();
    // VerificaQuantidadeProduzida of the weighing confirmation.
    void verificaQuantidadeProduzida();
    // The station's confirm handler (BitBtn31Click) must run.
    void confirmaPesagem(etq::devices::LeituraBalanca::OrigemConfirmacao origem);
    // Atualiza_Tara of the tares.
    void atualizaTara();
    // An unexpected failure while handling scale data, for the error form.
    void erroInesperado(const QString& texto);

private:
    void despacha(const QString& frame);
    void recebePacote(const QString& pacote);
    void recebeSocket();
    template <typename F> void protegido(F&& f);

    void mostraPeso(double v, int digitosInteiros = 1);
    void habilita();                   // light and button on, automatic weighing
    void desabilita();                 // light and button off
    void testeArmar(double v);
    void rearma();
    void contaSerieDeDois(double v);
    void confirmaSeDuasIguais(double v);  // light on after two equal readings
    bool produtoSelecionado() const;
    double limitePeso() const;
    bool valorEscalado(const QString& campo, double& v) const;
    void apagaArquivoPeso(int tentativas) const;

    ContextoBalanca& ctx_;
    QPointer<PacoteDados> framer_;
    QMetaObject::Connection conexaoPacote_;
    QPointer<QTcpSocket> socket_;
    QMetaObject::Connection conexaoSocket_;
    QTimer timer1_;
    QTimer timer2_;
    bool bLiga_ = false;
    bool statusBalanca_ = false;
    QString pesoBruto_;
    QString pesoLiq_;
    bool ledConfirma_ = false;
    bool botaoConfirma_ = false;
};

} // namespace etq::devices
