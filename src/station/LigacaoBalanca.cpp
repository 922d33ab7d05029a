/*
 * Connects the station's scale and mirrors its reading on screen. carregaBalancas loads the
 * workstation's scales for the line's company, selects the first one, and builds the port list
 * once. cmbBalancaClick and ConectaBalanca then open the chosen scale, either through a serial
 * port taken from that list or through the TCP socket. The constructor binds LeituraBalanca's
 * signals to the weight labels, confirm light and button, switch and connection light, and routes
 * confirmation, quantity check and tare through guarded station calls. carregaBalancas must run
 * first, because the later calls read qryBalanca's current row and the list CriaListaBalancas
 * fills.
 */
#include "station/LigacaoBalanca.h"

#include "db/Query.h"
#include "devices/PortaSerial.h"
#include "devices/Rotinas.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ListaConsulta.h"
#include "login/ContextoEstacao.h"
#include "session/Operator.h"
#include "session/Terminal.h"
#include "station/FluxoLinha.h"
#include "station/LigacaoLeitor.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/consultas/ConsultasBalanca.h"
#include "station/tela/BarraInferior.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelCentral.h"
#include "station/tela/PainelPesagem.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <stdexcept>

namespace etq::station {

using devices::TParametrizacaoPeriferico;

LigacaoBalanca::LigacaoBalanca(TF_ImpressaoEtiquetas& estacao, devices::ContextoBalanca& contexto)
    : QObject(&estacao), leitura(contexto), estacao_(estacao)
{
    // The SQL is set only here; carregaBalancas and CriaListaBalancas later just set parameters
    // and reopen these queries.
    estacao_.dados.qryBalanca.setSql(sql::balancas());
    estacao_.dados.Q_ListaBalanca.setSql(sql::listaBalanca());

    // Every packet is read with the station's number format.
    connect(&ComDataPacketBalanca, &devices::PacoteDados::pacote, this,
            [] { TF_ImpressaoEtiquetas::AjustaSeparadoresDecimais(); });
    // The reading listens to both the serial framer and the TCP socket; cmbBalancaClick detaches
    // the framer only while it reconnects.
    leitura.anexaPacoteDados(&ComDataPacketBalanca);
    leitura.anexaSocket(&ssClientBalanca);

    PainelPesagem* p = estacao_.pesagem;
    connect(&leitura, &devices::LeituraBalanca::pesoExibidoAlterado, this, &LigacaoBalanca::mostraPeso);
    connect(&leitura, &devices::LeituraBalanca::confirmacaoAlterada, this, &LigacaoBalanca::mostraConfirmacao);
    connect(&leitura, &devices::LeituraBalanca::statusBalancaAlterado, estacao_.central->StatusBalanca,
            &Lampada::defineLigada);
    // The blocker stops the switch's toggled signal from sending the reading's own change straight
    // back into setB_Liga.
    connect(&leitura, &devices::LeituraBalanca::bLigaAlterado, this, [p](bool ligado) {
        const QSignalBlocker silencio(p->b_Liga);
        p->b_Liga->defineLigada(ligado);
    });
    // The operator's switch drives the reading; the reading's own switching comes back
    // above with the switch's signals blocked.
    connect(p->b_Liga, &QAbstractButton::toggled, this, [this](bool ligado) { leitura.setB_Liga(ligado); });
    connect(&leitura, &devices::LeituraBalanca::mensagensPendentes, this, [p] {
        p->lblPesoBruto->repaint();
        p->lblPesoLiq->repaint();
    });
    // BitBtn31Click receives true only when a scale packet confirmed the weighing. This call and
    // the two below run inside dialogs::guarded.
    connect(&leitura, &devices::LeituraBalanca::confirmaPesagem, this,
            [this](devices::LeituraBalanca::OrigemConfirmacao origem) {
                dialogs::guarded([&] {
                    estacao_.BitBtn31Click(origem == devices::LeituraBalanca::OrigemConfirmacao::PacoteBalanca);
                });
            });
    connect(&leitura, &devices::LeituraBalanca::verificaQuantidadeProduzida, this,
            [this] { dialogs::guarded([this] { estacao_.VerificaQuantidadeProduzida(); }); });
    connect(&leitura, &devices::LeituraBalanca::atualizaTara, this,
            [this] { dialogs::guarded([this] { estacao_.Atualiza_Tara(); }); });
    // The reading's error text is wrapped in a runtime_error so it reaches the common exception
    // report.
    connect(&leitura, &devices::LeituraBalanca::erroInesperado, this, [](const QString& texto) {
        dialogs::reportException(std::make_exception_ptr(std::runtime_error(texto.toStdString())));
    });

    // A scale change is triggered by the combo's list closing, not by every change of its key.
    estacao_.central->cmbBalanca->aoFecharLista = [this] { dialogs::guarded([this] { cmbBalancaClick(); }); };

    // The widgets start as the reading does: no weight, nothing to confirm.
    mostraConfirmacao(leitura.LedConfirma(), leitura.BitBtn3Habilitado());
}

LigacaoBalanca::~LigacaoBalanca()
{
    // Ports are closed before the list is cleared. The list holds QPointers, so clearing it does
    // not delete the devices, which are parented to the context's owner object.
    fechaConexoes();
    FListaDeBalanca.clear();
}

void LigacaoBalanca::mostraPeso(const QString& bruto, const QString& liquido)
{
    estacao_.pesagem->lblPesoBruto->setText(bruto);
    estacao_.pesagem->lblPesoLiq->setText(liquido);
}

void LigacaoBalanca::mostraConfirmacao(bool led, bool botao)
{
    estacao_.pesagem->LedConfirma->defineLigada(led);
    estacao_.pesagem->BitBtn3->setEnabled(botao);
}

void LigacaoBalanca::defineConfirmacao(bool ledConfirma, bool botaoHabilitado)
{
    leitura.setLedConfirma(ledConfirma);
    leitura.setBitBtn3Habilitado(botaoHabilitado);
    // The widgets are set from the reading's getters after the setters run, so they always match
    // what the reading holds.
    mostraConfirmacao(leitura.LedConfirma(), leitura.BitBtn3Habilitado());
}

QVariant LigacaoBalanca::campoBalanca(const char* campo) const
{
    const db::Query& q = estacao_.dados.qryBalanca;
    // A closed or empty scale query yields a null QVariant. carregaParametros turns that into item
    // 0 through toLongLong.
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

TParametrizacaoPeriferico LigacaoBalanca::carregaParametros(const QVariant& item) const
{
    // Parameters are keyed by the line's company, the terminal name and the scale item id; both
    // ids are narrowed to int.
    return devices::CarregaParametrizacaoPeriferico(int(estacao_.fluxoLinha->campoLinha("CODIGO_EMPRESA").toLongLong()),
                                                    estacao_.estado.dispositivos.nomeTerminal,
                                                    int(item.toLongLong()));
}

// ------------------------------------------------------------------------- the scale list

void LigacaoBalanca::carregaBalancas()
{
    EstadoDispositivos& d = estacao_.estado.dispositivos;
    // The terminal name is refreshed on every load; the query and CriaListaBalancas both use it.
    d.nomeTerminal = session::NomeTerminal();
    db::Query& q = estacao_.dados.qryBalanca;
    q.close();
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), estacao_.fluxoLinha->campoLinha("CODIGO_EMPRESA"));
    q.setParam(QStringLiteral("NOME_ESTACAO"), d.nomeTerminal);
    q.open();
    estacao_.central->cmbBalanca->recarrega();
    d.existemBalancas = !q.isEmpty();
    // Even with no scales the method goes on: after the warning it loads parameters from a null
    // item, which becomes item 0.
    if (!d.existemBalancas) {
        session::Message m;
        m.text = QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.");
        m.caption = QStringLiteral("Atenção");
        m.icon = session::MessageIcon::Warning;
        session::askOperator(m);
        estacao_.barra->B_Producao->setEnabled(false);
    } else {
        estacao_.barra->B_Producao->setEnabled(true);
        // The first row is the default scale, and the combo is moved onto it.
        q.first();
        estacao_.central->cmbBalanca->defineChave(campoBalanca("ID_PARAMETRO_BALANCA_ITEM"));
    }

    TParametrizacaoPeriferico p = carregaParametros(campoBalanca("ID_PARAMETRO_BALANCA_ITEM"));
    d.parametroPeriferico = p;
    leitura.parametroPeriferico = p;
    leitura.NOME_MODELO_BALANCA = campoBalanca("NOME_MODELO_BALANCA").toString();
    devices::ConfiguraPacoteBalanca(&ComDataPacketBalanca, p);
    ConfiguraComboBalanca();

    // Without serial devices the switch is hidden and parametrizado is cleared. The reader is not
    // opened and the port list is not built.
    if (!devices::PossuiDispositivosSeriais(p)) {
        estacao_.pesagem->b_Liga->hide();
        d.parametrizado = false;
        return;
    }
    estacao_.leitor->ConectaLeitor();
    // The switch appears only when the context names a scale file.
    estacao_.pesagem->b_Liga->setVisible(!estacao_.contexto.arquivoBalanca().isEmpty());
    d.parametrizado = true;
    CriaListaBalancas();
}

void LigacaoBalanca::ConfiguraComboBalanca()
{
    PainelCentral* c = estacao_.central;
    const bool semSerial = !devices::PossuiDispositivosSeriais(estacao_.estado.dispositivos.parametroPeriferico);
    c->cmbBalanca->setVisible(!semSerial);
    c->lblBalanca->setVisible(!semSerial);
    // With exactly one scale the combo is disabled and painted in the button colour; with none or
    // several it stays editable.
    const bool uma = estacao_.dados.qryBalanca.isOpen() && estacao_.dados.qryBalanca.recordCount() == 1;
    c->cmbBalanca->setEnabled(!uma);
    QPalette cores = c->cmbBalanca->palette();
    cores.setColor(QPalette::Base, uma ? c->palette().color(QPalette::Button) : c->palette().color(QPalette::Base));
    c->cmbBalanca->setPalette(cores);
}

void LigacaoBalanca::CriaListaBalancas()
{
    // The list is built once per LigacaoBalanca, so later carregaBalancas calls keep the first
    // list.
    if (listaCriada)
        return;
    listaCriada = true;
    QObject* dono = estacao_.contexto.donoObjetosEstacao();
    db::Query& q = estacao_.dados.Q_ListaBalanca;
    q.close();
    q.setInteger(QStringLiteral("CODIGO_EMPRESA"), estacao_.fluxoLinha->campoLinha("CODIGO_EMPRESA").toLongLong());
    q.setText(QStringLiteral("NOME_ESTACAO"), estacao_.estado.dispositivos.nomeTerminal);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const TParametrizacaoPeriferico p = carregaParametros(q.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).value());
        QObject* dispositivo = nullptr;
        if (p.balancaComunicacao == QLatin1String("S"))
            dispositivo = new devices::PortaSerial(dono);
        else if (p.balancaComunicacao == QLatin1String("I"))
            dispositivo = new QTcpSocket(dono);
        // A row that is neither keeps its place, so that a position stays the port's INDICE.
        FListaDeBalanca.append(QPointer<QObject>(dispositivo));
    }
}

QObject* LigacaoBalanca::RetornaPortaBalanca(int indice) const
{
    // An index outside the list gives nullptr. data() is also null for a null entry or a device
    // already deleted.
    if (indice < 0 || indice >= FListaDeBalanca.size())
        return nullptr;
    return FListaDeBalanca.at(indice).data();
}

void LigacaoBalanca::cmbBalancaClick()
{
    // The framer is detached so packets arriving during reconnection do not reach the reading.
    // Reanexa reattaches it on every exit, including the early returns.
    leitura.desanexaPacoteDados();
    // Whatever happens below, the scale is heard again afterwards.
    struct Reanexa {
        LigacaoBalanca& b;
        ~Reanexa() { b.leitura.anexaPacoteDados(&b.ComDataPacketBalanca); }
    } reanexa{*this};

    db::Query& q = estacao_.dados.qryBalanca;
    const QVariant item = estacao_.central->cmbBalanca->chave();
    // A null key leaves the scale query on its current row.
    if (!item.isNull())
        q.locate(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), item);
    TParametrizacaoPeriferico p = carregaParametros(campoBalanca("ID_PARAMETRO_BALANCA_ITEM"));
    estacao_.estado.dispositivos.parametroPeriferico = p;
    leitura.parametroPeriferico = p;
    leitura.NOME_MODELO_BALANCA = campoBalanca("NOME_MODELO_BALANCA").toString();
    // Without serial devices the parameters are updated but no connection is made.
    if (!devices::PossuiDispositivosSeriais(p))
        return;
    // Routine type "G" configures the reading object before the connection is opened.
    if (p.TipoRotinaBalanca == QLatin1String("G"))
        leitura.ConfiguraObjetoBalanca();
    ConectaBalanca(p);
    // This copy is repeated because ConectaBalanca takes p by reference and writes
    // id_parametro_balanca_item into it on the serial path.
    estacao_.estado.dispositivos.parametroPeriferico = p;
    leitura.parametroPeriferico = p;

    // When the protocol flag is 1, no standard weight is set and a product is chosen, the light
    // and button turn on and the reading waits for weighing. Otherwise the gross weight shows 0.00
    // and confirmation is off. Either way the standard weight is reset to 0.
    if (p.protocoloBalancaPrix == 1 && !estacao_.estado.pesagem.pesoPadrao && !estacao_.estado.produto.codigo.isEmpty()) {
        defineConfirmacao(true, true);
        leitura.setLblPesoBruto(QStringLiteral("Aguardando pesagem..."));
        leitura.setLblPesoLiq(QStringLiteral("0.000"));
        estacao_.ConfiguraPesoPadrao(0);
        return;
    }
    leitura.setLblPesoBruto(QStringLiteral("0.00"));
    defineConfirmacao(false, false);
    estacao_.ConfiguraPesoPadrao(0);
}

void LigacaoBalanca::ConectaBalanca(TParametrizacaoPeriferico& p)
{
    // The serial path first closes the socket. qobject_cast gives null when the INDICE entry is a
    // socket or null, and that null still clears ComPortBalanca and the framer's port.
    if (p.balancaComunicacao == QLatin1String("S")) {
        devices::FechaPorta(&ssClientBalanca);
        auto* porta = qobject_cast<QSerialPort*>(RetornaPortaBalanca(campoBalanca("INDICE").toInt()));
        ComPortBalanca = porta;
        ComDataPacketBalanca.setPorta(porta);
        devices::ConfiguraPacoteBalanca(&ComDataPacketBalanca, p);
        if (!porta)
            return;
        // An open port is closed and reopened so the new parameters take effect.
        if (porta->isOpen())
            porta->close();
        devices::AbrePortaBalanca(porta, p);
        p.id_parametro_balanca_item = campoBalanca("ID_PARAMETRO_BALANCA_ITEM");
        devices::DetectaPortaBalanca(p, porta);
        return;
    }
    // The TCP path runs only when the socket is not already active, and it closes the serial port
    // in use before opening.
    if (p.balancaComunicacao == QLatin1String("I") && !devices::SocketAtivo(&ssClientBalanca)) {
        devices::FechaPorta(ComPortBalanca.data());
        devices::AbrePortaBalanca(&ssClientBalanca, p);
        devices::AguardaConexaoBalanca(&ssClientBalanca);
    }
}

void LigacaoBalanca::conectaParaProducao()
{
    leitura.ConfiguraObjetoBalanca();
    // The connection is made only when no serial port is open. For a TCP scale this reaches
    // ConectaBalanca every time, which then skips an active socket.
    if (!ComPortBalanca || !ComPortBalanca->isOpen())
        ConectaBalanca(estacao_.estado.dispositivos.parametroPeriferico);
    leitura.parametroPeriferico = estacao_.estado.dispositivos.parametroPeriferico;
}

void LigacaoBalanca::EnviaComandoLeitura()
{
    const TParametrizacaoPeriferico& p = estacao_.estado.dispositivos.parametroPeriferico;
    // ArmaNovaPesagem runs before the command is written. The command is a single byte,
    // ComandoLeituraPrix narrowed to char. An open serial port takes precedence over the socket,
    // and with neither connected nothing is sent.
    leitura.ArmaNovaPesagem();
    if (ComPortBalanca && ComPortBalanca->isOpen()) {
        const char comando = char(p.ComandoLeituraPrix);
        ComPortBalanca->write(&comando, 1);
    } else if (ssClientBalanca.state() == QAbstractSocket::ConnectedState) {
        const char comando = char(p.ComandoLeituraPrix);
        ssClientBalanca.write(&comando, 1);
    }
}

void LigacaoBalanca::DescartaNulosBalanca()
{
    try {
        // This applies only when the port in use is a PortaSerial; any exception is swallowed.
        if (auto* porta = qobject_cast<devices::PortaSerial*>(ComPortBalanca.data()))
            porta->setDescartaNulos(true);
    } catch (...) {
    }
}

void LigacaoBalanca::limpaBuffersPorta()
{
    if (ComPortBalanca && ComPortBalanca->isOpen())
        ComPortBalanca->clear(QSerialPort::AllDirections);
}

void LigacaoBalanca::fechaConexoes()
{
    // The framer is detached first so no packet passes through a port while it closes.
    ComDataPacketBalanca.setPorta(nullptr);
    for (const QPointer<QObject>& d : FListaDeBalanca)
        if (d)
            devices::FechaPorta(d.data());
    devices::FechaPorta(&ssClientBalanca);
}

bool LigacaoBalanca::conectada() const
{
    // The scale counts as connected when either transport is connected.
    return (ComPortBalanca && ComPortBalanca->isOpen()) || ssClientBalanca.state() == QAbstractSocket::ConnectedState;
}

} // namespace etq::station
