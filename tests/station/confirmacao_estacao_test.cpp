// The whole road on the real station: production started, a product named, a weight from
// scale-sim over TCP, the confirm button pressed: one box recorded with the weighed net
// and the station's tare, and its label written to the printer file. A second press
// before the scale arms a new weighing records nothing more.
#include "EstacaoComBalanca.h"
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
#include <QTemporaryDir>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::esperaAte;

namespace {

// On a line weighed in process steps the box belongs to the step the operator chose.
class ConfirmacaoEstacao : public etq::test::EstacaoComBalanca, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfirmacaoEstacao, UmaPesagemBoaGravaUmaCaixaEImprimeSuaEtiqueta)
{
    const bool emEtapas = GetParam();
    montaPlanta(emEtapas ? Cols{{"POSSUI_ETAPAS_PRODUCAO", 1}} : Cols{});
    qint64 etapa = 0;
    if (emEtapas) {
        etapa = db().process(linha);
        db().process(linha);
        db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_PROCESSO", etapa}}, "ID_ITEM_TABELA_PCP = :i", {{"i", ordem.item}});
    }
    ASSERT_TRUE(abreENomeiaProduto()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    TF_ImpressaoEtiquetas& e = estacao();

    auto* confirma = w<QPushButton>("BitBtn3");
    poeCaixa("12.345");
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
    poeCaixa("8");
    ASSERT_TRUE(esperaAte([&] { return confirma->isEnabled(); }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    if (!automatica)
        confirma->click();
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) != job; }));
    auto segundo = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(esperaAte([&] { return segundo->processoTerminado(); }, 20000));
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 2);
    EXPECT_NE(segundo->numerosCaixa().value(0), numero);
}

class EstacaoNaLinha : public etq::test::EstacaoComBalanca {};

// "Pesagem Automática": the settled weight confirms itself, once; the scale keeps sending
// the same stable weight, and only a new weighing (the scale emptied and loaded again)
// makes another box.
TEST_F(EstacaoNaLinha, PesagemAutomaticaGravaUmaSoCaixaPorPesagemEstavel)
{
    montaPlanta();
    ASSERT_TRUE(abreENomeiaProduto()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    TF_ImpressaoEtiquetas& e = estacao();
    w<QCheckBox>("CheckBox2")->setChecked(true);

    poeCaixa("12.345");
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) != nullptr; }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    auto primeiro = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(esperaAte([&] { return primeiro->processoTerminado(); }, 20000));
    // The same stable weight for another second and a half: no second box.
    QTest::qWait(1500);
    EXPECT_EQ(etq::station::v_gera_etiqueta(e), primeiro);
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 1) << op().messageTexts().join(QLatin1Char('|')).toStdString();

    poeCaixa("9.5");
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) != primeiro; }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    auto segundo = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(esperaAte([&] { return segundo->processoTerminado(); }, 20000));
    QTest::qWait(500);
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 2);
    const double tara = w<QLabel>("lblTara")->text().toDouble();
    EXPECT_NEAR(db().scalar("SELECT SUM(PESO) FROM ORBIS_PCP.LOTE_ENTRADA").toDouble(), 12.345 + 9.5 - 2 * tara, 1e-9);
}

// The printer cannot be written (its port is a folder): the box the job recorded for the
// label is cancelled, so no box stays without its label, and the operator is told.
TEST_F(EstacaoNaLinha, ImpressoraQueFalhaNaoDeixaCaixaSemEtiqueta)
{
    montaPlanta();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    impressora = pasta.path();
    ASSERT_TRUE(abreENomeiaProduto()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    TF_ImpressaoEtiquetas& e = estacao();
    auto* confirma = w<QPushButton>("BitBtn3");
    poeCaixa("12.345");
    ASSERT_TRUE(esperaAte([&] { return confirma->isEnabled(); })) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    confirma->click();
    auto job = etq::station::v_gera_etiqueta(e);
    ASSERT_TRUE(job);
    ASSERT_TRUE(esperaAte([&] { return job->processoTerminado(); }, 20000));
    QTest::qWait(200);
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 0);
    EXPECT_TRUE(op().messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("Problemas ao abrir a porta %1 da impressora").arg(impressora)))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    impressora.clear();
}

INSTANTIATE_TEST_SUITE_P(Linhas, ConfirmacaoEstacao, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "EmEtapas" : "SemEtapas"; });

} // namespace
