// The label job's traceability check: with piece control on, a label whose pieces exceed
// what is left of the raw material that went into the order is refused. Each case puts
// raw material (deboning and carcass weighings) and boxes into the order and checks the
// remaining count three ways: one piece more is refused with the count in the message,
// exactly the remaining pieces are recorded, and then no piece is left.
#include "JobTest.h"
#include "support/PecasRastreadas.h"

#include <functional>

using namespace etq;
using etq::labels::TEtiqueta;
using etq::test::JobTest;

namespace {

// Weighings and boxes in kGrupo count against the order's product, which SetUp puts in that group;
// kGrupoComposto is reached only through the composition row in GrupoEComposicao.
constexpr qint64 kGrupo = 7;
constexpr qint64 kGrupoComposto = 8;

// One case: a name, the preparation run on the fixture, and the pieces that should remain
// afterwards.
struct CasoPecas {
    const char* nome;
    std::function<void(JobTest&)> prepara;
    int restante;
};

// A box already in the order, numbered apart from the numbers the job draws.
void caixa(JobTest& t, const test::OrderIds& onde, test::Cols cols)
{
    // The counter is static, so PREP numbers stay distinct across every case run in the process.
    static int n = 0;
    cols.insert(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("PREP%1").arg(++n));
    t.db().box(onde, cols);
}

void linhaDaOrdem(JobTest& t, const char* tipo)
{
    // The case's process type is written on the test line; the carcass cases use "M".
    t.db().update(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"), {{"TIPO_PROCESSO", QString::fromLatin1(tipo)}},
                  QStringLiteral("ID_LINHA_PRODUCAO = :l"), {{"l", t.linha_}});
}

const CasoPecas kCasos[] = {
    {"CabecasDaDesossaJaProduzidas",
     [](JobTest& t) {
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 2);
         // Two deboning weighings less a box of 2 pieces leave 0, even though the box has PRODUCAO
         // 0.
         caixa(t, t.ordem_, {{"QUANTIDADE", 2}, {"PRODUCAO", 0}});   // every box of the product counts
     },
     0},
    {"CabecasDaDesossaMenosCaixas",
     [](JobTest& t) {
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 5);
         // Five weighings on the deboning line count; the three of type "E" do not. Less the box
         // of 1, that leaves 4.
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 3, QStringLiteral("E"));   // not a deboning line
         caixa(t, t.ordem_, {{"QUANTIDADE", 1}});
     },
     4},
    {"FatorMultiplicaAsCabecas",
     [](JobTest& t) {
         // A factor of 2 on the item doubles the 3 weighings to 6; less the box of 1, that leaves
         // 5.
         t.db().update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"FATOR_RASTREABILIDADE_DESOSSA", 2}},
                       QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", t.ordem_.item}});
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 3);
         caixa(t, t.ordem_, {{"QUANTIDADE", 1}});
     },
     5},
    {"CarcacasDoDiaNaLinhaDeMiudos",
     [](JobTest& t) {
         linhaDaOrdem(t, "M");
         test::destinoRastreado(t.db(), QStringLiteral("S"), true);
         test::carcacas(t.db(), t.ordem_.order, {"EX", "EX", "NR"});
         test::carcacas(t.db(), t.ordem_.order, {"EX"}, 1);   // another day's slaughter
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 1);
     },
     3},
    {"CarcacasPeloDestinoDaOrdemDeVenda",
     [](JobTest& t) {
         linhaDaOrdem(t, "M");
         test::destinoRastreado(t.db(), QStringLiteral("S"), true);
         test::ordemVendaDoItem(t.db(), t.ordem_.item, test::destinoRastreado(t.db(), QStringLiteral("N"), false));
         test::carcacas(t.db(), t.ordem_.order, {"EX", "NR", "DS"});
     },
     2},
    {"CarcacasNaoContamForaDaLinhaDeMiudos",
     [](JobTest& t) {
         test::destinoRastreado(t.db(), QStringLiteral("N"), true);
         test::carcacas(t.db(), t.ordem_.order, {"EX", "NR"});
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 1);
     },
     1},
    {"GrupoEComposicao",
     [](JobTest& t) {
         // Ten weighings, less 4 pieces of the other product with factor 2 (counted as 2), less 3
         // pieces of the composite product's group (counted as 3), leave 5.
         test::pesagensDesossa(t.db(), t.ordem_.order, kGrupo, 10);
         const qint64 outro = t.db().product({{"ID_GRUPO", kGrupo}});
         const qint64 itemOutro = t.db().item(t.ordem_.order, outro, {{"FATOR_RASTREABILIDADE_DESOSSA", 2}});
         caixa(t, {t.ordem_.order, itemOutro}, {{"SEQUENCIAL_PRODUTO", outro}, {"QUANTIDADE", 4}});   // 2
         t.db().insert(QStringLiteral("ORBIS_PCP.FAMILIA_COMPOSICAO_PRODUTO"),
                       {{"ID_FAMILIA_COMPOSICAO_PRODUTO", 1}, {"SEQUENCIAL_PRODUTO", t.produto_}, {"ID_GRUPO", kGrupoComposto}});
         const qint64 composto = t.db().product({{"ID_GRUPO", kGrupoComposto}});
         caixa(t, t.ordem_, {{"SEQUENCIAL_PRODUTO", composto}, {"QUANTIDADE", 3}});   // 3
     },
     5},
};

// The exact refusal text, in which each pair of CR characters separates the heading from the
// counts.
QString recusa(int quantidade, int restante)
{
    const QString cr(QLatin1Char('\r'));
    return QStringLiteral("Rastreabilidade Ativada para esta OP!") + cr + cr + QStringLiteral("Quantidade de Peças informada (")
           + QString::number(quantidade) + QStringLiteral(") ultrapassou a quantidade restante possível(")
           + QString::number(restante) + QStringLiteral(") em Relação a Matéria Prima que Entrou na Produção!");
}

class PecasRestantes : public JobTest, public ::testing::WithParamInterface<CasoPecas> {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // Putting the order's product in kGrupo makes the group's weighings and boxes count for
        // it.
        test::defineGrupo(db(), produto_, kGrupo);
    }
    TEtiqueta comPecas(int pecas) const
    {
        TEtiqueta e = etiquetaValida();
        // Piece control is switched on, so the pieces are checked against what remains.
        e.validaPcPrdRastreabilidade = true;
        e.qtdPC = pecas;
        return e;
    }
};

} // namespace

TEST_P(PecasRestantes, RecusaAlemDoRestanteGravaOQueRestaEDepoisNadaResta)
{
    GetParam().prepara(*this);
    const int restante = GetParam().restante;
    const int caixasAntes = caixas();

    // One piece more than what remains is refused with source 18, and no box is recorded.
    executa(comPecas(restante + 1));
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].texto.toStdString(), recusa(restante + 1, restante).toStdString());
    EXPECT_EQ(retorno_->mensagens[0].fonte, 18);
    EXPECT_EQ(caixas(), caixasAntes) << "a refused label records no box";

    // With 0 remaining the step that records exactly what is left is skipped, since there is
    // nothing to record.
    if (restante > 0) {
        executa(comPecas(restante));
        EXPECT_EQ(retorno_->mensagens.size(), 1) << "exactly the remaining pieces pass";
        EXPECT_EQ(caixas(), caixasAntes + 1);
    }

    // No piece is left now.
    executa(comPecas(1));
    // retorno_ keeps the messages of earlier runs, so the new refusal is the second one; the label
    // that was recorded added no message.
    ASSERT_EQ(retorno_->mensagens.size(), 2);
    EXPECT_EQ(retorno_->mensagens[1].texto.toStdString(), recusa(1, 0).toStdString());
    EXPECT_EQ(caixas(), caixasAntes + (restante > 0 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Casos, PecasRestantes, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });
