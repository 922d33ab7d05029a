// Scale and reader ports on real pseudo-terminals standing behind COM names.
#include "PseudoTerminal.h"

#include "devices/ConfiguracaoSerial.h"
#include "devices/PacoteDados.h"
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/PortaSerial.h"
#include "devices/Rotinas.h"
#include "support/ScriptedOperator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace etq::devices;
using etq::test::ConfiguracaoTeste;
using etq::test::PseudoTerminal;
using etq::test::ScriptedOperator;

namespace {

// The caption every port warning in these tests is expected to carry; it is compared verbatim
// against what ScriptedOperator recorded.
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// Builds the exact warning text expected for a configured port that cannot be opened. The name
// goes in unchanged, so "../../etc/passwd" appears literally in its message.
QString avisoPortaInexistente(const QString& porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"") + porta +
           QStringLiteral("\" não existe ou está indisponível.");
}

// Each test gets its own temporary directory (so PORT.INI is its own) and an
// installation file mapping COM3 to a fresh pseudo-terminal.
class PortaSerialTest : public ::testing::Test {
protected:
    // TMPDIR is pointed at this test's temporary directory before any code under test reads it, so
    // DiretorioTemporario and PORT.INI land inside tmp_. COM4 maps to a path that is never
    // created, giving a name that is configured but absent.
    void SetUp() override
    {
        etq::test::ensureApplication();
        ASSERT_TRUE(tmp_.isValid());
        // Saved so TearDown can put it back for the next test.
        tmpAnterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp_.path().toLocal8Bit());
        // The pseudo-terminal must have opened, because its slave path is what COM3 is mapped to
        // below.
        ASSERT_TRUE(linha_.ok());
        config_.define({{QStringLiteral("COM3"), linha_.slave()},
                        {QStringLiteral("COM4"), tmp_.filePath(QStringLiteral("nao-existe"))}});
    }
    void TearDown() override { qputenv("TMPDIR", tmpAnterior_); }

    // Baseline scale parameters on COM3 (9600 baud, 8 data bits, 1 stop bit, no parity, no flow
    // control); each test changes only the fields it is about.
    TParametrizacaoPeriferico balancaCom3() const
    {
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacao = QStringLiteral("COM3");
        p.BitsSegundos = 9600;
        p.BitsDados = 8;
        p.BitsParada = 1;
        p.Paridade = ppNenhum;
        p.ControleFluxo = cfNenhum;
        return p;
    }

    QTemporaryDir tmp_;
    QByteArray tmpAnterior_;
    PseudoTerminal linha_;
    ConfiguracaoTeste config_;
    ScriptedOperator operador_;
};

// One parameter row. The first five fields are fed into the scale parameters; the last four are
// what the pseudo-terminal's termios must show afterwards.
struct CasoSerial {
    std::int32_t baud;
    std::int32_t dados;
    double parada;
    TParidadePeriferico paridade;
    TControleFluxo fluxo;
    speed_t velocidade;
    bool duasParadas;
    bool rtscts;
    bool xonxoff;
};

class AberturaBalancaTest : public PortaSerialTest, public ::testing::WithParamInterface<CasoSerial> {};

// Each row opens COM3 and checks two things: the values the PortaSerial holds and the flags the
// line itself ended up with.
TEST_P(AberturaBalancaTest, AbreALinhaComAsConfiguracoesDaBalanca)
{
    const CasoSerial c = GetParam();
    TParametrizacaoPeriferico p = balancaCom3();
    p.BitsSegundos = c.baud;
    p.BitsDados = c.dados;
    p.BitsParada = c.parada;
    p.Paridade = c.paridade;
    p.ControleFluxo = c.fluxo;

    PortaSerial porta;
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM3"));
    // A successful open shows nothing to the operator.
    EXPECT_TRUE(operador_.messages().isEmpty());

    // What the port was told...
    EXPECT_EQ(int(porta.dataBits()), c.dados);
    // Parity and stop bits are compared through the same mapping functions the port code exposes,
    // because the parameter enums and the port enums differ.
    EXPECT_EQ(porta.parity(), ParidadeSerial(c.paridade));
    EXPECT_EQ(porta.stopBits(), BitsParadaSerial(c.parada));
    EXPECT_EQ(porta.baudRate(), c.baud);
    // ...and what the line carries. A pseudo-terminal keeps speed, stop bits and flow
    // control, but always reports eight data bits and no parity, so those two are only
    // checked on the port above.
    const termios t = linha_.linha();
    // cfgetospeed reads the output speed from termios as a B constant, which is why each row
    // carries both the number and its B value.
    EXPECT_EQ(cfgetospeed(&t), c.velocidade);
    EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.duasParadas);
    EXPECT_EQ(bool(t.c_cflag & CRTSCTS), c.rtscts);
    EXPECT_EQ(bool(t.c_iflag & IXON), c.xonxoff);
    FechaPorta(&porta);
}

// Hardware flow control shows as CRTSCTS and software flow control as IXON. Each flow mode and
// each parity value appears in at least one row.
INSTANTIATE_TEST_SUITE_P(
    Configuracoes, AberturaBalancaTest,
    ::testing::Values(CasoSerial{9600, 8, 1, ppNenhum, cfNenhum, B9600, false, false, false},
                      CasoSerial{4800, 7, 2, ppPar, cfHardware, B4800, true, true, false},
                      // Stop bits 0 (a column never filled) open with two stop bits.
                      CasoSerial{19200, 8, 0, ppImpar, cfSoftware, B19200, true, false, true},
                      CasoSerial{1200, 5, 1, ppMarca, cfNenhum, B1200, false, false, false},
                      CasoSerial{115200, 6, 1, ppEspaco, cfNenhum, B115200, false, false, false},
                      // 1.5 stop bits has no termios flag; the port was asked for it.
                      CasoSerial{2400, 8, 1.5, ppNenhum, cfNenhum, B2400, false, false, false}));

// Values not in the accepted tables are skipped rather than applied. Here 1000 baud and 9 data
// bits leave the 4800 baud and Data7 set before the call, and the line really runs at 4800.
TEST_F(PortaSerialTest, ValorForaDaTabelaMantemAConfiguracaoAnteriorDaPorta)
{
    PortaSerial porta;
    porta.setBaudRate(4800);
    porta.setDataBits(QSerialPort::Data7);
    TParametrizacaoPeriferico p = balancaCom3();
    p.BitsSegundos = 1000;
    p.BitsDados = 9;
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));
    EXPECT_EQ(porta.baudRate(), 4800);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    termios t = linha_.linha();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B4800));
    FechaPorta(&porta);

    // The reader accepts only 2400 to 38400: 115200 leaves the port's rate alone.
    TParametrizacaoPeriferico leitor;
    leitor.Parametrizado = true;
    leitor.PortaComunicacaoLeitor = QStringLiteral("COM3");
    leitor.BitsSegundosLeitor = 115200;
    leitor.BitsDadosLeitor = 8;
    leitor.BitsParadaLeitor = 1;
    PortaSerial portaLeitor;
    portaLeitor.setBaudRate(2400);
    PacoteDados pacote;
    // The reader opens with its rate untouched, so the 2400 set before the call is what the line
    // carries.
    ASSERT_TRUE(AbrePortaLeitor(&portaLeitor, &pacote, leitor));
    EXPECT_EQ(portaLeitor.baudRate(), 2400);
    t = linha_.linha();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B2400));
}

TEST_F(PortaSerialTest, PortaInexistenteAvisaENaoAbre)
{
    // Three ways to be missing: COM4 is mapped to a file that does not exist, COM99 is not mapped,
    // and the third is a path-like name. Each one produces a warning that quotes the name as
    // given.
    for (const QString nome : {QStringLiteral("COM4"), QStringLiteral("COM99"), QStringLiteral("../../etc/passwd")}) {
        PortaSerial porta;
        TParametrizacaoPeriferico p = balancaCom3();
        p.PortaComunicacao = nome;
        EXPECT_FALSE(AbrePortaBalanca(&porta, p)) << qPrintable(nome);
        EXPECT_FALSE(porta.isOpen());
        // ASSERT rather than EXPECT, so that last() is never called on an empty list.
        ASSERT_FALSE(operador_.messages().isEmpty());
        const auto m = operador_.messages().last();
        EXPECT_EQ(m.text, avisoPortaInexistente(nome));
        EXPECT_EQ(m.caption, kAdvertencia);
        EXPECT_EQ(m.icon, etq::session::MessageIcon::Warning);
    }
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM4")));
    EXPECT_TRUE(PortaSerialExiste(QStringLiteral("COM3")));
    // The name lookup ignores case: "com3" resolves like "COM3".
    EXPECT_TRUE(PortaSerialExiste(QStringLiteral("com3")));
}

TEST_F(PortaSerialTest, PortaPresaPorOutroProgramaContaComoAusente)
{
    ASSERT_TRUE(PortaSerialExiste(QStringLiteral("COM3")));
    // Another program holds the line open (its standard input is the device).
    QProcess outro;
    // The other process gets the slave device as its standard input, which keeps it open for as
    // long as sleep runs. waitForStarted makes sure it is held before the checks.
    outro.setStandardInputFile(linha_.slave());
    outro.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(outro.waitForStarted(10000));

    // A line busy in another process gives the same answer, and the same warning, as a missing
    // one.
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM3")));
    PortaSerial porta;
    EXPECT_FALSE(AbrePortaBalanca(&porta, balancaCom3()));
    EXPECT_FALSE(porta.isOpen());
    ASSERT_EQ(operador_.messages().size(), 1);
    EXPECT_EQ(operador_.messages().first().text, avisoPortaInexistente(QStringLiteral("COM3")));
    // The probe of detection treats it as silent too.
    EXPECT_TRUE(LePortaSerial(&porta, QStringLiteral("COM3")).isEmpty());
    EXPECT_FALSE(porta.isOpen());

    // The process is killed and then waited for, so the device has been released before it is
    // checked again.
    outro.kill();
    ASSERT_TRUE(outro.waitForFinished(10000));
    EXPECT_TRUE(PortaSerialExiste(QStringLiteral("COM3")));
    EXPECT_TRUE(AbrePortaBalanca(&porta, balancaCom3()));
}

// Within one process, opening COM3 through one PortaSerial makes it unavailable, both to the
// existence check and to a second PortaSerial, until FechaPorta.
TEST_F(PortaSerialTest, PortaAbertaPorOutraPortaDoProcessoEstaIndisponivel)
{
    PortaSerial primeira;
    ASSERT_TRUE(AbrePortaBalanca(&primeira, balancaCom3()));
    EXPECT_FALSE(PortaSerialExiste(QStringLiteral("COM3")));
    PortaSerial segunda(QStringLiteral("COM3"));
    EXPECT_FALSE(segunda.open(QIODevice::ReadWrite));
    FechaPorta(&primeira);
    EXPECT_TRUE(segunda.open(QIODevice::ReadWrite));
}

TEST_F(PortaSerialTest, FecharGravaPortIniQueUmLeitorSemParametrosUsa)
{
    // DiretorioTemporario sits under TMPDIR in a CORVALIS subfolder and ends in '/', so the file
    // name is simply appended to it.
    const QString ini = DiretorioTemporario() + QStringLiteral("PORT.INI");
    EXPECT_TRUE(DiretorioTemporario().startsWith(tmp_.path() + QStringLiteral("/CORVALIS")));
    EXPECT_TRUE(DiretorioTemporario().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(QFile::exists(ini));

    TParametrizacaoPeriferico p = balancaCom3();
    p.BitsSegundos = 4800;
    p.BitsDados = 7;
    p.BitsParada = 2;
    p.Paridade = ppPar;
    PortaSerial porta;
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));
    // Closing the port writes PORT.INI with the settings it was opened with: 4800 baud, 7 data
    // bits, 2 stop bits, even parity.
    FechaPorta(&porta);
    EXPECT_FALSE(porta.isOpen());
    ASSERT_TRUE(QFile::exists(ini));

    // A station without parameters: the reader's port and settings come from the file.
    TParametrizacaoPeriferico semParametros;
    PortaSerial leitor;
    PacoteDados pacote;
    // Default-constructed parameters make the reader take both its port name and its settings from
    // PORT.INI.
    ASSERT_TRUE(AbrePortaLeitor(&leitor, &pacote, semParametros));
    EXPECT_EQ(leitor.nomePorta(), QStringLiteral("COM3"));
    EXPECT_EQ(leitor.baudRate(), 4800);
    EXPECT_EQ(leitor.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(leitor.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(leitor.parity(), QSerialPort::EvenParity);
    // AbrePortaLeitor also attaches the framer to the port it opened.
    EXPECT_EQ(pacote.porta(), &leitor);

    // The scale without parameters loads the settings but opens nothing (it has no name).
    FechaPorta(&leitor);
    PortaSerial balanca;
    // Returns false without a warning, even though the name and rate from PORT.INI were applied to
    // the port.
    EXPECT_FALSE(AbrePortaBalanca(&balanca, semParametros));
    EXPECT_EQ(balanca.nomePorta(), QStringLiteral("COM3"));
    EXPECT_EQ(balanca.baudRate(), 4800);
    EXPECT_FALSE(balanca.isOpen());
    EXPECT_TRUE(operador_.messages().isEmpty());
}

TEST_F(PortaSerialTest, ArquivoDeConfiguracaoQueNaoPodeSerGravadoEIgnorado)
{
    PortaSerial porta;
    ASSERT_TRUE(AbrePortaBalanca(&porta, balancaCom3()));
    // Writing the settings to a path under /proc must neither throw nor keep the port from
    // closing.
    GravaConfiguracaoPorta(&porta, QStringLiteral("/proc/nao-gravavel"), QStringLiteral("PORT.INI"));
    FechaPorta(&porta);
    EXPECT_FALSE(porta.isOpen());
}

TEST_F(PortaSerialTest, LeitorEntregaPacotesSemAsStringsMesmoPartidosEntreLeituras)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacaoLeitor = QStringLiteral("COM3");
    p.StringInicioLeitor = QStringLiteral("\x02");
    p.StringFimLeitor = QStringLiteral("\r\n");
    p.BitsSegundosLeitor = 9600;
    p.BitsDadosLeitor = 8;
    p.BitsParadaLeitor = 1;
    PortaSerial porta;
    PacoteDados pacote;
    ASSERT_TRUE(AbrePortaLeitor(&porta, &pacote, p));
    QStringList recebidos;
    // Framing uses a start string of 0x02 and an end string of CR LF. "lixo" comes before the
    // start and is dropped. "7891", "234" and "56789\r" collect until the "\n" of the last write
    // completes "789123456789", and that same write then yields "A1" and "B2". The literals are
    // split after \x02 because a hex escape would otherwise swallow the digits that follow.
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QString& t) { recebidos << t; });

    // Noise, then a code in three pieces, then two codes in one write.
    const QList<QByteArray> partes{"lixo\x02" "7891", "234", "56789\r", "\n\x02" "A1\r\n\x02" "B2\r\n"};
    for (const QByteArray& parte : partes) {
        ASSERT_TRUE(linha_.write(parte));
        // Each piece is read (and handed to the framer) before the next is written.
        ASSERT_TRUE(porta.waitForReadyRead(5000));
    }
    EXPECT_EQ(recebidos, (QStringList{QStringLiteral("789123456789"), QStringLiteral("A1"), QStringLiteral("B2")}));
}

// Without discarding, the NUL byte stays inside the packet (three characters, "1", NUL, "2"). Once
// setDescartaNulos(true) is set, "3\0 4" arrives as "34".
TEST_F(PortaSerialTest, NulosSaoDescartadosQuandoAPortaPede)
{
    PortaSerial porta;
    ASSERT_TRUE(AbrePortaBalanca(&porta, balancaCom3()));
    PacoteDados pacote;
    pacote.setPorta(&porta);
    pacote.setStringFim(QStringLiteral("\r"));
    QStringList recebidos;
    QObject::connect(&pacote, &PacoteDados::pacote, [&](const QString& t) { recebidos << t; });

    // Alternates a short blocking wait on the port with processEvents until n packets have arrived
    // or 5 s have passed. It reports nothing, so the ASSERT on the count afterwards is what
    // detects a timeout.
    auto espera = [&](int n) {
        QDeadlineTimer limite(5000);
        while (recebidos.size() < n && !limite.hasExpired()) {
            porta.waitForReadyRead(50);
            QCoreApplication::processEvents();
        }
    };
    // The explicit length of 4 keeps the embedded NUL. The literal is split after \0 so that "\02"
    // is not read as a single octal escape.
    ASSERT_TRUE(linha_.write(QByteArray("1\0" "2\r", 4)));
    espera(1);
    porta.setDescartaNulos(true);
    ASSERT_TRUE(linha_.write(QByteArray("3\0" "4\r", 4)));
    espera(2);
    ASSERT_EQ(recebidos.size(), 2);
    EXPECT_EQ(recebidos[0], QString::fromLatin1("1\0" "2", 3));
    EXPECT_EQ(recebidos[1], QStringLiteral("34"));
}

// What the probe does in each case: a silent line gives an empty result and leaves the port open;
// a missing device gives an empty result, closes the port and keeps the name; waiting data is
// returned.
TEST_F(PortaSerialTest, SondaLeOQueALinhaEnviaEDeixaAPortaAberta)
{
    PortaSerial porta;
    // Silent line: nothing within the probe's waits.
    EXPECT_TRUE(LePortaSerial(&porta, QStringLiteral("COM3")).isEmpty());
    EXPECT_TRUE(porta.isOpen());
    // Missing device: empty, port closed.
    EXPECT_TRUE(LePortaSerial(&porta, QStringLiteral("COM4")).isEmpty());
    EXPECT_FALSE(porta.isOpen());
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM4"));

    // Data waiting on the line is what the probe returns, even with a framer attached.
    PacoteDados pacote;
    pacote.setPorta(&porta);
    QSignalSpy entregues(&pacote, &PacoteDados::pacote);
    ASSERT_TRUE(linha_.write("P 001.250 kg\r\n"));
    const QString lido = LePortaSerial(&porta, QStringLiteral("COM3"));
    // Only the start of the returned text is checked.
    EXPECT_TRUE(lido.startsWith(QStringLiteral("P"))) << qPrintable(lido);
    EXPECT_TRUE(porta.isOpen());
    // The probe reads the data itself, so the attached framer emits no packet.
    EXPECT_EQ(entregues.count(), 0);
}

// A QTimer is a QObject but not a port. Both open functions refuse it with the "Dispositivo
// desconhecido" warning, while FechaPorta is silent, so exactly two messages are expected.
TEST_F(PortaSerialTest, DispositivoDesconhecidoAvisa)
{
    QTimer naoEPorta;
    PacoteDados pacote;
    EXPECT_FALSE(AbrePortaBalanca(&naoEPorta, balancaCom3()));
    EXPECT_FALSE(AbrePortaLeitor(&naoEPorta, &pacote, balancaCom3()));
    FechaPorta(&naoEPorta);   // nothing to close, nothing said
    ASSERT_EQ(operador_.messages().size(), 2);
    for (const auto& m : operador_.messages()) {
        EXPECT_EQ(m.text, QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
        EXPECT_EQ(m.caption, kAdvertencia);
        EXPECT_EQ(m.icon, etq::session::MessageIcon::Warning);
    }
}

TEST(SomenteNumeros, MantemSoOsDigitosNaOrdem)
{
    // Only digits are kept, in their order: leading zeros stay, while the sign, the decimal point
    // and the unit go, so "-0012.5 kg" becomes "00125".
    EXPECT_EQ(SomenteNumeros(QStringLiteral("-0012.5 kg")), QStringLiteral("00125"));
    EXPECT_EQ(SomenteNumeros(QString()), QString());
    EXPECT_EQ(SomenteNumeros(QStringLiteral("abc")), QString());
    // Only ASCII digits count, not other scripts' digits.
    EXPECT_EQ(SomenteNumeros(QStringLiteral("1\u0663" "2")), QStringLiteral("12"));
}

} // namespace
