// Tares and standard weights on the real station: a recipient and its sticks named by the
// operator after <Alt+F6> change the box's tare and net; a standard weight replaces the
// weighed one where the product allows it and within its band, and a weighing outside
// the band is refused with its message. Scale-sim over TCP, a printer file.
#include "EstacaoComBalanca.h"
#include "dialogs/ListaConsulta.h"
#include "dialogs/TNumEdit.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "login/TF_ImpressaoEtiquetasTara.h"
#include "session/Peso.h"
#include "station/PedidoEtiqueta.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using etq::session::Peso;
using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::esperaAte;

namespace {

class TarasEstacao : public etq::test::EstacaoComBalanca {
protected:
    void produtoCom(const Cols& cols)
    {
        db().update("ORBIS_VEN.PRODUTO", cols, "SEQUENCIAL_PRODUTO = :s", {{"s", produto}});
    }

    // The plant with scale-sim, production started and the product named.
    TF_ImpressaoEtiquetas& abreComProduto()
    {
        EXPECT_TRUE(abreENomeiaProduto()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
        return estacao();
    }

    Peso taraExibida() { return Peso::deTexto(w<QLabel>("lblTara")->text()).value_or(Peso::deGramas(-1)); }

    // A box goes on the scale: the empty scale swings (which arms the weighing), the load
    // settles; true once the station shows `liquido` and the weighing can be confirmed
    // (or confirmed itself).
    bool pesa(TF_ImpressaoEtiquetas& e, Peso bruto, Peso liquido)
    {
        const auto antes = etq::station::v_gera_etiqueta(e);
        poeCaixa(bruto.texto().toLatin1().constData());
        auto* confirma = w<QPushButton>("BitBtn3");
        auto* rotulo = w<QLabel>("lblPesoLiq");
        return esperaAte([&] {
            return etq::station::v_gera_etiqueta(e) != antes ||
                   (confirma->isEnabled() && rotulo->text() == liquido.texto());
        }, 10000);
    }

    // The operator confirms (unless the scale already did); true when a label job ran.
    bool confirmaEEspera(TF_ImpressaoEtiquetas& e)
    {
        const auto antes = etq::station::v_gera_etiqueta(e);
        auto* confirma = w<QPushButton>("BitBtn3");
        if (confirma->isEnabled())
            confirma->click();
        if (!esperaAte([&] { return etq::station::v_gera_etiqueta(e) != antes; }, 3000))
            return false;
        auto job = etq::station::v_gera_etiqueta(e);
        return esperaAte([&] { return job->processoTerminado(); }, 20000);
    }

    double caixa(const char* coluna)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM ORBIS_PCP.LOTE_ENTRADA").arg(QLatin1String(coluna))).toDouble();
    }
};

TEST_F(TarasEstacao, RecipienteEVarasInformadosComAltF6MudamTaraELiquidoDaCaixa)
{
    montaPlanta();
    db().insert("ORBIS_PCP.RECIPIENTE_INDUSTRIAL",
                {{"ID_RECIPIENTE_INDUSTRIAL", 1}, {"CODIGO", 1}, {"DESCRICAO", QStringLiteral("Gancheira leve")}, {"PESO", 1.0}});
    db().insert("ORBIS_PCP.RECIPIENTE_INDUSTRIAL",
                {{"ID_RECIPIENTE_INDUSTRIAL", 2}, {"CODIGO", 2}, {"DESCRICAO", QStringLiteral("Tina")}, {"PESO", 1.5}});
    produtoCom({{"UTILIZA_RECIPIENTE_INDUSTRIAL", 1}, {"TARA_VARA", 0.2}});
    TF_ImpressaoEtiquetas& e = abreComProduto();

    // No box of the product today: the first recipient is suggested, no sticks.
    auto* painel = w<QWidget>("pnlTaraRecipienteIndustrial");
    ASSERT_TRUE(painel->isVisible());
    ASSERT_TRUE(w<QPushButton>("B_Tara")->isEnabled());
    EXPECT_EQ(w<QLabel>("lblTaraRecipiente")->text(), QStringLiteral("1.000"));
    const Peso taraComPrimeiro = taraExibida();

    // <Alt+F6> takes the operator to the recipient; the next one in the list is chosen.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::AltModifier);
    auto* recipiente = w<etq::dialogs::ListaConsulta>("cmbRecipienteIndustrial");
    ASSERT_TRUE(esperaAte([&] { return recipiente->hasFocus(); }));
    QTest::keyClick(recipiente, Qt::Key_Down);
    EXPECT_EQ(recipiente->chave().toInt(), 2);
    EXPECT_EQ(w<QLabel>("lblTaraRecipiente")->text(), QStringLiteral("1.500"));

    // Three sticks of 0.2, Enter goes back to the recipient.
    auto* varas = w<etq::dialogs::TNumEdit>("edtVaras");
    varas->setFocus();
    QTest::keyClicks(varas, QStringLiteral("3"));
    QTest::keyClick(varas, Qt::Key_Return);
    EXPECT_TRUE(recipiente->hasFocus());
    EXPECT_EQ(w<QLabel>("lblTaraVara")->text(), QStringLiteral("0.600"));
    const Peso tara = taraExibida();
    EXPECT_EQ(tara, taraComPrimeiro - Peso::deKg(1.0) + Peso::deKg(2.1));
    EXPECT_EQ(e.estado.pesagem.p_tara, tara.kg());
    etq::test::saveScreen(e, QStringLiteral("estacao-tara-recipiente"));

    // The weighing: net = gross less the whole tare, recipient and sticks included.
    const Peso bruto = Peso::deKg(15.0);
    ASSERT_TRUE(pesa(e, bruto, bruto - tara)) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w<QLabel>("lblPesoLiq")->text(), (bruto - tara).texto());
    ASSERT_TRUE(confirmaEEspera(e)) << op().messageTexts().join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 1) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Peso::deKg(caixa("PESO")), bruto - tara);
    EXPECT_EQ(Peso::deKg(caixa("TARA_TOTAL")), tara);
    EXPECT_EQ(caixa("QTDE_VARA"), 3);
    EXPECT_EQ(caixa("ID_RECIPIENTE_INDUSTRIAL"), 2);
    EXPECT_EQ(Peso::deKg(caixa("TARA_TOTAL_VARA")), Peso::deKg(0.6));
    EXPECT_EQ(Peso::deKg(caixa("PESO_RECIPIENTE")), Peso::deKg(1.5));
}

TEST_F(TarasEstacao, SemRecipienteAltF6NaoFazNadaEATaraEASoDaEmbalagem)
{
    montaPlanta();
    TF_ImpressaoEtiquetas& e = abreComProduto();
    EXPECT_FALSE(w<QWidget>("pnlTaraRecipienteIndustrial")->isVisible());
    EXPECT_FALSE(w<QPushButton>("B_Tara")->isEnabled());
    auto* produtoCampo = w<QLineEdit>("Edit2");
    produtoCampo->setFocus();
    QTest::keyClick(produtoCampo, Qt::Key_F6, Qt::AltModifier);
    EXPECT_TRUE(produtoCampo->hasFocus());
    EXPECT_EQ(e.estado.pesagem.vTaraTotalRecipiente, 0.0);
    EXPECT_GT(taraExibida(), Peso());
    // What the tare is made of: the product's packaging of 0.5 kg, no plastic, no hanging
    // equipment.
    EXPECT_EQ(w<QLabel>("lblEmbalagem")->text(), QStringLiteral("0.500"));
    EXPECT_EQ(w<QLabel>("lblPlastico")->text(), QStringLiteral("0.000"));
    EXPECT_EQ(w<QLabel>("lblCarretilha")->text(), QStringLiteral("0.000"));
    // The tare entry the station keeps holds the product's packaging.
    EXPECT_EQ(Peso::deKg(e.F_ImpressaoEtiquetasTara->NumEdit2->value()), Peso::deKg(0.5));
}

// Standard weights: a fixed one typed by the operator, or a variable one that replaces
// a weighing inside the product's band (10 kg, 0.5 below and above).
struct CasoPesoPadrao {
    const char* nome;
    const char* tipo;           // TIPO_PESO_PADRAO
    double liquido;             // the weighed net ("V") or the standard gross typed ("A")
    bool grava;
    double pesoGravado;         // for "A": the gross typed less the tare
    double pesoPadraoReal;
};

void PrintTo(const CasoPesoPadrao& c, std::ostream* os) { *os << c.nome; }

const CasoPesoPadrao kCasos[] = {
    {"VariavelDentroDaFaixa", "V", 10.4, true, 10.0, 10.4},
    {"VariavelNoLimiteDeCima", "V", 10.5, true, 10.0, 10.5},
    {"VariavelNoLimiteDeBaixo", "V", 9.5, true, 10.0, 9.5},
    {"VariavelAcimaDaFaixa", "V", 10.501, false, 0, 0},
    {"VariavelAbaixoDaFaixa", "V", 9.2, false, 0, 0},
    {"FixoDigitado", "A", 15.0, true, 0, 0},
    // A standard weight of 0 leaves nothing to confirm.
    {"FixoZeroNaoConfirma", "A", 0, false, 0, 0},
};

class PesoPadraoEstacao : public TarasEstacao, public ::testing::WithParamInterface<CasoPesoPadrao> {};

TEST_P(PesoPadraoEstacao, SubstituiOPesadoNaFaixaERecusaForaComAMensagem)
{
    const CasoPesoPadrao& c = GetParam();
    montaPlanta();
    produtoCom({{"PERMITE_PESO_PADRAO", 1}, {"TIPO_PESO_PADRAO", QString::fromLatin1(c.tipo)}, {"PESO_LIQUIDO", 10.0},
                {"VARIACAO_PESO_PADRAO_MINIMO", 0.5}, {"VARIACAO_PESO_PADRAO_MAXIMO", 0.5}});
    TF_ImpressaoEtiquetas& e = abreComProduto();
    const Peso tara = taraExibida();
    ASSERT_GT(tara, Peso());
    auto* padrao = w<QCheckBox>("CheckBox5");
    auto* variavel = w<QCheckBox>("cbPesoPadraoVariavel");
    auto* campo = w<etq::dialogs::TNumEdit>("ndtPesoPadrao");

    if (QLatin1String(c.tipo) == QLatin1String("A")) {
        // Fixed: the station offers the product's standard weight, the operator may type
        // another gross; the scale is not used.
        EXPECT_TRUE(padrao->isChecked());
        EXPECT_FALSE(variavel->isVisible());
        ASSERT_TRUE(campo->isVisible());
        EXPECT_EQ(Peso::deKg(campo->value()), Peso::deKg(10.0) + tara);
        EXPECT_EQ(w<QLabel>("lblPesoLiq")->text(), QStringLiteral("10.000"));
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QString::number(c.liquido));
        QTest::keyClick(campo, Qt::Key_Return);
        if (!c.grava) {
            EXPECT_FALSE(w<QPushButton>("BitBtn3")->isEnabled());
            w<QPushButton>("BitBtn3")->click();
            QTest::qWait(200);
            EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 0);
            return;
        }
        EXPECT_EQ(w<QLabel>("lblPesoLiq")->text(), (Peso::deKg(c.liquido) - tara).texto());
        ASSERT_TRUE(w<QPushButton>("BitBtn3")->isEnabled());
        ASSERT_TRUE(confirmaEEspera(e)) << op().messageTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 1) << op().messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Peso::deKg(caixa("PESO")), Peso::deKg(c.liquido) - tara);
        return;
    }

    // Variable: weighed on the scale, ticked and locked by the station.
    EXPECT_FALSE(padrao->isChecked());
    EXPECT_TRUE(variavel->isChecked());
    EXPECT_TRUE(variavel->isVisible());
    EXPECT_FALSE(variavel->isEnabled());
    ASSERT_TRUE(pesa(e, Peso::deKg(c.liquido) + tara, Peso::deKg(c.liquido))) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w<QLabel>("lblPesoLiq")->text(), Peso::deKg(c.liquido).texto());
    const bool rodou = confirmaEEspera(e);
    if (!c.grava) {
        EXPECT_FALSE(rodou);
        EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 0);
        ASSERT_FALSE(op().messages().isEmpty());
        const auto& m = op().messages().last();
        EXPECT_EQ(m.text, QStringLiteral("Peso Líquido Inválido\rDeve estar entre 9.500 Kg e 10.500 Kg !"));
        EXPECT_EQ(m.fontSize, 20);
        EXPECT_FALSE(e.estado.pesagem.validou);
        return;
    }
    ASSERT_TRUE(rodou) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA"), 1) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Peso::deKg(caixa("PESO")), Peso::deKg(c.pesoGravado));
    EXPECT_EQ(Peso::deKg(caixa("PESO_PADRAO_REAL")), Peso::deKg(c.pesoPadraoReal));
}

INSTANTIATE_TEST_SUITE_P(Casos, PesoPadraoEstacao, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
