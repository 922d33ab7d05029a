// The traceability-pieces display of the product workflow: a product entered on an order
// under piece control shows the heads of raw material that went into the order and the
// pieces made of them. Each case puts raw material and boxes in the in-memory host
// database and reads the four figures the operator sees.
#include "station/FluxoProdutoTest.h"
#include "support/PecasRastreadas.h"

#include <functional>

using namespace etq;
using etq::test::FluxoProdutoTest;

namespace {

constexpr qint64 kGrupo = 7;          // the product's group
constexpr qint64 kGrupoComposto = 8;  // a group whose pieces count for the product

struct CasoRastreabilidade {
    const char* nome;
    std::function<void(FluxoProdutoTest&)> prepara;
    const char* totais;
    const char* produzidas;
    const char* produzidasGrupo;
    const char* restante;
};

void ordemEmLinha(FluxoProdutoTest& t, const char* tipo)
{
    t.db->update(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"), {{"TIPO_PROCESSO", QString::fromLatin1(tipo)}},
                 QStringLiteral("ID_LINHA_PRODUCAO = :l"), {{"l", t.linha}});
}

void caixa(FluxoProdutoTest& t, const test::OrderIds& onde, const test::Cols& cols)
{
    t.db->box(onde, cols);
    ++t.caixasPreparadas;
}

const CasoRastreabilidade kCasos[] = {
    {"SemMateriaPrimaNemCaixas", [](FluxoProdutoTest&) {}, "0.00", "0", "0", "0.00"},
    {"CabecasDaDesossaMenosAsCaixasDeProducao",
     [](FluxoProdutoTest& t) {
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 5);
         caixa(t, t.ordem, {{"QUANTIDADE", 1}});
         caixa(t, t.ordem, {{"QUANTIDADE", 1}});
         caixa(t, t.ordem, {{"QUANTIDADE", 3}, {"PRODUCAO", 0}});   // not a production box
     },
     "5.00", "2", "0", "3.00"},
    {"SoDesossaDeLinhaDeDesossaEMateriaPrimaDoGrupo",
     [](FluxoProdutoTest& t) {
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 3);
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 2, QStringLiteral("E"));
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 4, QStringLiteral("D"), false);
     },
     "3.00", "0", "0", "3.00"},
    {"FatorDoItemArredondaAsPecasParaCima",
     [](FluxoProdutoTest& t) {
         t.db->update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"FATOR_RASTREABILIDADE_DESOSSA", 2}},
                      QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", t.ordem.item}});
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 4);
         caixa(t, t.ordem, {{"QUANTIDADE", 3}});   // 1.5 pieces: 2
     },
     "4.00", "2", "0", "2.00"},
    {"GrupoPeloFatorDoProprioItemMaisComposicao",
     [](FluxoProdutoTest& t) {
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 10);
         // Another product of the group on its own item (factor 2): 3 / 2 = 1.5, so 2.
         const qint64 outro = t.db->product({{"ID_GRUPO", kGrupo}});
         const qint64 itemOutro = t.db->item(t.ordem.order, outro, {{"FATOR_RASTREABILIDADE_DESOSSA", 2}});
         caixa(t, {t.ordem.order, itemOutro}, {{"SEQUENCIAL_PRODUTO", outro}, {"QUANTIDADE", 3}});
         // Booked on this product's item it is not the group's.
         caixa(t, t.ordem, {{"SEQUENCIAL_PRODUTO", outro}, {"QUANTIDADE", 5}});
         // A group listed for this product: its pieces are composition pieces.
         t.db->insert(QStringLiteral("ORBIS_PCP.FAMILIA_COMPOSICAO_PRODUTO"),
                      {{"ID_FAMILIA_COMPOSICAO_PRODUTO", 1}, {"SEQUENCIAL_PRODUTO", t.produto}, {"ID_GRUPO", kGrupoComposto}});
         const qint64 composto = t.db->product({{"ID_GRUPO", kGrupoComposto}});
         caixa(t, t.ordem, {{"SEQUENCIAL_PRODUTO", composto}, {"QUANTIDADE", 2}});
     },
     "10.00", "0", "4", "6.00"},
    {"CarcacasDoDiaNaLinhaDeMiudosModeloS",
     [](FluxoProdutoTest& t) {
         ordemEmLinha(t, "M");
         test::carcacas(*t.db, t.ordem.order, {"EX", "EX", "NR", "EX"});
         test::carcacas(*t.db, t.ordem.order, {"EX", "EX"}, 1);   // slaughtered the day before
     },
     "3.00", "0", "0", "3.00"},
    {"ModeloNContaTambemNaoRastreadas",
     [](FluxoProdutoTest& t) {
         ordemEmLinha(t, "M");
         t.db->update(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"), {{"MODELO_RASTREABILIDADE", QStringLiteral("N")}},
                      QStringLiteral("TIPO_DESTINO = 'D'"));
         test::carcacas(*t.db, t.ordem.order, {"EX", "NR", "DS"});
         caixa(t, t.ordem, {{"QUANTIDADE", 1}});
     },
     "2.00", "1", "0", "1.00"},
    {"ItemComOrdemDeVendaUsaODestinoDela",
     [](FluxoProdutoTest& t) {
         ordemEmLinha(t, "M");
         // The default destination would count "NR" too; the sales order's does not.
         t.db->update(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"), {{"MODELO_RASTREABILIDADE", QStringLiteral("N")}},
                      QStringLiteral("TIPO_DESTINO = 'D'"));
         test::ordemVendaDoItem(*t.db, t.ordem.item, test::destinoRastreado(*t.db, QStringLiteral("B"), false));
         test::carcacas(*t.db, t.ordem.order, {"EX", "NR", "EX"});
     },
     "2.00", "0", "0", "2.00"},
    {"CarcacasNaoContamNumaLinhaDeDesossa",
     [](FluxoProdutoTest& t) {
         test::carcacas(*t.db, t.ordem.order, {"EX", "EX"});
         test::pesagensDesossa(*t.db, t.ordem.order, kGrupo, 1);
     },
     "1.00", "0", "0", "1.00"},
};

class Rastreabilidade : public FluxoProdutoTest, public ::testing::WithParamInterface<CasoRastreabilidade> {
protected:
    void SetUp() override
    {
        FluxoProdutoTest::SetUp();
        test::defineGrupo(*db, produto, kGrupo);
        // Piece control by the default domestic destination (the order has no sales order).
        test::destinoRastreado(*db, QStringLiteral("S"), true);
    }
    QStringList figuras() const
    {
        return {form->lblPecasTotais->text(), form->lblPecasProduzidas->text(), form->lblPecasProduzidasGrupo->text(),
                form->lblPecasRestante->text()};
    }
};

} // namespace

TEST_P(Rastreabilidade, MostraAsPecasDaOrdem)
{
    GetParam().prepara(*this);
    digita(codigo(produto));
    EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(fluxo->dados().utilizaControlePC);
    EXPECT_FALSE(form->gbRastreabilidadePc->isHidden());
    const QStringList esperadas{QString::fromLatin1(GetParam().totais), QString::fromLatin1(GetParam().produzidas),
                                QString::fromLatin1(GetParam().produzidasGrupo), QString::fromLatin1(GetParam().restante)};
    EXPECT_EQ(figuras().join(QLatin1Char(' ')).toStdString(), esperadas.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Casos, Rastreabilidade, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Rastreabilidade, UmaCaixaNovaApareceQuandoAsPecasSaoReabertas)
{
    test::pesagensDesossa(*db, ordem.order, kGrupo, 4);
    digita(codigo(produto));
    ASSERT_EQ(form->lblPecasRestante->text(), QStringLiteral("4.00"));
    // After a label the job has the station reopen the figures.
    db->box(ordem, {{"QUANTIDADE", 3}});
    ++caixasPreparadas;
    fluxo->ReabreRastreabilidade();
    EXPECT_EQ(form->lblPecasProduzidas->text(), QStringLiteral("3"));
    EXPECT_EQ(form->lblPecasRestante->text(), QStringLiteral("1.00"));
}

TEST_F(Rastreabilidade, SemControleDePecasOGrupoFicaEscondidoEVazio)
{
    test::pesagensDesossa(*db, ordem.order, kGrupo, 4);
    // The line switches piece control off.
    contexto.desativarControlePc = 1;
    digita(codigo(produto));
    EXPECT_FALSE(fluxo->dados().utilizaControlePC);
    EXPECT_TRUE(form->gbRastreabilidadePc->isHidden());
    EXPECT_TRUE(form->lblPecasTotais->text().isEmpty());
    EXPECT_FALSE(fluxo->dados().rastreabilidade.has_value());
}
