/*
 * Opens, closes, probes and finds the scale's and barcode reader's ports from
 * TParametrizacaoPeriferico values, choosing the path by whether the object is a QSerialPort or a
 * QTcpSocket. A serial open loads its settings from the parameters or from PORT.INI in the
 * temporary directory, checks the device with PortaSerialExiste, then opens it through abreSerial;
 * FechaPorta saves the settings again before each close. A TCP open only starts connecting, and
 * AguardaConexaoBalanca later decides from the socket state, warning with the host and port kept
 * as socket properties. Detection probes names with LePortaSerial and writes a changed port to the
 * database.
 */
#include "devices/Rotinas.h"

#include "db/Query.h"
#include "devices/ConfiguracaoInstalacao.h"
#include "devices/ConfiguracaoSerial.h"
#include "devices/PacoteDados.h"
#include "devices/PortaSerial.h"
#include "session/Operator.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QThread>

#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace etq::devices {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

void avisaPortaInexistente(const QString& porta)
{
    session::warnOperator(QStringLiteral("Porta de Comunicação parametrizada \"") + porta +
                              QStringLiteral("\" não existe ou está indisponível."),
                          kAdvertencia);
}

void avisaDispositivoDesconhecido()
{
    session::warnOperator(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"),
                          kAdvertencia);
}

// TCP ports are kept in a 16-bit signed field; a port above 32767 is stored wrapped
// and must be read back as the unsigned port it was.
quint16 portaTcp(std::int16_t valor) { return static_cast<quint16>(valor); }

// Where the scale's socket was told to connect, for the warnings after a failure
// (when the socket itself may have forgotten its peer).
const char* const kHost = "etqHostBalanca";
// These property names are set by AbrePortaBalanca and read by destinoSocket.
const char* const kPorta = "etqPortaBalanca";

QString destinoSocket(const QTcpSocket* socket)
{
    const QVariant host = socket->property(kHost);
    const QVariant porta = socket->property(kPorta);
    return (host.isValid() ? host.toString() : socket->peerName()) + QLatin1Char(':') +
           QString::number(porta.isValid() ? porta.toUInt() : socket->peerPort());
}

bool abreSerial(QSerialPort* serial)
{
    try {
        if (!serial->open(QIODevice::ReadWrite))
            return false;
        // Both buffers are emptied right after opening, so no stale bytes reach the reader.
        serial->clear(QSerialPort::AllDirections);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool AbrePortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p)
{
    const QString diretorio = DiretorioTemporario();
    // Closing first also writes the current settings to PORT.INI, so an unparametrized reopen
    // below loads what this port last used.
    FechaPorta(dispositivo);

    if (auto* serial = qobject_cast<QSerialPort*>(dispositivo)) {
        if (p.Parametrizado) {
            DefineNomePortaSerial(serial, p.PortaComunicacao);
            AplicaConfiguracaoBalanca(serial, p);
        } else {
            CarregaConfiguracaoPorta(serial, diretorio, ArquivoConfiguracaoPorta());
        }
        // Both branches check the parameters' name here, even when the settings came from
        // PORT.INI.
        if (p.PortaComunicacao.isEmpty())
            return false;
        if (!PortaSerialExiste(p.PortaComunicacao)) {
            avisaPortaInexistente(p.PortaComunicacao);
            return false;
        }
        return abreSerial(serial);
    }

    if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        // A stored value of -25536 becomes port 40000.
        const quint16 porta = portaTcp(p.balancaIpPorta);
        try {
            socket->disconnectFromHost();
            socket->abort();
            socket->close();
            // This blocks the user-interface thread for 250 ms between the close and the new
            // connection.
            QThread::msleep(250);
            // The target is recorded before connecting, so the warnings can still name it after a
            // failed attempt has cleared the socket's peer.
            socket->setProperty(kHost, p.balancaIP);
            socket->setProperty(kPorta, porta);
            socket->connectToHost(p.balancaIP, porta);
            // Most failures surface later (AguardaConexaoBalanca); the ones Qt knows at
            // once are reported here like an error of the open itself.
            if (socket->state() == QAbstractSocket::UnconnectedState &&
                socket->error() != QAbstractSocket::UnknownSocketError)
                throw std::runtime_error(socket->errorString().toStdString());
        } catch (const std::exception& e) {
            session::warnOperator(QStringLiteral("Não foi possível abrir a porta de comunicação \"") + p.balancaIP +
                                      QLatin1Char(':') + QString::number(porta) + QLatin1Char('\r') +
                                      QString::fromStdString(e.what()),
                                  kAdvertencia);
        }
        // The TCP path never returns true, even when connectToHost started fine; the caller must
        // wait with AguardaConexaoBalanca.
        return false;
    }

    avisaDispositivoDesconhecido();
    return false;
}

bool AbrePortaLeitor(QObject* porta, PacoteDados* pacote, const TParametrizacaoPeriferico& p)
{
    const QString diretorio = DiretorioTemporario();
    FechaPorta(porta);

    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial) {
        avisaDispositivoDesconhecido();
        return false;
    }
    QString nomeLeitor = p.PortaComunicacaoLeitor;
    // When unparametrized, the reader's name is whatever PORT.INI stored, read back from the port
    // after loading.
    if (!p.Parametrizado) {
        CarregaConfiguracaoPorta(serial, diretorio, ArquivoConfiguracaoPorta());
        nomeLeitor = NomePortaSerial(serial);
    }
    // The existence check also briefly opens and closes the device.
    if (!PortaSerialExiste(nomeLeitor)) {
        avisaPortaInexistente(nomeLeitor);
        return false;
    }
    if (p.Parametrizado) {
        DefineNomePortaSerial(serial, p.PortaComunicacaoLeitor);
        AplicaConfiguracaoLeitor(serial, p);
    }
    // The framer gets the port and the reader's strings before the open. A null framer is skipped.
    if (pacote) {
        pacote->setPorta(serial);
        pacote->setStringInicio(p.StringInicioLeitor);
        pacote->setStringFim(p.StringFimLeitor);
    }
    return abreSerial(serial);
}

void ConfiguraPacoteBalanca(PacoteDados* pacote, const TParametrizacaoPeriferico& p)
{
    if (!pacote)
        return;
    const auto caracter = [](int codigo) {
        // Codes outside 1..0xFFFF give no string: code 2 gives "\x02", while 0 or 70000 gives
        // none.
        return codigo > 0 && codigo <= 0xFFFF ? QString(QChar(char16_t(codigo))) : QString();
    };
    pacote->setIncluiStrings(true);
    pacote->setStringInicio(caracter(p.CaracterInicio));
    pacote->setStringFim(caracter(p.CaracterFim));
}

void FechaPorta(QObject* dispositivo)
{
    if (auto* serial = qobject_cast<QSerialPort*>(dispositivo)) {
        if (!serial->isOpen())
            return;
        // Settings are saved only for an open port, because a closed one has already returned
        // above.
        GravaConfiguracaoPorta(serial, DiretorioTemporario(), ArquivoConfiguracaoPorta());
        serial->clear(QSerialPort::AllDirections);
        serial->close();
        return;
    }
    if (auto* socket = qobject_cast<QTcpSocket*>(dispositivo)) {
        // A socket still looking up its host or still connecting is also disconnected here.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            return;
        try {
            socket->disconnectFromHost();
            socket->close();
        } catch (const std::exception&) {
        }
    }
}

bool PortaSerialExiste(const QString& nomePorta)
{
    const QString caminho = CaminhoDispositivoSerial(nomePorta);
    if (caminho.isEmpty())
        return false;
    const QByteArray nativo = QFile::encodeName(caminho);
    struct stat st {};
    if (::stat(nativo.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // This also counts descriptors held by this process, so a port the station already has open is
    // reported as not existing.
    if (DispositivoOcupado(caminho))
        return false;
    // O_NONBLOCK keeps the open from waiting on the modem lines, and O_NOCTTY keeps the device
    // from becoming the controlling terminal. Success only shows that the device can be opened
    // now, and it is closed at once.
    const int fd = ::open(nativo.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString LePortaSerial(QSerialPort* porta, const QString& nomePorta)
{
    // The probe reads the port itself: a packet framer attached to it must not take
    // the data first.
    const QSignalBlocker silencio(porta);
    porta->close();
    DefineNomePortaSerial(porta, nomePorta);
    if (!porta->open(QIODevice::ReadWrite))
        return {};
    // The probe makes at most 31 waits of 4 ms, about 124 ms in all. It ends early if the port has
    // closed meanwhile.
    for (int i = 0; i < 31; ++i) {
        porta->waitForReadyRead(4);
        const QByteArray lido = porta->read(1024);
        if (!lido.isEmpty())
            return QString::fromLatin1(lido);
        if (!porta->isOpen())
            return {};
    }
    return {};
}

void DetectaPortaBalanca(const TParametrizacaoPeriferico& p, QSerialPort* porta)
{
    if (p.detectar_porta_serial != 1)
        return;
    // A scale that answers on the current name ends the search without a database write.
    if (!LePortaSerial(porta, NomePortaSerial(porta)).isEmpty())
        return;
    QString encontrada;
    // The search stops at the first COM name that yields text, and each probe leaves the port open
    // under the name it tried.
    for (int n = 1; n <= 20 && encontrada.isEmpty(); ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!LePortaSerial(porta, nome).isEmpty())
            encontrada = nome;
    }
    if (encontrada.isEmpty()) {
        session::Message m;
        m.text = QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada "
                                "na Estação de Trabalho!!");
        m.icon = session::MessageIcon::Warning;
        m.buttons = {session::AnswerOk};
        session::askOperator(m);
        return;
    }
    // The database is written only when the found name differs from the name in the parameters.
    if (encontrada != p.PortaComunicacao)
        SetarPortaSerialBalanca(p, encontrada);
}

void SetarPortaSerialBalanca(const TParametrizacaoPeriferico& p, const QString& nomePorta)
{
    // A blank or whitespace-only name is ignored.
    if (nomePorta.trimmed().isEmpty())
        return;
    db::Query q(QStringLiteral("data_base"));
    q.setSql(QStringList{
        QStringLiteral("BEGIN"),
        QStringLiteral("  orbis_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta);"),
        QStringLiteral("END;")});
    // The row id is bound as a floating-point number.
    q.setFloat(QStringLiteral("p_id_parametro_balanca_item"), p.id_parametro_balanca_item.toDouble());
    q.setText(QStringLiteral("p_porta"), nomePorta);
    q.execSQL();
}

bool SocketAtivo(const QTcpSocket* socket)
{
    if (!socket)
        return false;
    // A connection still being made counts, as it always has: a slow network is no
    // reason to warn, while a refused or failed one has left the socket unconnected.
    switch (socket->state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
    case QAbstractSocket::ConnectedState:
        return true;
    default:
        return false;
    }
}

bool AguardaConexaoBalanca(QTcpSocket* socket)
{
    // There are two 300 ms pauses, each followed by processEvents, so the socket can take in
    // results such as a refused connection before its state is read.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    QThread::msleep(300);
    QCoreApplication::processEvents();
    if (SocketAtivo(socket))
        return true;
    // The warning shows host:port where a serial port name would otherwise go.
    avisaPortaInexistente(destinoSocket(socket));
    return false;
}

QString SomenteNumeros(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    // Only ASCII digits pass: "12.3a4" gives "1234".
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

} // namespace etq::devices
