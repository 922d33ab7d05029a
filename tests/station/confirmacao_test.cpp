// The confirm button's checks: each refusal with its message, font size and focus, and
// nothing recorded; the date window's ends; the variable standard weight.
#include "station/pesagem/ValidacaoConfirmacao.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace etq::station;
using etq::session::Peso;
using Situacao = ResultadoConfirmacao::Situacao;
using Foco = ResultadoConfirmacao::Foco;

namespace {

// Fixture that builds, on the in-memory host database, a company whose production day limit is 2,
// a product with a registered net of 10 kg and an order for it on a fresh line. It then fills the
// confirmation input so that it passes every check. Each refusal case below changes only one thing
// on top of it.
class Confirmacao : public testing::Test {
protected:
    void SetUp() override
    {
        etq::test::ensureApplication();
        empresa = db.defaultCompany();
        // The limit of 2 days, with the fixed day of 15/12/2026, gives the window 13/12/2026 to
        // 17/12/2026. The date cases and the date message quote that window.
        db.parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 2}});
        produto = db.product({{"PESO_LIQUIDO", 10.0}});
        ordem = db.order(db.line(), produto);
        e.codigoProduto = QString::number(1000 + produto);
        // Old and new item ids both name the order's item. This lets the "item concluido" case
        // clear the new one while the old one still points at the row it marks concluded.
        e.id_item_tabela_pcp_new = QString::number(ordem.item);
        e.id_item_tabela_pcp_old = QString::number(ordem.item);
        e.vIdTabelaPcP = ordem.order;
        e.codigoEmpresa = empresa;
        // A fixed day keeps the dates in the expected messages the same on every run.
        e.hoje = QDate(2026, 12, 15);
        e.dataImpressao = e.hoje;
        e.quantidadePecas = 4;
        // Net and tare arrive as the screen's text with three decimals. A valid run turns them
        // into the weights 12.345 kg and 0.5 kg.
        e.liquidoExibido = QStringLiteral("12.345");
        e.taraExibida = QStringLiteral("0.500");
    }

    etq::test::HostDb db;
    etq::test::ScriptedOperator operador;
    qint64 empresa = 0;
    qint64 produto = 0;
    etq::test::OrderIds ordem;
    EntradaConfirmacao e;
};

// The untouched input is Valida and carries the screen's net, tare, pieces and day into the
// result. It shows no message and leaves ORBIS_PCP.LOTE_ENTRADA empty, so validation alone records
// nothing.
TEST_F(Confirmacao, PesagemBoaPassaComOsValoresDaTela)
{
    const ResultadoConfirmacao r = validaConfirmacao(e);
    EXPECT_EQ(r.situacao, Situacao::Valida);
    EXPECT_TRUE(r.validou);
    EXPECT_EQ(r.Peso_Gravar, Peso::deKg(12.345));
    EXPECT_EQ(r.p_tara, Peso::deKg(0.5));
    EXPECT_EQ(r.p_quantidade, 4);
    EXPECT_EQ(r.p_data, e.hoje);
    EXPECT_TRUE(operador.messageTexts().isEmpty());
    EXPECT_EQ(db.count("ORBIS_PCP.LOTE_ENTRADA"), 0);
}

// One refused confirmation: prepara edits the input or the database, and the rest is what must
// come back. A positive fonte means a standard-style message with that font size and the error
// sound; zero means a warning-icon message instead.
struct CasoRecusa {
    const char* nome;
    std::function<void(EntradaConfirmacao&, etq::test::HostDb&)> prepara;
    const char* mensagem;
    int fonte;
    Situacao situacao;
    Foco foco;
    bool validou;
};

class Recusas : public Confirmacao, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(Recusas, MensagemFonteFocoENadaGravado)
{
    const CasoRecusa& c = GetParam();
    c.prepara(e, db);
    const ResultadoConfirmacao r = validaConfirmacao(e);
    EXPECT_EQ(r.situacao, c.situacao) << c.nome;
    EXPECT_EQ(r.foco, c.foco) << c.nome;
    EXPECT_EQ(r.validou, c.validou) << c.nome;
    const auto mensagens = operador.messages();
    // Each refusal shows exactly one message.
    ASSERT_EQ(mensagens.size(), 1) << c.nome;
    EXPECT_EQ(mensagens.front().text, QString::fromUtf8(c.mensagem)) << c.nome;
    if (c.fonte > 0) {
        EXPECT_EQ(mensagens.front().style, etq::session::MessageStyle::Standard) << c.nome;
        EXPECT_EQ(mensagens.front().fontSize, c.fonte) << c.nome;
        EXPECT_TRUE(mensagens.front().errorSound) << c.nome;
    } else {
        EXPECT_EQ(mensagens.front().icon, etq::session::MessageIcon::Warning) << c.nome;
    }
    // No refusal writes an entry row, not even those where validou stays true.
    EXPECT_EQ(db.count("ORBIS_PCP.LOTE_ENTRADA"), 0) << c.nome;
}

// Test names come from the index, since the case names hold spaces and accents that parameterized
// test names cannot carry.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Recusas,
    testing::Values(
        CasoRecusa{"etiquetas internas",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) { e.exigeEtiquetaInterna = true; },
                   "É necessário informar as etiquetas Internas <F3> ", 18, Situacao::Recusada, Foco::Produto, false},
        CasoRecusa{"lotes de abate",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) {
                       e.loteAbateEtiqueta = true;
                       e.painelLoteAbateVisivel = true;
                   },
                   "É necessário confirmar os Lotes <F3> ", 18, Situacao::Recusada, Foco::Produto, false},
        CasoRecusa{"item concluido",
                   [](EntradaConfirmacao& e, etq::test::HostDb& db) {
                       // Marks the item as concluded ("C") through the old id, then clears the new
                       // id; the expected result is "Item já concluído!".
                       db.update("ORBIS_PCP.ITEM_TABELA_PCP", {{"SITUACAO", QStringLiteral("C")}},
                                 "ID_ITEM_TABELA_PCP = :i", {{"i", e.id_item_tabela_pcp_old.toLongLong()}});
                       e.id_item_tabela_pcp_new.clear();
                   },
                   "Item já concluído!", 18, Situacao::Recusada, Foco::Produto, false},
        CasoRecusa{"ordem invalida", [](EntradaConfirmacao& e, etq::test::HostDb&) { e.vIdTabelaPcP = 0; },
                   "Ordem de Produção inválida!\rVerifique se a OP existe e foi iniciada pelo controle de Produção",
                   18, Situacao::Recusada, Foco::Produto, false},
        CasoRecusa{"sem dias limite",
                   [](EntradaConfirmacao& e, etq::test::HostDb& db) {
                       // With the day limit removed, the check ends as Abortada with focus on the
                       // date. The other date case ends as NaoGrava instead.
                       db.parameters(e.codigoEmpresa.toLongLong(), {{"DIAS_LIMITE_PRODUCAO", QVariant()}});
                   },
                   "É necessário parametrizar \"Dias Limite de Produção\" no cadastro de parâmetro de produção, aba "
                   "Pesagem Desossa",
                   0, Situacao::Abortada, Foco::Data, false},
        CasoRecusa{"data fora do limite",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) { e.dataImpressao = e.hoje.addDays(3); },
                   "Data de Impressão não permitida! \r\nSão válidas apenas datas entre 13/12/2026 e 17/12/2026 "
                   "conforme limite de 2 dias configurado nos parametros de produção, aba Pesagem Desossa!",
                   0, Situacao::NaoGrava, Foco::Data, false},
        CasoRecusa{"liquido negativo",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) { e.liquidoExibido = QStringLiteral("-0.001"); },
                   "Peso Líquido inválido!\rVerifique o peso para não ser negativo", 18, Situacao::Recusada,
                   Foco::Nenhum, true},
        CasoRecusa{"pre-etiqueta",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) { e.utilizaPrePesagem = true; },
                   "É Necessário ler a Pré-Etiqueta!", 18, Situacao::Recusada, Foco::Nenhum, true},
        CasoRecusa{"peso padrao variavel fora da faixa",
                   [](EntradaConfirmacao& e, etq::test::HostDb&) {
                       // Band around the product's 10 kg: 10 - 0.5 = 9.5 up to 10 + 1000.5 =
                       // 1010.5, shown as "1,010.500" in the message. The displayed 9.499 sits
                       // 0.001 under the lower end, so the result is NaoGrava with focus on the
                       // standard weight field and a size-20 message.
                       e.pesoPadraoVariavel = true;
                       e.pesoLiquidoProduto = Peso::deKg(10.0);
                       e.variacaoMinima = Peso::deKg(0.5);
                       e.variacaoMaxima = Peso::deKg(1000.5);
                       e.liquidoExibido = QStringLiteral("9.499");
                   },
                   "Peso Líquido Inválido\rDeve estar entre 9.500 Kg e 1,010.500 Kg !", 20, Situacao::NaoGrava,
                   Foco::PesoPadrao, false}),
    [](const testing::TestParamInfo<CasoRecusa>& i) { return "caso" + std::to_string(i.index); });

// Both ends of the window pass: 15/12 - 2 = 13/12 and 15/12 + 2 = 17/12 are Valida, so the window
// is inclusive. The refusal case one day further out (+3) is rejected.
TEST_F(Confirmacao, DataNasPontasDaJanelaEAceita)
{
    for (int d : {-2, 2}) {
        e.dataImpressao = e.hoje.addDays(d);
        EXPECT_EQ(validaConfirmacao(e).situacao, Situacao::Valida) << d;
    }
    EXPECT_TRUE(operador.messageTexts().isEmpty());
}

// A zero net is Valida here. Among the cases shown, only a negative net (-0.001) is refused, and
// that refusal still reports validou true.
TEST_F(Confirmacao, LiquidoZeroPassaAqui)
{
    e.liquidoExibido = QStringLiteral("0.000");
    EXPECT_EQ(validaConfirmacao(e).situacao, Situacao::Valida);
}

// The band runs from 10.0 - 0.3 = 9.7 to 10.0 + 0.6 = 10.6, and a reading exactly at the top end
// is accepted. The reading is kept in vPesoPadraoReal, while the product's net, not the reading,
// becomes Peso_Gravar.
TEST_F(Confirmacao, PesoPadraoVariavelNaFaixaGravaOPesoDoProduto)
{
    e.pesoPadraoVariavel = true;
    e.pesoLiquidoProduto = Peso::deKg(10.0);
    e.variacaoMinima = Peso::deKg(0.3);
    e.variacaoMaxima = Peso::deKg(0.6);
    e.liquidoExibido = QStringLiteral("10.6");   // the band's upper end
    const ResultadoConfirmacao r = validaConfirmacao(e);
    EXPECT_EQ(r.situacao, Situacao::Valida);
    EXPECT_EQ(r.vPesoPadraoReal, Peso::deKg(10.6));
    EXPECT_EQ(r.Peso_Gravar, Peso::deKg(10.0));   // the product's registered net
}

} // namespace
