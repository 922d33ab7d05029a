// The whole road on the real station: production started, a product named, a weight from
// scale-sim over TCP, the confirm button pressed: one box recorded with the weighed net
// and the station's tare, and its label written to the printer file. A second press
// before the scale arms a new weighing records nothing more.
#include "StationTest.h"
#include "SimuladorTeste.h"
#include "station/LigacaoBalanca.h"
#include "session/Peso.h"
#include "station/PedidoEtiqueta.h"
#include "labels/job/TGeraEtiquetaTesteira.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::SimuladorTeste;
using etq::test::esperaAte;

namespace {

// On a line weighed in process steps the box belongs to the step the operator chose.
class ConfirmacaoEstacao : public etq::test::StationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfirmacaoEstacao, UmaPesagemBoaGravaUmaCaixaEImprimeSuaEtiqueta)
{
    const bool emEtapas = GetParam();
    SimuladorTeste sim({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--protocol"),
                        QStringLiteral("generic")});
    ASSERT_TRUE(sim.pronto());
    Cols c{{"CARACTER_ESTAB", QStringLiteral("E")}, {"UTILIZA_ESTABILIZACAO_BALANCA", 1}, {"TAMANHO_STRING", 7},
           {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 3}, {"QUANTIDADE_VERIFICACAO_PESO", 3},
           {"PROTOCOLO_CAPTURA_PESO", 0}, {"DETECTAR_PORTA_SERIAL", 0}, {"TAMANHO_BUFFER", 8},
           {"POSICOES_ESTAB", 1}, {"POSICOES_PESO", 2}, {"IP_PORTA", sim.porta()}};
    plantaPadrao(emEtapas ? Cols{{"POSSUI_ETAPAS_PRODUCAO", 1}} : Cols{}, c);
    qint64 etapa = 0;
    if (emEtapas) {
        etapa = db().process(linha);
        db().process(linha);
        db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_PROCESSO", etapa}}, "ID_ITEM_TABELA_PCP = :i", {{"i", ordem.item}});
    }
    db().parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 5}});
    // The order item's production lot.
    const qint64 lote = db().lot();
    // A classic layout on the order item: the box number and its net weight.
    const qint64 layout = db().layout();
    const qint64 registro = db().layoutRegister(layout);
    db().layoutField(registro, {{"TIPO", QStringLiteral("V")}, {"CONTEUDO", QStringLiteral("NUMERO_CAIXA")}});
    db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_LAYOUT_EXP", layout}, {"ID_PARAMETRO_LOTE", lote}}, "ID_ITEM_TABELA_PCP = :i",
                {{"i", ordem.item}});
    const QString impressora = QDir::temp().filePath(QStringLiteral("etq-confirmacao-%1.txt").arg(QCoreApplication::applicationPid()));
    QFile::remove(impressora);

    TF_ImpressaoEtiquetas& e = abreEstacao();
    login().ComboBox1->setEditText(impressora);
    w<QPushButton>("B_Producao")->click();
    auto* produtoCampo = w<QLineEdit>("Edit2");
    produtoCampo->setFocus();
    QTest::keyClicks(produtoCampo, QString::number(1000 + produto));
    QTest::keyClick(produtoCampo, Qt::Key_Return);
    ASSERT_TRUE(esperaAte([&] { return !w<QLabel>("Label5")->text().trimmed().isEmpty(); }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();

    auto* confirma = w<QPushButton>("BitBtn3");
    // The box goes on the scale: the swinging empty scale arms the weighing, the load
    // settles.
    sim.comanda("w 0\nmoving\n");
    QTest::qWait(300);
    sim.comanda("w 12.345\nmoving\n");
    QTest::qWait(300);
    sim.comanda("stable\n");
    // With automatic weighing the stable weight confirms by itself; otherwise the
    // operator presses the button once it is on.
    const bool automatica = w<QCheckBox>("CheckBox2")->isChecked();
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) || confirma->isEnabled(); }))
        << "messages: " << op().messageTexts().join(QLatin1Char('|')).toStdString() << " automatic " << automatica
        << " nova " << e.balanca->leitura.Nova_Pesagem << " n1 " << e.balanca->leitura.nPeso1 << " n2 "
        << e.balanca->leitura.nPeso2 << " validou " << e.estado.pesagem.validou;
    const QString liquido = w<QLabel>("lblPesoLiq")->text();
    // The product's packaging is its tare: the net is the gross less it.
    const double tara = w<QLabel>("lblTara")->text().toDouble();
    EXPECT_GT(tara, 0.0);
    EXPECT_EQ(liquido, etq::session::Peso::deKg(12.345 - tara).texto());
    if (!automatica)
        confirma->click();
    // Pressed again before the scale arms a new weighing: nothing more.
    confirma->click();
    auto job = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(job);
    ASSERT_TRUE(esperaAte([&] { return job->processoTerminado(); }, 20000));
    QTest::qWait(100);

    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 1) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    const QString numero = db().scalar("SELECT NUMERO_CAIXA FROM ORBIS_PCP.LOTE_ENTRADA").toString();
    EXPECT_EQ(numero, job->numerosCaixa().value(0));
    EXPECT_NEAR(db().scalar("SELECT PESO FROM ORBIS_PCP.LOTE_ENTRADA").toDouble(), liquido.toDouble(), 1e-9);
    EXPECT_EQ(db().scalar("SELECT ID_ITEM_TABELA_PCP FROM ORBIS_PCP.LOTE_ENTRADA").toLongLong(), ordem.item);
    EXPECT_NEAR(db().scalar("SELECT TARA_TOTAL FROM ORBIS_PCP.LOTE_ENTRADA").toDouble(), tara, 1e-9);
    EXPECT_EQ(db().scalar("SELECT NVL(ID_PROCESSO, 0) FROM ORBIS_PCP.LOTE_ENTRADA").toLongLong(), etapa);
    EXPECT_EQ(db().scalar("SELECT UTILIZA_PROCESSO_PRODUCAO FROM ORBIS_PCP.LOTE_ENTRADA").toInt(), emEtapas ? 1 : 0);
    // The station's list of this workstation's boxes shows it.
    ASSERT_TRUE(esperaAte([&] { return e.dados.Q_Resumo.isOpen() && e.dados.Q_Resumo.recordCount() == 1; }));
    EXPECT_EQ(e.dados.Q_Resumo.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString(), numero);
    auto* grade = w<QTableView>("DBGridResumo");
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->model()->index(0, 0).data().toString(), numero);
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), liquido) << "the weight with its three decimals";
    QFile etiqueta(impressora);
    ASSERT_TRUE(etiqueta.open(QIODevice::ReadOnly)) << impressora.toStdString();
    EXPECT_TRUE(etiqueta.readAll().contains(numero.toLatin1()));
    etq::test::saveScreen(e, QStringLiteral("estacao-caixa-gravada"));

    // The next box: the scale swings through zero again, which arms a new weighing, and
    // one more press records one more box.
    sim.comanda("w 0\nmoving\n");
    QTest::qWait(400);
    sim.comanda("w 8\nmoving\n");
    QTest::qWait(300);
    sim.comanda("stable\n");
    ASSERT_TRUE(esperaAte([&] { return confirma->isEnabled(); }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    if (!automatica)
        confirma->click();
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) != job; }));
    auto segundo = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(esperaAte([&] { return segundo->processoTerminado(); }, 20000));
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 2);
    EXPECT_NE(segundo->numerosCaixa().value(0), numero);
    QFile::remove(impressora);
}

INSTANTIATE_TEST_SUITE_P(Linhas, ConfirmacaoEstacao, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EmEtapas" : "SemEtapas"; });

} // namespace
