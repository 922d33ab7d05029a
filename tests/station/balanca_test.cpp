// The station's scale: scale-sim over TCP and on a pseudo-terminal behind a COM name, the
// weight reaching the gross and net labels, the confirm button and light following the
// reading, the connection light, and a scale that is not there.
#include "SimuladorTeste.h"
#include "StationTest.h"

#include "station/LigacaoBalanca.h"
#include "station/tela/Lampada.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::SimuladorTeste;
using etq::test::esperaAte;

namespace {

// The simulator's generic frame: STX, 'E' stable / 'M' moving, 7 digits with 3 implied
// decimals, ETX. Over TCP the frame is the 8 characters after STX; over a serial line the
// packet keeps STX and ETX.
Cols balancaGenerica(bool tcp)
{
    Cols c{{"CARACTER_ESTAB", QStringLiteral("E")}, {"UTILIZA_ESTABILIZACAO_BALANCA", 1}, {"TAMANHO_STRING", 7},
           {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 3}, {"QUANTIDADE_VERIFICACAO_PESO", 3},
           {"PROTOCOLO_CAPTURA_PESO", 0}, {"DETECTAR_PORTA_SERIAL", 0}};
    if (tcp) {
        c.insert(QStringLiteral("TAMANHO_BUFFER"), 8);
        c.insert(QStringLiteral("POSICOES_ESTAB"), 1);
        c.insert(QStringLiteral("POSICOES_PESO"), 2);
    } else {
        c.insert(QStringLiteral("TAMANHO_BUFFER"), 0);
        c.insert(QStringLiteral("POSICOES_ESTAB"), 2);
        c.insert(QStringLiteral("POSICOES_PESO"), 3);
        c.insert(QStringLiteral("COMUNICACAO"), QStringLiteral("S"));
        c.insert(QStringLiteral("PORTA"), QStringLiteral("COM3"));
        c.insert(QStringLiteral("IP"), QVariant());
        c.insert(QStringLiteral("IP_PORTA"), QVariant());
        c.insert(QStringLiteral("BITS_SEGUNDOS"), 9600);
        c.insert(QStringLiteral("BITS_DADOS"), 8);
        c.insert(QStringLiteral("BITS_PARADA"), 1);
    }
    return c;
}

class BalancaTest : public etq::test::StationTest {
protected:
    // Starts production and weighs 8.5 kg with a tare of 0.5 kg: the labels follow the
    // scale, the confirm button and its light come on once the reading is stable.
    void pesa(TF_ImpressaoEtiquetas& e, SimuladorTeste& sim, const char* caso)
    {
        auto* bruto = w<QLabel>("lblPesoBruto");
        auto* liquido = w<QLabel>("lblPesoLiq");
        auto* confirma = w<QPushButton>("BitBtn3");
        auto* luz = w<etq::station::Lampada>("LedConfirma");
        w<QPushButton>("B_Producao")->click();
        ASSERT_TRUE(e.estado.pesagem.pesagemAtiva) << caso;
        e.estado.pesagem.p_tara = 0.5;

        sim.comanda("w 8.5\nmoving\n");
        // A moving load swings around its weight.
        ASSERT_TRUE(esperaAte([&] { return bruto->text().toDouble() > 7; })) << caso << ": shows " << bruto->text().toStdString();
        EXPECT_FALSE(confirma->isEnabled()) << caso << ": a moving weight is not confirmable";
        EXPECT_FALSE(luz->ligada()) << caso;

        sim.comanda("stable\n");
        ASSERT_TRUE(esperaAte([&] { return confirma->isEnabled() && luz->ligada(); })) << caso;
        EXPECT_EQ(bruto->text(), QStringLiteral("8.500")) << caso;
        EXPECT_EQ(liquido->text(), QStringLiteral("8.000")) << caso;
        EXPECT_DOUBLE_EQ(e.balanca->leitura.Peso_Gravar, 8.0) << caso;
        EXPECT_TRUE(esperaAte([&] { return w<etq::station::Lampada>("StatusBalanca")->ligada(); })) << caso;
        etq::test::saveScreen(e, QStringLiteral("estacao-pesando"));

        sim.comanda("w 2\nmoving\n");
        // A moving scale takes the confirmation away again.
        EXPECT_TRUE(esperaAte([&] { return !luz->ligada() && !confirma->isEnabled(); })) << caso;
    }
};

TEST_F(BalancaTest, ScaleSimOverTcpDrivesTheWeightLabelsAndTheConfirmButton)
{
    SimuladorTeste sim({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--protocol"),
                        QStringLiteral("generic")});
    ASSERT_TRUE(sim.pronto());
    Cols c = balancaGenerica(true);
    c.insert(QStringLiteral("IP_PORTA"), sim.porta());
    plantaPadrao({}, c);
    TF_ImpressaoEtiquetas& e = abreEstacao();
    // Nothing is read before production starts.
    sim.comanda("w 3\nstable\n");
    QTest::qWait(200);
    EXPECT_EQ(w<QLabel>("lblPesoBruto")->text(), QStringLiteral("0.000"));
    pesa(e, sim, "tcp");
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(BalancaTest, ScaleSimOnAPseudoTerminalBehindACommName)
{
    if (!SimuladorTeste::ptyDisponivel())
        GTEST_SKIP() << "this machine hands out no pseudo-terminals";
    SimuladorTeste sim({QStringLiteral("--pty"), QStringLiteral("--protocol"), QStringLiteral("generic")});
    ASSERT_TRUE(sim.pronto());
    QFile ini(etq::session::ArquivoConfiguracaoInstalacao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Portas]\nCOM3=" + sim.caminhoPty().toLocal8Bit() + "\n");
    ini.close();
    plantaPadrao({}, balancaGenerica(false));
    TF_ImpressaoEtiquetas& e = abreEstacao();
    pesa(e, sim, "pty");
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(BalancaTest, ScaleThatIsNotThereIsReportedAndTheStationStaysUsable)
{
    // Nobody listens on port 1 of this machine.
    plantaPadrao();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    w<QPushButton>("B_Producao")->click();
    ASSERT_EQ(op().messageTexts().size(), 1);
    EXPECT_TRUE(op().messageTexts().first().contains(QStringLiteral("127.0.0.1:1"))) << op().messageTexts().first().toStdString();
    EXPECT_FALSE(w<etq::station::Lampada>("StatusBalanca")->ligada());
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.estado.pesagem.pesagemAtiva);
}

TEST_F(BalancaTest, SerialScaleWhosePortIsMissingIsReported)
{
    Cols c = balancaGenerica(false);
    c.insert(QStringLiteral("PORTA"), QStringLiteral("COM9"));
    QFile ini(etq::session::ArquivoConfiguracaoInstalacao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Portas]\nCOM9=/dev/nao-existe-estacao\n");
    ini.close();
    plantaPadrao({}, c);
    TF_ImpressaoEtiquetas& e = abreEstacao();
    w<QPushButton>("B_Producao")->click();
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível.")});
    EXPECT_FALSE(e.balanca->conectada());
}

} // namespace
