// The station's barcode reader: a serial reader (scale-sim in reader mode on a
// pseudo-terminal) handing its code to the product box, a packet while the box is
// locked, a reader port nobody can open, and the scanner window of EAN-13 lines that
// throws typed input away after 200 ms while a scanner's burst ending with Enter stays.
#include "SimuladorTeste.h"
#include "StationTest.h"

#include "station/LigacaoLeitor.h"
#include "station/RetornoEstacaoWidgets.h"
#include "station/tela/Lampada.h"

#include <QFile>
#include <QLineEdit>
#include <QSpinBox>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::SimuladorTeste;
using etq::test::esperaAte;

namespace {

class LeitorTest : public etq::test::StationTest {
protected:
    // Device parameters with a serial reader on COM4 (STX code ETX), the pseudo-terminal
    // of `sim` behind it.
    void leitorSerial(const SimuladorTeste& sim)
    {
        QFile ini(etq::session::ArquivoConfiguracaoInstalacao());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Portas]\nCOM4=" + sim.caminhoPty().toLocal8Bit() + "\n");
        ini.close();
        plantaPadrao({}, {}, leitor());
    }

    static Cols leitor()
    {
        return {{"TIPO_LEITOR", QStringLiteral("S")}, {"PORTA_LEITOR", QStringLiteral("COM4")},
                {"STRING_INICIO_LEITOR", QString(QChar(2))}, {"STRING_FIM_LEITOR", QString(QChar(3))},
                {"BITS_SEGUNDOS_LEITOR", 9600}, {"BITS_DADOS_LEITOR", 8}, {"BITS_PARADA_LEITOR", 1}};
    }
};

TEST_F(LeitorTest, SerialReaderPacketReachesTheProductBox)
{
    if (!SimuladorTeste::ptyDisponivel())
        GTEST_SKIP() << "this machine hands out no pseudo-terminals";
    SimuladorTeste sim({QStringLiteral("--pty"), QStringLiteral("--reader"), QStringLiteral("--reader-start"),
                        QStringLiteral("\\x02"), QStringLiteral("--reader-end"), QStringLiteral("\\x03")});
    ASSERT_TRUE(sim.pronto());
    leitorSerial(sim);
    TF_ImpressaoEtiquetas& e = abreEstacao();
    ASSERT_TRUE(e.leitor->ComPortLeitor.isOpen()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    auto* produto = w<QLineEdit>("Edit2");

    // Locked box: the reading clears the product fields and goes no further.
    produto->setText(QStringLiteral("999"));
    sim.comanda("code 1015\n");
    ASSERT_TRUE(esperaAte([&] { return produto->text().isEmpty(); }));
    QTest::qWait(100);
    EXPECT_TRUE(produto->text().isEmpty());

    e.Habilita_Desabilita_Botoes(true);
    ASSERT_TRUE(produto->isEnabled());
    // The packet (blanks around it) is the product's code: product entry takes it and
    // loads the product.
    const QString codigo = QString::number(1000 + StationTest::produto);
    sim.comanda(QStringLiteral("code  %1 \n").arg(codigo).toLatin1().constData());
    ASSERT_TRUE(esperaAte([&] { return produto->text() == codigo; })) << produto->text().toStdString();
    ASSERT_TRUE(esperaAte([&] { return e.estado.produto.codigo == codigo; }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(e.leitor->DadosEntrada.isEmpty());
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();

    e.close();
    EXPECT_FALSE(e.leitor->ComPortLeitor.isOpen()) << "the reader's port goes with the station";
}

TEST_F(LeitorTest, ReaderPortThatCannotBeOpenedIsReportedAndTheStationOpens)
{
    QFile ini(etq::session::ArquivoConfiguracaoInstalacao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Portas]\nCOM4=/dev/nao-existe-leitor\n");
    ini.close();
    plantaPadrao({}, {}, leitor());
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("Porta de Comunicação parametrizada \"COM4\" não existe ou está indisponível.")});
    EXPECT_FALSE(e.leitor->ComPortLeitor.isOpen());
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.dados.Q_Resumo.isOpen()) << "the opening went on";
}

TEST_F(LeitorTest, ScannerModeThrowsTypedInputAwayAndKeepsAFastBurstEndingWithEnter)
{
    plantaPadrao({{"LOCALIZA_OP_SAID_PROD_CODBARRA", 0}, {"IDENTIFICA_PRODUTO_PRODUZIR", QStringLiteral("B")}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    e.Habilita_Desabilita_Botoes(true);
    auto* produto = w<QLineEdit>("Edit2");
    ASSERT_TRUE(produto->isEnabled());
    produto->setFocus();

    // A person types two digits and stops: 200 ms after the first one the box is empty.
    QTest::keyClicks(produto, QStringLiteral("78"));
    EXPECT_EQ(produto->text(), QStringLiteral("78"));
    EXPECT_TRUE(e.leitor->TimerLeitorUSB.isActive());
    ASSERT_TRUE(esperaAte([&] { return produto->text().isEmpty(); }, 1000));
    EXPECT_TRUE(e.estado.produto.codigo.isEmpty());

    // The window runs from the first character: typing on does not extend it.
    QTest::keyClicks(produto, QStringLiteral("1"));
    QTest::qWait(120);
    QTest::keyClicks(produto, QStringLiteral("2"));
    QTest::qWait(120);
    EXPECT_TRUE(produto->text().isEmpty()) << produto->text().toStdString();

    // A scanner: the whole code and Enter at once. The code is kept and reaches product
    // entry, which identifies the product by it.
    const QString ean = QStringLiteral("7891000100011");   // check digit 1
    db().insert(QStringLiteral("ORBIS_VEN.PRODUTO_EAN"),
                {{"ID_PRODUTO_EAN", 9001}, {"SEQUENCIAL_PRODUTO", StationTest::produto}, {"CODIGO_EAN", ean},
                 {"CODIGO_EMPRESA", empresa}, {"PADRAO", QStringLiteral("13")}});
    QTest::keyClicks(produto, ean);
    QTest::keyClick(produto, Qt::Key_Return);
    EXPECT_FALSE(e.leitor->TimerLeitorUSB.isActive());
    QTest::qWait(300);
    EXPECT_FALSE(produto->text().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LeitorTest, WeighingDonePanelHidesItselfAfterItsTime)
{
    plantaPadrao();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(e.leitor->TimerEtiquetaLida.interval(), 4000);
    e.leitor->TimerEtiquetaLida.setInterval(50);
    e.retorno->painelConfirmacao(true);
    EXPECT_TRUE(w<QWidget>("pnlEtiquetaExpedida")->isVisible());
    ASSERT_TRUE(esperaAte([&] { return !w<QWidget>("pnlEtiquetaExpedida")->isVisible(); }, 1000));
    EXPECT_FALSE(e.leitor->TimerEtiquetaLida.isActive());
}

} // namespace
