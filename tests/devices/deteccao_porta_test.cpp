// Finding the COM port where the scale talks, on pseudo-terminals behind COM names,
// and recording it for the scale row in the host's database.
#include "PseudoTerminal.h"

#include "devices/ParametrizacaoPeriferico.h"
#include "devices/PortaSerial.h"
#include "devices/Rotinas.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace etq::devices;
using etq::test::ConfiguracaoTeste;
using etq::test::HostDb;
using etq::test::PseudoTerminal;
using etq::test::ScriptedOperator;

namespace {

// The same station name and company go into the database rows and into the load call, so the load
// finds row 51.
const QString kEstacao = QStringLiteral("ESTACAO-DET");
constexpr int kEmpresa = 1;
// This is the exact text of the single warning expected when no probed port answers.
const QString kNaoLocalizada = QStringLiteral(
    "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!");

// A scale on the master side of a line: sends a frame every few milliseconds until
// stopped (bounded), whether or not anybody has the line open.
class BalancaFalando {
public:
    // Plays the scale on the master side of a pseudo-terminal. Its thread writes a frame every 5
    // ms, at most 3000 times, so it stops by itself after roughly 15 seconds even if it is never
    // told to.
    explicit BalancaFalando(const PseudoTerminal& linha) : fd_(linha.master())
    {
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        thread_ = std::thread([this] {
            for (int i = 0; i < 3000 && !parar_; ++i) {
                const char quadro[] = "\x02" "  12.345 kg\x03";
                // A failed or partial write is ignored, and the next loop pass simply tries again.
                [[maybe_unused]] ssize_t n = ::write(fd_, quadro, sizeof quadro - 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    // The flag is set before join, so the thread leaves its loop within one 5 ms pass. The object
    // lives in the test body, so it is destroyed before the fixture's pseudo-terminals.
    ~BalancaFalando()
    {
        parar_ = true;
        thread_.join();
    }

private:
    int fd_;
    // Atomic because it is written on the test thread and read on the writer thread.
    std::atomic<bool> parar_{false};
    std::thread thread_;
};

// Maps COM3 and COM7 onto two pseudo-terminals. The other names come from portasInexistentes, and
// the host database holds one station row and one scale row for the load.
class DeteccaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both pseudo-terminals must have opened, or the COM names would map to nothing.
        ASSERT_TRUE(com3_.ok() && com7_.ok());
        auto portas = etq::test::portasInexistentes(config_.diretorio());
        portas[QStringLiteral("COM3")] = com3_.slave();
        portas[QStringLiteral("COM7")] = com7_.slave();
        config_.define(portas);

        // Station row 50 keeps COM1. Item row 51 is the default (PADRAO 1), is serial on COM3, and
        // asks for detection, so the parameters come from it.
        db_.insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA"), {{"ID_PARAMETRO_BALANCA", 50},
                                                                  {"CODIGO_EMPRESA", kEmpresa},
                                                                  {"ESTACAO", kEstacao},
                                                                  {"PORTA", "COM1"}});
        db_.insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA_ITEM"),
                   {{"ID_PARAMETRO_BALANCA_ITEM", 51}, {"ID_PARAMETRO_BALANCA", 50}, {"PADRAO", 1},
                    {"PORTA", "COM3"}, {"COMUNICACAO", "S"}, {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8},
                    {"BITS_PARADA", 1}, {"PARIDADE", "NENHUM"}, {"DETECTAR_PORTA_SERIAL", 1}});
    }

    TParametrizacaoPeriferico parametros()
    {
        return CarregaParametrizacaoPerifericoPadrao(kEmpresa, kEstacao);
    }
    // Reads back PORTA of item 51, which shows whether detection recorded a new port.
    QString portaGravada()
    {
        return db_.scalar(QStringLiteral("SELECT PORTA FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM "
                                         "WHERE ID_PARAMETRO_BALANCA_ITEM = 51"))
            .toString();
    }

    ScriptedOperator operador_;
    HostDb db_;
    ConfiguracaoTeste config_;
    PseudoTerminal com3_;
    PseudoTerminal com7_;
};

TEST_F(DeteccaoTest, BalancaEmOutraPortaEGravadaParaALinhaDaBalanca)
{
    const TParametrizacaoPeriferico p = parametros();
    ASSERT_EQ(p.PortaComunicacao, QStringLiteral("COM3"));
    ASSERT_EQ(p.detectar_porta_serial, 1);
    PortaSerial porta;
    // COM3 exists, so opening succeeds. The scale starts talking only afterwards, and only on
    // COM7.
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));   // COM3 exists but the scale is silent there

    BalancaFalando balanca(com7_);
    // Detection must move the open port to COM7 and record COM7 for row 51, without any message.
    DetectaPortaBalanca(p, &porta);
    EXPECT_EQ(portaGravada(), QStringLiteral("COM7"));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM7"));
    EXPECT_TRUE(operador_.messages().isEmpty());
}

TEST_F(DeteccaoTest, BalancaJaFalandoNaPortaConfiguradaNaoGravaNada)
{
    const TParametrizacaoPeriferico p = parametros();
    PortaSerial porta;
    ASSERT_TRUE(AbrePortaBalanca(&porta, p));
    BalancaFalando balanca(com3_);
    // The scale already answers on the configured COM3, so the record and the port name stay as
    // they were.
    DetectaPortaBalanca(p, &porta);
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM3"));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_TRUE(operador_.messages().isEmpty());
}

TEST_F(DeteccaoTest, BalancaEncontradaNaPortaQueOsParametrosJaDizemNaoEGravada)
{
    // The port object was left on another name; the scale talks on the record's COM3.
    TParametrizacaoPeriferico p = parametros();
    PortaSerial porta(QStringLiteral("COM7"));
    BalancaFalando balanca(com3_);
    // The parameters were loaded before this update and still say COM3. The COM3X marker therefore
    // shows whether anything was written when detection finds the scale on COM3.
    db_.exec(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = 'COM3X'"));
    DetectaPortaBalanca(p, &porta);
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM3"));
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3X"));   // the procedure was not called
}

TEST_F(DeteccaoTest, NenhumaPortaRespondendoAvisa)
{
    const TParametrizacaoPeriferico p = parametros();
    PortaSerial porta;
    // Neither line has a scale, so detection must give up with one warning that offers only OK.
    AbrePortaBalanca(&porta, p);
    DetectaPortaBalanca(p, &porta);
    ASSERT_EQ(operador_.messages().size(), 1);
    const auto m = operador_.messages().first();
    EXPECT_EQ(m.text, kNaoLocalizada);
    EXPECT_EQ(m.icon, etq::session::MessageIcon::Warning);
    EXPECT_EQ(m.buttons, QList<etq::session::Answer>{etq::session::AnswerOk});
    // A failed search writes nothing, so the record keeps COM3.
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));
    // The port stays on the last name probed.
    EXPECT_EQ(porta.nomePorta(), QStringLiteral("COM20"));
}

TEST_F(DeteccaoTest, SemPedidoDeDeteccaoNadaEProcurado)
{
    // With detection turned off in the row, nothing is searched. The port is expected to stay
    // closed even though the scale talks on COM7.
    db_.exec(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_BALANCA_ITEM SET DETECTAR_PORTA_SERIAL = 0"));
    const TParametrizacaoPeriferico p = parametros();
    PortaSerial porta(QStringLiteral("COM3"));
    BalancaFalando balanca(com7_);
    DetectaPortaBalanca(p, &porta);
    EXPECT_FALSE(porta.isOpen());
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));
    EXPECT_TRUE(operador_.messages().isEmpty());
}

TEST_F(DeteccaoTest, GravarPortaVaziaNaoChamaOProcedimento)
{
    const TParametrizacaoPeriferico p = parametros();
    // A name made only of spaces leaves the record untouched, while a real name is written as
    // given.
    SetarPortaSerialBalanca(p, QStringLiteral("   "));
    EXPECT_EQ(portaGravada(), QStringLiteral("COM3"));
    SetarPortaSerialBalanca(p, QStringLiteral("COM12"));
    EXPECT_EQ(portaGravada(), QStringLiteral("COM12"));
}

} // namespace
