/*
 * Runs the simulated scale. A queue of script lines, first the configured commands and then any
 * lines read from standard input, is consumed by executa(), which changes the RoteiroPeso state,
 * sends reader codes, sleeps or quits. Separately, each tick of tique_ takes the next reading from
 * that state. It pushes a frame to every TCP client and to the pseudo-terminal, unless frames are
 * sent only in reply to a command byte, and rewrites the weight file when there is one. termina()
 * stops the timers, flushes the clients and emits terminou, acting only on its first call.
 */
#include "Simulador.h"

#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace etq::scalesim {

namespace {

void imprime(const QString& linha)
{
    std::fprintf(stdout, "%s\n", linha.toLocal8Bit().constData());
    std::fflush(stdout);
}

void avisa(const QString& linha)
{
    std::fprintf(stderr, "scale-sim: %s\n", linha.toLocal8Bit().constData());
}

} // namespace

Simulador::Simulador(const Opcoes& opcoes, QObject* parent) : QObject(parent), op_(opcoes)
{
    fila_ = op_.roteiro;
    // A zero or negative interval becomes 1 ms.
    tique_.setInterval(qMax(1, op_.intervaloMs));
    connect(&tique_, &QTimer::timeout, this, &Simulador::tique);
    // The pseudo-terminal is polled every 10 ms rather than watched; the polling starts only in
    // command mode.
    leituraPty_.setInterval(10);
    connect(&leituraPty_, &QTimer::timeout, this, &Simulador::lePty);
}

Simulador::~Simulador()
{
    if (mestrePty_ >= 0)
        ::close(mestrePty_);
}

bool Simulador::inicia()
{
    // A wrong script command is found before anything starts.
    {
        // A throwaway RoteiroPeso is used so that checking the script leaves the real state
        // untouched. sleep is checked by hand, because aplica() does not know it.
        RoteiroPeso ensaio;
        for (const QString& comando : std::as_const(op_.roteiro)) {
            const QString c = comando.trimmed();
            const QString verbo = c.section(QLatin1Char(' '), 0, 0).toLower();
            if (c.isEmpty() || c.startsWith(QLatin1Char('#')) || verbo == QLatin1String("quit"))
                continue;
            QString erro;
            if (verbo == QLatin1String("sleep")) {
                bool ok = false;
                // "sleep" with no number fails toInt and is rejected here.
                if (c.section(QLatin1Char(' '), 1, 1).toInt(&ok) < 0 || !ok) {
                    avisa(QStringLiteral("bad sleep: ") + c);
                    return false;
                }
            } else if (!ensaio.aplica(c, &erro)) {
                avisa(erro);
                return false;
            }
        }
    }
    if (!op_.arquivoPeso.isEmpty()) {
        QSaveFile arquivo(op_.arquivoPeso);
        if (!arquivo.open(QIODevice::WriteOnly)) {
            avisa(QStringLiteral("cannot write the weight file %1: %2").arg(op_.arquivoPeso, arquivo.errorString()));
            return false;
        }
        // The file holds a zero reading from the start, before the first tick.
        arquivo.write(linhaArquivoPeso(op_.protocolo, 0));
        if (!arquivo.commit()) {
            avisa(QStringLiteral("cannot write the weight file %1: %2").arg(op_.arquivoPeso, arquivo.errorString()));
            return false;
        }
    }
    if (op_.tcp) {
        servidor_ = new QTcpServer(this);
        if (!servidor_->listen(op_.endereco, op_.porta)) {
            avisa(QStringLiteral("cannot listen on %1:%2: %3")
                      .arg(op_.endereco.toString()).arg(op_.porta).arg(servidor_->errorString()));
            return false;
        }
        connect(servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* c = servidor_->nextPendingConnection()) {
                clientes_.append(c);
                // The socket deletes itself on disconnect; clientes_ holds QPointers, which become
                // null so that enviaATodos() can drop them.
                connect(c, &QTcpSocket::disconnected, c, &QObject::deleteLater);
                // Incoming bytes are passed on, and respondeComandos() ignores them unless command
                // mode is on.
                connect(c, &QTcpSocket::readyRead, this, [this, c] { respondeComandos(c->readAll(), c); });
            }
        });
        imprime(QStringLiteral("tcp %1:%2").arg(servidor_->serverAddress().toString()).arg(servidor_->serverPort()));
    }

    if (op_.pty) {
        // Non-blocking, so the reads in lePty() and the writes of frames never stall the event
        // loop.
        mestrePty_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (mestrePty_ < 0 || ::grantpt(mestrePty_) != 0 || ::unlockpt(mestrePty_) != 0) {
            avisa(QStringLiteral("cannot open a pseudo-terminal"));
            return false;
        }
        const char* nome = ::ptsname(mestrePty_);
        if (!nome) {
            avisa(QStringLiteral("pseudo-terminal without a name"));
            return false;
        }
        const QString caminho = QString::fromLocal8Bit(nome);
        // Raw line from the start, so nothing is echoed or translated before the
        // station opens its end; then let go of it: the station opens ports exclusively.
        const int escravo = ::open(nome, O_RDWR | O_NOCTTY);
        // If the other end cannot be opened, the line keeps its default settings.
        if (escravo >= 0) {
            termios t{};
            if (::tcgetattr(escravo, &t) == 0) {
                ::cfmakeraw(&t);
                ::tcsetattr(escravo, TCSANOW, &t);
            }
            ::close(escravo);
        }
        if (op_.comando)
            leituraPty_.start();
        imprime(QStringLiteral("pty %1").arg(caminho));
    }

    if (!op_.arquivoPeso.isEmpty())
        imprime(QStringLiteral("weight-file %1").arg(op_.arquivoPeso));

    if (op_.lerEntrada) {
        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        entrada_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(entrada_, &QSocketNotifier::activated, this, &Simulador::leEntrada);
    }
    if (op_.segundos)
        QTimer::singleShot(qMax(0, *op_.segundos) * 1000, this, [this] { termina(0); });

    tique_.start();
    // The script starts from the event loop, after inicia() has returned true.
    QTimer::singleShot(0, this, &Simulador::executa);
    return true;
}

void Simulador::tique()
{
    // In reader mode the ticks produce nothing.
    if (op_.leitor)
        return;
    const bool comandado = op_.comando.has_value();
    // In command mode a tick only refreshes the weight file, and with no file it does nothing.
    if (comandado && op_.arquivoPeso.isEmpty())
        return;
    // One reading per tick, so the frame and the file show the same weight.
    const double peso = roteiro_.proximoPeso();
    const bool estavel = roteiro_.estavel();
    if (!comandado)
        enviaATodos(quadro(op_.protocolo, peso, estavel, op_.generico));
    if (!op_.arquivoPeso.isEmpty())
        escreveArquivoPeso(peso);
}

void Simulador::enviaATodos(const QByteArray& dados)
{
    for (const QPointer<QTcpSocket>& c : std::as_const(clientes_))
        if (c && c->state() == QAbstractSocket::ConnectedState)
            c->write(dados);
    // Sockets deleted after their disconnect are removed here.
    clientes_.removeIf([](const QPointer<QTcpSocket>& c) { return c.isNull(); });
    if (mestrePty_ >= 0) {
        // Nobody reading: the line's buffer fills up and further frames are dropped,
        // as a scale's frames are lost on an unread line.
        [[maybe_unused]] const ssize_t n = ::write(mestrePty_, dados.constData(), size_t(dados.size()));
    }
}

void Simulador::escreveArquivoPeso(double peso)
{
    // Written whole and renamed into place, so that the station never reads half a line.
    QSaveFile arquivo(op_.arquivoPeso);
    bool escrito = arquivo.open(QIODevice::WriteOnly);
    if (escrito) {
        arquivo.write(linhaArquivoPeso(op_.protocolo, peso));
        escrito = arquivo.commit();
    }
    if (!escrito) {
        // Without its file the station reads a stale weight: the simulator stops.
        avisa(QStringLiteral("cannot write the weight file %1: %2").arg(op_.arquivoPeso, arquivo.errorString()));
        termina(1);
    }
}

void Simulador::respondeComandos(const QByteArray& recebido, QTcpSocket* cliente)
{
    if (!op_.comando)
        return;
    for (char c : recebido) {
        // Each matching byte gets its own frame: with command byte 'P', receiving "PP" sends two
        // frames and advances the moving cycle twice. A null client means the request came over
        // the pseudo-terminal.
        if (static_cast<unsigned char>(c) != *op_.comando)
            continue;
        const double peso = roteiro_.proximoPeso();
        const QByteArray q = quadro(op_.protocolo, peso, roteiro_.estavel(), op_.generico);
        if (cliente)
            cliente->write(q);
        else if (mestrePty_ >= 0)
            [[maybe_unused]] const ssize_t n = ::write(mestrePty_, q.constData(), size_t(q.size()));
    }
}

void Simulador::lePty()
{
    char buffer[256];
    // EIO while the station has the line closed, EAGAIN while it is quiet.
    const ssize_t n = ::read(mestrePty_, buffer, sizeof buffer);
    // At most 256 bytes are taken per 10 ms poll; the rest wait for the next one.
    if (n > 0)
        respondeComandos(QByteArray(buffer, int(n)), nullptr);
}

void Simulador::leEntrada()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            // Partial lines stay in entradaPendente_ until their newline arrives.
            entradaPendente_.append(buffer, int(n));
            continue;
        }
        // n == 0 means end of input and falls through, as does any other error.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        // End of input (or an error reading it): the rest of the queue still runs.
        fimEntrada_ = true;
        entrada_->setEnabled(false);
        // A last line without a newline is completed, so it still reaches the queue.
        if (!entradaPendente_.isEmpty())
            entradaPendente_.append('\n');
        break;
    }
    qsizetype fimLinha;
    while ((fimLinha = entradaPendente_.indexOf('\n')) >= 0) {
        fila_.append(QString::fromLocal8Bit(entradaPendente_.left(fimLinha)));
        entradaPendente_.remove(0, fimLinha + 1);
    }
    // While a sleep is pending, new lines only join the queue; the sleep's timer resumes
    // executa().
    if (!dormindo_)
        executa();
}

void Simulador::executa()
{
    // Lines that follow a quit, or arrive after termination, never run.
    if (terminado_)
        return;
    while (!fila_.isEmpty()) {
        const QString comando = fila_.takeFirst().trimmed();
        if (comando.isEmpty() || comando.startsWith(QLatin1Char('#')))
            continue;
        const QString verbo = comando.section(QLatin1Char(' '), 0, 0).toLower();
        if (verbo == QLatin1String("quit")) {
            termina(0);
            return;
        }
        if (verbo == QLatin1String("sleep")) {
            bool ok = false;
            const int ms = comando.section(QLatin1Char(' '), 1, 1).toInt(&ok);
            if (!ok || ms < 0) {
                // A bad sleep marks the run as failed and the next line runs at once.
                falhaComando(QStringLiteral("bad sleep: ") + comando);
                continue;
            }
            dormindo_ = true;
            QTimer::singleShot(ms, this, [this] {
                dormindo_ = false;
                executa();
            });
            return;
        }
        if (verbo == QLatin1String("code")) {
            const QString codigo = comando.section(QLatin1Char(' '), 1);
            // The code's text is framed with the reader's start and end bytes and sent to every
            // output.
            enviaATodos(op_.inicioLeitor + codigo.toLatin1() + op_.fimLeitor);
            continue;
        }
        QString erro;
        if (!roteiro_.aplica(comando, &erro))
            falhaComando(erro);
    }
    // Reached only once the queue is empty.
    talvezTermine();
}

void Simulador::talvezTermine()
{
    // When reading standard input, the simulator ends only after end of input has been seen and
    // the queue has drained.
    if (op_.lerEntrada) {
        if (fimEntrada_)
            termina(0);
        return;
    }
    // A script alone runs to its end, or for --seconds when given.
    if (!op_.segundos)
        termina(0);
}

void Simulador::falhaComando(const QString& erro)
{
    avisa(erro);
    falhou_ = true;
}

void Simulador::termina(int codigo)
{
    if (terminado_)
        return;
    terminado_ = true;
    // An exit code of 0 becomes 1 when any command failed; a nonzero code given by the caller is
    // kept.
    if (codigo == 0 && falhou_)
        codigo = 1;
    tique_.stop();
    leituraPty_.stop();
    // Flushed so that frames still queued reach the clients before the exit.
    for (const QPointer<QTcpSocket>& c : std::as_const(clientes_))
        if (c)
            c->flush();
    emit terminou(codigo);
}

} // namespace etq::scalesim
