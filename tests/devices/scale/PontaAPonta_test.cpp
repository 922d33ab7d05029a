// scale-sim as the station's scale: over TCP, over a pseudo-terminal behind a COM name,
// command-driven, and writing the weight file. The weight is scripted through the
// simulator's standard input and the test waits for the reading to follow.
#include "EstacaoTeste.h"

#include "devices/ConfiguracaoInstalacao.h"
#include "devices/PacoteDados.h"
#include "devices/PortaSerial.h"
#include "devices/Rotinas.h"

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace etq::testes;
using etq::devices::LeituraBalanca;
using etq::scalesim::Protocolo;

namespace {

// Resolves the scale-sim binary. A non-empty ETQ_BUILD_DIR wins and points at its bin folder.
// Otherwise the path is taken relative to the test executable's folder, as a sibling bin
// directory.
QString caminhoSimulador()
{
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so both
    // fall back to the executable-relative path.
    const QByteArray build = qgetenv("ETQ_BUILD_DIR");
    if (!build.isEmpty())
        return QString::fromLocal8Bit(build) + QStringLiteral("/bin/scale-sim");
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/scale-sim");
}

// Containers without /dev/ptmx (or without devpts) cannot run the serial cases.
bool ptyDisponivel()
{
    // Only probes whether a pseudo-terminal master can be allocated. The descriptor is closed at
    // once and nothing else is kept.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The simulator as a child process; its first line says where it listens.
class Simulador {
public:
    // Every run gets a 20 ms interval and a 120 s limit appended. If the process does not start
    // within 10 s, or exits before printing its first line, endereco_ stays empty, and the
    // callers' startsWith or equality assertions then fail with the empty text.
    explicit Simulador(QStringList args)
    {
        aplicacao();
        args << QStringLiteral("--interval") << QStringLiteral("20") << QStringLiteral("--seconds") << QStringLiteral("120");
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(caminhoSimulador(), args);
        if (!processo_.waitForStarted(10000))
            return;
        // Stops waiting as soon as a whole line is ready or the child has ended, whichever comes
        // first.
        esperaAte([&] { return processo_.canReadLine() || processo_.state() == QProcess::NotRunning; });
        if (processo_.canReadLine())
            endereco_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    // Closing standard input ends the scripted session. The child gets 10 s to exit on its own and
    // is killed otherwise. The last wait keeps QProcess from being destroyed while the child still
    // runs.
    ~Simulador()
    {
        processo_.closeWriteChannel();
        if (!processo_.waitForFinished(10000))
            processo_.kill();
        processo_.waitForFinished(5000);
    }
    // "tcp 127.0.0.1:PORT", "pty /dev/pts/N", "weight-file PATH"
    QString endereco() const { return endereco_; }
    quint16 porta() const { return quint16(endereco_.section(QLatin1Char(':'), -1).toUInt()); }
    // Everything after the first blank: "pty /dev/pts/4" gives "/dev/pts/4". A path with blanks
    // stays whole because the section runs to the end.
    QString caminho() const { return endereco_.section(QLatin1Char(' '), 1); }
    // Raw script text for the simulator's standard input. Each command must end with a newline, as
    // the callers' strings do.
    void comanda(const char* linhas) { processo_.write(linhas); }
    // Closes the input so the script ends. Returns the exit code, or -1 if the child is still
    // running after 10 s.
    int terminaComEntrada()
    {
        processo_.closeWriteChannel();
        processo_.waitForFinished(10000);
        return processo_.state() == QProcess::NotRunning ? processo_.exitCode() : -1;
    }

private:
    QProcess processo_;
    QString endereco_;
};

// A COM name for the simulator's pseudo-terminal, through the installation's port map.
class MapaPortas {
public:
    // Writes an ini with a [Portas] section mapping COM3 to the pseudo-terminal path, then makes
    // it the installation configuration. The temporary folder, and so the file, lives only as long
    // as this object. The destructor resets the configuration to an empty name.
    explicit MapaPortas(const QString& caminhoPty)
    {
        const QString ini = dir_.filePath(QStringLiteral("etiquetas.ini"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write("[Portas]\nCOM3=" + caminhoPty.toLocal8Bit() + "\n");
        f.close();
        etq::devices::DefineArquivoConfiguracaoInstalacao(ini);
    }
    ~MapaPortas() { etq::devices::DefineArquivoConfiguracaoInstalacao(QString()); }

private:
    QTemporaryDir dir_;
};

struct Caso {
    const char* nome;
    Protocolo protocolo;
    bool tcp;
    const char* arma;    // script that arms a new weighing
    const char* bruto;   // gross shown at 8.5 kg
};

// One full weighing with a 0.5 tare. It arms the station, sends 8.5 moving and expects the light
// off, then makes it stable. It expects the light on, the case's gross text, and 8.0 to record
// (8.5 - 0.5).
void pesaAteConfirmar(EstacaoTeste& e, Simulador& sim, const Caso& c)
{
    e.ctx.vTara = 0.5;
    sim.comanda(c.arma);
    // Nova_Pesagem set means the station saw the arming reading.
    ASSERT_TRUE(esperaAte([&] { return e.leitura.Nova_Pesagem; })) << c.nome << ": never armed";

    // Puts 8.5 on the scale while it is still moving.
    sim.comanda("w 8.5\nmoving\n");
    // The libratek layout has no moving reading: nothing shows until the load settles.
    if (c.protocolo != Protocolo::Libratek) {
        // Waits until the gross label shows a non-zero, non-negative load. "000." covers the lider
        // layout with three integer digits.
        ASSERT_TRUE(esperaAte([&] {
            const QString b = e.leitura.lblPesoBruto();
            return !b.isEmpty() && !b.startsWith(QLatin1String("0.")) && !b.startsWith(QLatin1String("000."))
                   && !b.startsWith(QLatin1String("-"));
        })) << c.nome << ": the load never showed";
        EXPECT_TRUE(e.apagada()) << c.nome;
    }

    sim.comanda("stable\n");
    ASSERT_TRUE(esperaAte([&] { return e.luz(); })) << c.nome << ": never confirmable, shows " << e.leitura.lblPesoBruto().toStdString();
    EXPECT_EQ(e.leitura.lblPesoBruto(), QString::fromLatin1(c.bruto)) << c.nome;
    EXPECT_DOUBLE_EQ(e.leitura.Peso_Gravar, 8.0) << c.nome;
    // A timer tick after readings have arrived must leave the scale status true.
    e.leitura.Timer1Timer();
    EXPECT_TRUE(e.leitura.StatusBalanca()) << c.nome;
    // Closing input must end the simulator cleanly, with exit code 0.
    EXPECT_EQ(sim.terminaComEntrada(), 0) << c.nome;
}

// The generic cases arm with a moving zero (0 is below the station's 0.5 limit); the others use
// the simulator's zero command. Lider shows three integer digits, hence "008.500".
const Caso kCasos[] = {
    {"generic over TCP", Protocolo::Generico, true, "w 0\nmoving\n", "8.500"},
    {"toledo over TCP", Protocolo::Toledo, true, "zero\n", "8.500"},
    {"digitron over TCP", Protocolo::Digitron, true, "zero\n", "8.500"},
    {"generic over a pseudo-terminal", Protocolo::Generico, false, "w 0\nmoving\n", "8.500"},
    {"toledo over a pseudo-terminal", Protocolo::Toledo, false, "zero\n", "8.500"},
    {"lider over a pseudo-terminal", Protocolo::Lider, false, "zero\n", "008.500"},
    {"libratek over a pseudo-terminal", Protocolo::Libratek, false, "zero\n", "8.500"},
    {"digitron over a pseudo-terminal", Protocolo::Digitron, false, "zero\n", "8.500"},
};

TEST(BalancaPontaAPonta, TcpScaleSettlesAndLightsTheConfirm)
{
    for (const Caso& c : kCasos) {
        if (!c.tcp)
            continue;
        // Port 0 lets the system choose; the simulator reports the chosen port in its first line.
        Simulador sim({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--protocol"),
                       etq::scalesim::nomeDoProtocolo(c.protocolo)});
        ASSERT_TRUE(sim.endereco().startsWith(QLatin1String("tcp 127.0.0.1:"))) << sim.endereco().toStdString();
        EstacaoTeste e(c.protocolo, true);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sim.porta());
        ASSERT_TRUE(esperaAte([&] { return socket.state() == QAbstractSocket::ConnectedState; })) << c.nome;
        e.leitura.anexaSocket(&socket);
        pesaAteConfirmar(e, sim, c);
    }
}

TEST(BalancaPontaAPonta, SerialScaleOnAPseudoTerminalSettlesAndLightsTheConfirm)
{
    if (!ptyDisponivel())
        GTEST_SKIP() << "this machine hands out no pseudo-terminals (posix_openpt failed)";
    // Records operator messages for the whole test. An empty record at the end means no port
    // failed to open.
    CanalGravado canal;    // a port that fails to open is a warning to the operator
    for (const Caso& c : kCasos) {
        if (c.tcp)
            continue;
        Simulador sim({QStringLiteral("--pty"), QStringLiteral("--protocol"), etq::scalesim::nomeDoProtocolo(c.protocolo)});
        ASSERT_TRUE(sim.endereco().startsWith(QLatin1String("pty /dev/"))) << sim.endereco().toStdString();
        // The station opens COM3, which the map resolves to this simulator's pseudo-terminal.
        MapaPortas mapa(sim.caminho());

        EstacaoTeste e(c.protocolo);
        e.leitura.parametroPeriferico.PortaComunicacao = QStringLiteral("COM3");
        etq::devices::PortaSerial porta;
        ASSERT_TRUE(etq::devices::AbrePortaBalanca(&porta, e.leitura.parametroPeriferico)) << c.nome;
        // Frames packets between STX and ETX and keeps the delimiters in each packet.
        etq::devices::PacoteDados framer;
        framer.setPorta(&porta);
        framer.setStringInicio(QStringLiteral("\x02"));
        framer.setStringFim(QStringLiteral("\x03"));
        framer.setIncluiStrings(true);
        e.leitura.anexaPacoteDados(&framer);

        pesaAteConfirmar(e, sim, c);
        // Closed before the loop moves on to the next simulator and its new mapping.
        etq::devices::FechaPorta(&porta);
    }
    EXPECT_TRUE(canal.mensagens.isEmpty());
}

// The simulator answers only when it receives the command byte 5. The flag and command are set
// after the station was built, so ConfiguraObjetoBalanca runs again to hand them to the scale
// object.
TEST(BalancaPontaAPonta, CommandDrivenScaleAnswersTheReadCommand)
{
    if (!ptyDisponivel())
        GTEST_SKIP() << "this machine hands out no pseudo-terminals (posix_openpt failed)";
    CanalGravado canal;
    Simulador sim({QStringLiteral("--pty"), QStringLiteral("--protocol"), QStringLiteral("generic"),
                   QStringLiteral("--command"), QStringLiteral("5")});
    MapaPortas mapa(sim.caminho());
    EstacaoTeste e(Protocolo::Generico);
    auto& p = e.leitura.parametroPeriferico;
    p.PortaComunicacao = QStringLiteral("COM3");
    p.protocoloBalancaPrix = 1;
    p.ComandoLeituraPrix = 5;
    e.leitura.ConfiguraObjetoBalanca();
    etq::devices::PortaSerial porta;
    ASSERT_TRUE(etq::devices::AbrePortaBalanca(&porta, p));
    etq::devices::PacoteDados framer;
    framer.setPorta(&porta);
    framer.setStringInicio(QStringLiteral("\x02"));
    framer.setStringFim(QStringLiteral("\x03"));
    framer.setIncluiStrings(true);
    e.leitura.anexaPacoteDados(&framer);

    sim.comanda("w 3.2\nmoving\n");
    // Unasked, the scale says nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.sinais.confirmacoes.isEmpty());

    // What the confirm button does on a command-driven scale: arm, send the command.
    for (int pedido = 1; pedido <= 2; ++pedido) {
        e.leitura.Nova_Pesagem = true;
        porta.write(QByteArray(1, char(p.ComandoLeituraPrix)));
        ASSERT_TRUE(esperaAte([&] { return e.sinais.confirmacoes.size() == pedido; })) << pedido;
        EXPECT_EQ(e.sinais.confirmacoes.last(), LeituraBalanca::OrigemConfirmacao::PacoteBalanca);
        EXPECT_TRUE(e.luz()) << "a moving weight is confirmable on a command-driven scale";
    }
    EXPECT_FALSE(e.leitura.lblPesoBruto().isEmpty());
    EXPECT_EQ(sim.terminaComEntrada(), 0);
    etq::devices::FechaPorta(&porta);
}

TEST(BalancaPontaAPonta, WeightFileWrittenBySimulator)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("peso.txt"));
    Simulador sim({QStringLiteral("--weight-file"), arquivo, QStringLiteral("--protocol"), QStringLiteral("toledo")});
    ASSERT_EQ(sim.endereco(), QStringLiteral("weight-file ") + arquivo);

    EstacaoTeste e(Protocolo::Toledo);
    e.ctx.vArquivoBalanca = arquivo;
    // Gross 12.34 minus the shown tare 0.34 gives the net 12.000. setB_Liga switches on the
    // polling of the weight file.
    e.ctx.vTaraExibida = 0.34;
    e.leitura.setB_Liga(true);
    // The pause gives the polling time to see the zero before the load arrives.
    sim.comanda("zero\nsleep 1500\nw 12.34\nstable\n");
    ASSERT_TRUE(esperaAte([&] { return e.luz(); }));
    EXPECT_EQ(e.leitura.lblPesoBruto(), "12.340");
    EXPECT_EQ(e.leitura.lblPesoLiq(), "12.000");
    e.leitura.setB_Liga(false);
    EXPECT_EQ(sim.terminaComEntrada(), 0);
}

} // namespace

// Each simulator failure must end with exit code 1: a weight file in a folder that cannot exist, a
// NaN weight, a rejected script line, or an infinite weight given on standard input even when
// later lines are valid. The last case is the control and exits 0.
TEST(BalancaPontaAPonta, SimulatorFailuresEndWithAFailingExitCode)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("peso.txt"));
    struct Caso {
        QStringList args;
        QByteArray entrada;
        int esperado;
    } casos[] = {
        {{QStringLiteral("--weight-file"), QStringLiteral("/proc/nao-existe/peso.txt"), QStringLiteral("--script"),
          QStringLiteral("w 1")}, {}, 1},
        {{QStringLiteral("--weight-file"), arquivo, QStringLiteral("--script"), QStringLiteral("w nan")}, {}, 1},
        {{QStringLiteral("--weight-file"), arquivo, QStringLiteral("--script"), QStringLiteral("w 1;pesa 3")}, {}, 1},
        {{QStringLiteral("--weight-file"), arquivo, QStringLiteral("--stdin")}, "w inf\nw 2\nquit\n", 1},
        {{QStringLiteral("--weight-file"), arquivo, QStringLiteral("--stdin")}, "w 2\nstable\nquit\n", 0},
    };
    for (const Caso& caso : casos) {
        // Labels every failure below with the arguments and the input of its case.
        SCOPED_TRACE(caso.args.join(QLatin1Char(' ')).toStdString() + " / " + caso.entrada.toStdString());
        QProcess p;
        // The 30 s limit bounds each run well inside the 60 s wait.
        p.start(caminhoSimulador(), caso.args + QStringList{QStringLiteral("--seconds"), QStringLiteral("30")});
        ASSERT_TRUE(p.waitForStarted(10000));
        // The input is written in full and then closed, so --stdin reaches end of input.
        p.write(caso.entrada);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), caso.esperado) << p.readAllStandardError().toStdString();
    }
}
