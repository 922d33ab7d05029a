#pragma once
// The simulated scale: streams frames (or answers a read command) over a TCP server
// on a local address or over a pseudo-terminal, and/or keeps a weight file written,
// while its weight follows the script it is given. In reader mode it is a serial barcode
// reader instead: it sends the codes of its script, framed.
#include "QuadrosSimulador.h"
#include "RoteiroPeso.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace etq::scalesim {

struct Opcoes {
    Protocolo protocolo = Protocolo::Generico;
    LayoutGenerico generico;
    bool tcp = false;
    QHostAddress endereco = QHostAddress::LocalHost;
    quint16 porta = 0;
    bool pty = false;
    QString arquivoPeso;
    std::optional<int> comando;     // command-driven: answer one frame per byte of this code
    int intervaloMs = 100;
    QStringList roteiro;            // commands from the command line
    bool lerEntrada = false;        // then commands typed on standard input
    std::optional<int> segundos;    // stop after this long
    // Barcode-reader mode: no weight frames; the command "code TEXT" sends TEXT between
    // these strings, as a serial reader sends what it scanned.
    bool leitor = false;
    QByteArray inicioLeitor;
    QByteArray fimLeitor = "\r";
};

class Simulador : public QObject {
    Q_OBJECT
public:
    explicit Simulador(const Opcoes& opcoes, QObject* parent = nullptr);
    ~Simulador() override;

    // Checks the script, opens the transports and prints where they are; false (message
    // on stderr) when a script command is wrong or a transport or the weight file cannot
    // be opened.
    bool inicia();

signals:
    void terminou(int codigo);

private:
    void tique();
    void enviaATodos(const QByteArray& dados);
    void escreveArquivoPeso(double peso);
    void respondeComandos(const QByteArray& recebido, QTcpSocket* cliente);
    void lePty();
    void leEntrada();
    void executa();
    void talvezTermine();
    void termina(int codigo);
    // A command failed: the run goes on, and ends with a failing exit code.
    void falhaComando(const QString& erro);

    Opcoes op_;
    RoteiroPeso roteiro_;
    QTimer tique_;
    QTimer leituraPty_;
    QTcpServer* servidor_ = nullptr;
    QList<QPointer<QTcpSocket>> clientes_;
    int mestrePty_ = -1;
    QSocketNotifier* entrada_ = nullptr;
    QByteArray entradaPendente_;
    bool fimEntrada_ = false;
    QStringList fila_;
    bool dormindo_ = false;
    bool terminado_ = false;
    bool falhou_ = false;
};

} // namespace etq::scalesim
