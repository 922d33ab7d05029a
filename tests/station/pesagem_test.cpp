// The weighing's arithmetic and database questions, without a screen: the tare of a box
// from each of its sources, standard weights and their band, the production-date window,
// and the conclusion of an order item at its planned quantity.
#include "station/pesagem/CalculoTara.h"
#include "station/pesagem/LeituraTara.h"
#include "station/pesagem/ProducaoItem.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq::station;
using etq::session::Peso;

namespace {

// Every check compares Peso values for exact equality, so sums of decimals that are inexact in
// binary, such as 0.1 + 0.2, must come out equal, and several cases test exactly that. A table of
// CasoTara rows drives calculaTaras through each source of tare. The ItemProducao fixture gives
// each test its own HostDb and production line; tests insert product, order and box rows and then
// call the functions under test. Those functions take the product code 1000 plus the row id.
Peso kg(double v) { return Peso::deKg(v); }

// One row of the tare table; a nullopt linha means no product is named, and carretilha and
// gancheira default to an expected zero.
struct CasoTara {
    const char* nome;
    std::optional<LinhaTara> linha;
    EquipamentoSuspensao suspensao;
    double recipiente;
    double esperada;           // p_tara; < -100 means refused (negative)
    double carretilha = 0;
    double gancheira = 0;
};

// Builds a LinhaTara from plain kilograms and derives tara_embalagem as total minus packaging:
// 0.62 and 0.5 give 0.12.
LinhaTara linhaTara(double pesoEmbalagem, double taraTotal, double taraPrg = 0, int plastico = 0,
                    double pesoPlastico = 0)
{
    LinhaTara l;
    l.peso_embalagem = kg(pesoEmbalagem);
    l.tara_total = kg(taraTotal);
    l.tara_embalagem_prg = kg(taraPrg);
    l.utiliza_embalagem_plastica = plastico;
    l.peso_embalagem_plastica = kg(pesoPlastico);
    l.tara_embalagem = kg(taraTotal - pesoEmbalagem);
    return l;
}

// The leading true marks the product as a carcass; each pair of weights is the company parameter
// first, then the product's own value.
EquipamentoSuspensao carcaca(double carretilhaParam, double carretilhaProduto, bool gancheira = false,
                             double gancheiraParam = 0, double gancheiraProduto = 0)
{
    return {true, kg(carretilhaParam), kg(carretilhaProduto), gancheira, kg(gancheiraParam), kg(gancheiraProduto)};
}

class Taras : public testing::TestWithParam<CasoTara> {};

TEST_P(Taras, SomaCadaOrigem)
{
    const CasoTara& c = GetParam();
    // An empty result means calculaTaras refused the tare, which the sentinel below expects.
    const auto t = calculaTaras(c.linha, c.suspensao, kg(c.recipiente));
    if (c.esperada < -100) {
        EXPECT_FALSE(t) << c.nome;
        return;
    }
    ASSERT_TRUE(t) << c.nome;
    EXPECT_EQ(t->p_tara, kg(c.esperada)) << c.nome << ": " << t->p_tara.texto().toStdString();
    EXPECT_EQ(t->p_pesoCarretilha, kg(c.carretilha)) << c.nome;
    EXPECT_EQ(t->p_pesoGancheira, kg(c.gancheira)) << c.nome;
}

// Worked rows: with plastic, 0.62 - (0.5 - 0.05) = 0.17. All together, 0.6 - (0.3 - 0.1) + 1.0 rod
// + 2.1 container = 3.5. A product's own rod weight 0.9 replaces the parameter's 1.2. Zero total
// with 0.5 packaging gives -0.5, which is refused. Cases are named by index because gtest
// parameter names must be alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Taras,
    testing::Values(
        CasoTara{"sem produto, so o recipiente", std::nullopt, {}, 2.1, 2.1},
        CasoTara{"embalagem do produto", linhaTara(0.5, 0.62), {}, 0, 0.62},
        CasoTara{"tara do item da ordem vence a total", linhaTara(0.5, 0.62, 0.8), {}, 0, 0.8},
        CasoTara{"plastico desconta a diferenca", linhaTara(0.5, 0.62, 0, 1, 0.05), {}, 0, 0.17},
        CasoTara{"carcaca com carretilha do parametro", linhaTara(0, 0), carcaca(1.2, 0), 0, 1.2, 1.2},
        CasoTara{"carcaca com carretilha propria", linhaTara(0, 0), carcaca(1.2, 0.9), 0, 0.9, 0.9},
        CasoTara{"gancheira so quando o produto usa", linhaTara(0, 0), carcaca(1.2, 0, false, 0.3, 0), 0, 1.2, 1.2},
        CasoTara{"carretilha e gancheira propria", linhaTara(0.1, 0.1), carcaca(1.2, 0, true, 0.3, 0.35), 0, 1.65,
                 1.2, 0.35},
        CasoTara{"tudo junto com recipiente e varas", linhaTara(0.3, 0.6, 0, 1, 0.1), carcaca(1.0, 0), 2.1, 3.5,
                 1.0},
        CasoTara{"decimais que em binario nao fecham", linhaTara(0.1, 0.3), {}, 0.6, 0.9},
        CasoTara{"tara negativa recusada", linhaTara(0.5, 0.0, 0, 1, 0.0), {}, 0, -1000}),
    [](const testing::TestParamInfo<CasoTara>& i) { return "caso" + std::to_string(i.index); });

TEST(TaraPlastico, BrutoExibidoDevolveAEmbalagemExterna)
{
    // Outer packaging 0.5 with plastic 0.05: 0.45 comes off the base tare and the gross
    // shown adds the 0.5 back.
    const auto t = calculaTaras(linhaTara(0.5, 0.62, 0, 1, 0.05), {}, Peso());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->taraAgregada, kg(0.5));
    EXPECT_EQ(t->peso_embalagem_agregado, kg(0.05));
    // The net 9.83 is 10.0 minus the 0.17 tare, and the gross shown, 10.33, is that net plus
    // taraAgregada 0.5.
    const PesoExibido p = pesoDaLeitura(kg(10.0), *t);
    EXPECT_EQ(p.liquido, kg(9.83));
    EXPECT_EQ(p.brutoExibido, kg(10.33));
    // For a typed standard the gross shown is 10.45, which is the net 9.83 plus the full total
    // tare of 0.62.
    const PesoExibido padrao = pesoDoPadraoDigitado(kg(10.0), *t);
    EXPECT_EQ(padrao.liquido, kg(9.83));
    EXPECT_EQ(padrao.brutoExibido, kg(10.45));
}

TEST(TaraRecipiente, TresVarasNumRecipiente)
{
    // Three rods of 0.2 make 0.6 for the rods, and adding the 1.5 container gives 2.1; zero rods
    // with an empty container give zero.
    const TaraRecipiente r = calculaTaraRecipiente(3, kg(0.2), kg(1.5));
    EXPECT_EQ(r.vTaraTotalRecipiente, kg(2.1));
    EXPECT_EQ(r.vTaraTotalVara, kg(0.6));
    EXPECT_EQ(calculaTaraRecipiente(0, kg(0.2), Peso()).vTaraTotalRecipiente, Peso());
}

TEST(PesoPadraoVariavel, FaixaIncluiAsPontas)
{
    // The band runs from 10.0 - 0.3 to 10.0 + 0.6 and includes both ends, so a reading 0.001
    // beyond either end is outside it.
    const FaixaPeso f = faixaPesoPadraoVariavel(kg(10.0), kg(0.3), kg(0.6));
    EXPECT_EQ(f.minimo, kg(9.7));
    EXPECT_EQ(f.maximo, kg(10.6));
    EXPECT_TRUE(f.contem(kg(9.7)));
    EXPECT_TRUE(f.contem(kg(10.6)));
    EXPECT_FALSE(f.contem(kg(9.699)));
    EXPECT_FALSE(f.contem(kg(10.601)));
    // The band's ends made of decimals that do not add up in binary.
    const FaixaPeso g = faixaPesoPadraoVariavel(kg(0.3), Peso(), kg(0.6));
    EXPECT_TRUE(g.contem(kg(0.9)));
}

TEST(JanelaDataProducao, PontasAceitas)
{
    const QDate hoje(2026, 12, 15);
    // The window is two days either side of today, ends included: the 13th to the 17th are
    // accepted, the 12th and 18th are not.
    const JanelaDataProducao j = janelaDataProducao(hoje, 2);
    EXPECT_TRUE(j.contem(QDate(2026, 12, 13)));
    EXPECT_TRUE(j.contem(QDate(2026, 12, 17)));
    EXPECT_FALSE(j.contem(QDate(2026, 12, 12)));
    EXPECT_FALSE(j.contem(QDate(2026, 12, 18)));
}

class ItemProducao : public testing::Test {
protected:
    etq::test::HostDb db;
    // This is initialized from db, so it depends on db being declared first.
    qint64 line = db.line();
};

TEST_F(ItemProducao, PesoLiquidoPadraoDoProdutoOuZero)
{
    const qint64 p = db.product({{"PESO_LIQUIDO", 12.345}});
    // An unknown product code gives a zero weight rather than a failure.
    EXPECT_EQ(PesoLiquidoPadrao(1000 + p), kg(12.345));
    EXPECT_EQ(PesoLiquidoPadrao(999999), Peso());
}

TEST_F(ItemProducao, ItemPesadoConcluiAoAtingirOPlanejado)
{
    const qint64 p = db.product();
    const auto order = db.order(line, p, {}, {{"QUANTIDADE_PRODUZIR", 0.9}});
    // With unit "KG" the item counts the summed weight of its production boxes.
    const ItemEmProducao item{order.item, 1000 + p, QStringLiteral("KG"), order.order};
    db.box(order, {{"PESO", 0.3}, {"PRODUCAO", 1}});
    EXPECT_FALSE(VerificaQuantidadeProduzida(item));
    // The item stays "A" until the planned quantity is reached, when VerificaQuantidadeProduzida
    // marks it "C".
    EXPECT_EQ(situacaoItem(order.item), QStringLiteral("A"));
    // 0.3 + 0.6 is exactly the planned 0.9 (in doubles it is not).
    db.box(order, {{"PESO", 0.6}, {"PRODUCAO", 1}});
    EXPECT_TRUE(VerificaQuantidadeProduzida(item));
    EXPECT_EQ(situacaoItem(order.item), QStringLiteral("C"));
}

TEST_F(ItemProducao, ItemEmUnidadesContaCaixasDeProducao)
{
    const qint64 p = db.product();
    const auto order = db.order(line, p, {}, {{"QUANTIDADE_PRODUZIR", 2}});
    // With unit "U" each production box counts as one whatever it weighs, so the 1.0 kg box
    // completes the quantity of 2.
    const ItemEmProducao item{order.item, 1000 + p, QStringLiteral("U"), order.order};
    db.box(order, {{"PESO", 50.0}, {"PRODUCAO", 1}});
    db.box(order, {{"PESO", 50.0}, {"PRODUCAO", 0}});   // not production: does not count
    EXPECT_FALSE(VerificaQuantidadeProduzida(item));
    db.box(order, {{"PESO", 1.0}, {"PRODUCAO", 1}});
    EXPECT_TRUE(VerificaQuantidadeProduzida(item));
    EXPECT_EQ(situacaoItem(order.item), QStringLiteral("C"));
}

TEST_F(ItemProducao, DiasLimiteSemParametroEZero)
{
    const qint64 empresa = db.defaultCompany();
    // A null parameter reads as zero days.
    db.parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", QVariant()}});
    EXPECT_EQ(diasLimiteProducao(empresa), 0);
    db.parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 3}});
    EXPECT_EQ(diasLimiteProducao(empresa), 3);
}

} // namespace

namespace {

TEST_F(ItemProducao, TaraLidaDoBancoComEmbalagemEItemDaOrdem)
{
    // The fixture's packaging weighs 0.5 kg; individual wrapping 0.01 per piece.
    const qint64 p = db.product({{"EMBALAGEM_INDIVIDUAL", 0.01}, {"EMBALAGEM_COLETIVA", 0.02}});
    const auto order = db.order(line, p);
    // The third argument is the piece count that multiplies the individual wrapping.
    const auto linha = lerLinhaTara(1000 + p, order.item, 4);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->peso_embalagem, kg(0.5));
    EXPECT_EQ(linha->tara_total, kg(0.56));          // 0.5 + 4 x 0.01 + 0.02
    EXPECT_EQ(linha->tara_embalagem_prg, Peso());
    auto taras = calculaTaras(linha, {}, Peso());
    ASSERT_TRUE(taras);
    EXPECT_EQ(taras->p_tara, kg(0.56));

    // A tare fixed on the order item wins.
    db.update("ORBIS_PCP.ITEM_TABELA_PCP", {{"TARA_ORDEM_PRODUCAO", 0.7}}, "ID_ITEM_TABELA_PCP = :i", {{"i", order.item}});
    // Once the order item has a tare, it replaces the packaging weight in the line and becomes
    // p_tara.
    const auto comOrdem = lerLinhaTara(1000 + p, order.item, 4);
    ASSERT_TRUE(comOrdem);
    EXPECT_EQ(comOrdem->peso_embalagem, kg(0.7));
    EXPECT_EQ(calculaTaras(comOrdem, {}, Peso())->p_tara, kg(0.7));
    // An unknown product yields no line at all.
    EXPECT_FALSE(lerLinhaTara(999999, order.item, 1));
}

TEST_F(ItemProducao, SuspensaoDaCarcacaUsaOParametroDaEmpresa)
{
    db.parameters(db.defaultCompany(), {{"TARA_CARRETILHA", 1.25}, {"TARA_GANCHEIRA", 0.4}});
    // With the company's rod and hanger parameters set, a "CCO" product counts as a carcass and
    // its tares are those parameters; "DES" is not a carcass.
    const EquipamentoSuspensao s = lerSuspensao({QStringLiteral("CCO"), 0, 1, 0}, db.defaultCompany());
    EXPECT_TRUE(s.produtoCarcaca);
    const auto t = calculaTaras(LinhaTara{}, s, Peso());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->p_pesoCarretilha, kg(1.25));
    EXPECT_EQ(t->p_pesoGancheira, kg(0.4));
    EXPECT_FALSE(lerSuspensao({QStringLiteral("DES"), 0, 1, 0}, db.defaultCompany()).produtoCarcaca);
}

} // namespace
