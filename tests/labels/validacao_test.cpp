// Box validation: each check with its message and font size, in the order they run; a
// refused label records and prints nothing.
#include "labels/JobTest.h"

#include "db/Query.h"

#include <functional>

using namespace etq;
using namespace etq::test;
using labels::TEtiqueta;

namespace {

// Multi-line messages are compared character for character, and their line break is a bare
// carriage return.
const QString CR = QStringLiteral("\r");

// One refusal case. prepara spoils either the valid label or the database so that one check fails;
// mensagem builds the expected text; fonte is the font size the message must carry.
struct CasoValidacao {
    const char* nome;
    std::function<void(TEtiqueta&, JobTest&)> prepara;
    // The message; it may depend on the fixture's keys.
    std::function<QString(const TEtiqueta&, JobTest&)> mensagem;
    int fonte;
};

// The literals are UTF-8 source text with accented letters, so fromUtf8 keeps the accents intact.
QString fixo(const char* texto) { return QString::fromUtf8(texto); }

// Each case changes a single thing of etiquetaValida(), so the check named by the case is the
// first one to fail. A case that also broke an earlier check would get that check's message
// instead.
const CasoValidacao kCasos[] = {
    {"OrdemNaoEncontrada", [](TEtiqueta& e, JobTest&) { e.idTabelaPcp = 999999.0; },
     [](const TEtiqueta&, JobTest&) { return fixo("Ordem de Produção não informada!") + CR + fixo("É necessário Informar!"); }, 24},
    {"LoteNaoEncontrado", [](TEtiqueta& e, JobTest&) { e.numeroLote = 987654; },
     [](const TEtiqueta&, JobTest&) { return fixo("Informe o Lote!"); }, 35},
    {"ProdutoEmBranco", [](TEtiqueta& e, JobTest&) { e.codigoProduto = QStringLiteral("  "); },
     [](const TEtiqueta&, JobTest&) { return fixo("Informe o Produto!"); }, 35},
    {"SemPecas", [](TEtiqueta& e, JobTest&) { e.qtdPC = 0; },
     [](const TEtiqueta&, JobTest&) { return fixo("Informe a Quantidade de Peças!"); }, 35},
    {"TaraNegativa", [](TEtiqueta& e, JobTest&) { e.tara = -0.001; },
     [](const TEtiqueta&, JobTest&) { return fixo("Tara inválida, não pode ser negativa!"); }, 30},
    {"PesoZero", [](TEtiqueta& e, JobTest&) { e.pesoLiquido = 0; },
     [](const TEtiqueta&, JobTest&) { return fixo("Peso inválido!") + CR + fixo("Peso 0(zerado)!"); }, 30},
    {"AbaixoDoMinimoDePecas", [](TEtiqueta& e, JobTest&) { e.validaQtdMinima = true; e.qtdPcMinima = 3; },
     [](const TEtiqueta&, JobTest&) {
         // The valid label has 2 pieces (the traceability message below shows "(2)"). That is
         // below this minimum of 3 and above the maximum of 1 in the next case; the minimum
         // reappears in the text as "( Mínimo: 3 )".
         return fixo("Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR + fixo("( Mínimo: 3 )");
     }, 20},
    {"AcimaDoMaximoDePecas", [](TEtiqueta& e, JobTest&) { e.validaQtdMaxima = true; e.qtdPcMaxima = 1; },
     [](const TEtiqueta&, JobTest&) {
         return fixo("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 1 )");
     }, 20},
    {"ItemEmPausa",
     [](TEtiqueta&, JobTest& t) { t.db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"SITUACAO", "P"}}, "1 = 1"); },
     [](const TEtiqueta&, JobTest&) { return fixo("Item em Pausa!"); }, 35},
    {"ItemConcluido",
     [](TEtiqueta&, JobTest& t) { t.db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"SITUACAO", "C"}}, "1 = 1"); },
     [](const TEtiqueta&, JobTest&) { return fixo("Item já concluído!"); }, 35},
    {"ProducaoManualJaLancada",
     [](TEtiqueta&, JobTest& t) { t.db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"QUANTIDADE_PRODUZIDA", 5.0}}, "1 = 1"); },
     [](const TEtiqueta& e, JobTest& t) {
         // The expected text is built from the label's product code and the fixture's order key,
         // so it follows whatever keys the fixture created.
         return fixo("Operação não permitida! Já existe lançamento de produção manual para este produto ") + e.codigoProduto
                + fixo(" e OP ") + QString::number(t.ordem_.order) + fixo(" !");
     }, 18},
    {"PesoForaDosLimites",
     [](TEtiqueta& e, JobTest&) { e.validaPesoMinimoMaximo = true; e.pesoMinimo = 1; e.pesoMaximo = 10; },
     [](const TEtiqueta&, JobTest&) { return fixo("Peso inválido!") + CR + fixo("Deve estar entre 1.000 Kg e 10.000 Kg"); }, 23},
    {"ValidadeVencidaHojeAZeroHora",
     [](TEtiqueta& e, JobTest&) { e.dataValidade = QDateTime(QDate::currentDate(), QTime(0, 0)); },
     [](const TEtiqueta&, JobTest&) {
         return fixo("Data de Validade(") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + fixo(") inválida!!");
     }, 20},
    {"OrdemNaoIniciada",
     [](TEtiqueta& e, JobTest& t) {
         e.utilizaRendimento = true;
         // Setting DATA_FIM on every hours-history row ends the order's open period, so with yield
         // switched on the order counts as not started.
         t.db().exec(QStringLiteral("UPDATE ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP SET DATA_FIM = SYSDATE"));
     },
     [](const TEtiqueta&, JobTest&) { return fixo("Ordem de Produção não Iniciada pelo Controle de Produção!"); }, 25},
    {"SemParametroDeRendimento", [](TEtiqueta& e, JobTest&) { e.utilizaRendimento = true; },
     [](const TEtiqueta& e, JobTest&) {
         return fixo("Rendimento ativado!!!") + CR + fixo("Produto ") + e.codigoProduto
                + fixo(" não possui \"parâmetro de rendimento\" cadastrado.") + CR + fixo("Processo abortado!");
     }, 25},
    {"LinhaDeTendalSemCodigoDeFabrica",
     [](TEtiqueta& e, JobTest&) {
         e.origemProcessoLinha = QStringLiteral("T");
         e.imprimeCodigoFabricaCodBar = true;
         e.codigoFabricaCodBar.clear();
         e.numeroCaixa = QStringLiteral("T0001");
         e.qtdPC = 0;   // no check of other lines applies
     },
     [](const TEtiqueta&, JobTest& t) {
         return fixo("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => ")
                + QString::number(t.linha_);
     }, 20},
    {"RastreabilidadeSemPecasRestantes", [](TEtiqueta& e, JobTest&) { e.validaPcPrdRastreabilidade = true; },
     [](const TEtiqueta&, JobTest&) {
         // "(2)" is the valid label's piece count, and "(0)" is the remaining count when
         // traceability is switched on with nothing else prepared.
         return fixo("Rastreabilidade Ativada para esta OP!") + CR + CR
                + fixo("Quantidade de Peças informada (2) ultrapassou a quantidade restante possível(0) em Relação a "
                       "Matéria Prima que Entrou na Produção!");
     }, 18},
    {"RecepcaoRastreadaSemSaldo",
     [](TEtiqueta& e, JobTest& t) {
         // Reception 31 and its traced item 41 back the origin that the label points to through
         // idRastreioOrigem.
         t.db().insert("ORBIS_VEN.RECEPCAO_PRODUTO",
                       {{"ID_RECEPCAO_PRODUTO", 31}, {"CODIGO_EMPRESA", t.empresa_},
                        {"DATA_RECEPCAO", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}});
         t.db().insert("ORBIS_PCP.RECEPCAO_ITEM_RASTREADO",
                       {{"ID_RECEPCAO_ITEM_RASTREADO", 41}, {"ID_RECEPCAO_PRODUTO", 31},
                        {"SEQUENCIAL_PRODUTO", t.produto_}, {"CODIGO_UNIDADE_MEDIDA", "kg"}});
         // Two boxes share origin 41. The test expects the 15.0 kg box, which carries a reception
         // item, to be counted as received, and the 5.5 kg box to be counted as produced, giving
         // "15.00 Kg" and "5.50 Kg" in the message.
         t.db().box(t.ordem_, {{"ID_RASTREIO_ORIGEM", 41}, {"ID_ITEM_RECEPCAO_PRODUTO", 7}, {"PESO", 15.0}});
         t.db().box(t.ordem_, {{"ID_RASTREIO_ORIGEM", 41}, {"PESO", 5.5}});
         e.idRastreioOrigem = 41;
     },
     [](const TEtiqueta&, JobTest&) {
         return fixo("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 15.00 Kg, Quantidade Produzida "
                     "5.50 Kg. Ordem de Recebimento 31 de 02/03/2026 ID. Rastreio: 41");
     }, 18},
};

// Each parameter runs in a fresh JobTest, with its own database, printer and return.
class Validacao : public JobTest, public ::testing::WithParamInterface<CasoValidacao> {};

TEST_P(Validacao, RecusaComAMensagemETamanhoDeFonteENaoGravaNada)
{
    // The order matters. The label is spoiled first, then the boxes are counted and the expected
    // text is built before the run, because prepara may write to the database and mensagem reads
    // the fixture's keys.
    TEtiqueta e = etiquetaValida();
    GetParam().prepara(e, *this);
    const int caixasAntes = caixas();
    const QString esperada = GetParam().mensagem(e, *this);
    auto job = executa(e);

    // Exactly one message is expected: once a check refuses the label, no later check adds
    // another.
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].texto.toStdString(), esperada.toStdString());
    EXPECT_EQ(retorno_->mensagens[0].fonte, GetParam().fonte);
    // Every refusal is expected to carry the sound.
    EXPECT_TRUE(retorno_->mensagens[0].som);
    // The operator saw it as the standard message.
    ASSERT_EQ(op_->messages().size(), 1);
    EXPECT_EQ(op_->messages()[0].fontSize, GetParam().fonte);
    // Nothing is recorded or printed: the box count is unchanged, the printer is empty and the
    // not-printed lots table stays empty.
    EXPECT_EQ(caixas(), caixasAntes);
    EXPECT_TRUE(impressora_->impressas().isEmpty());
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"), 0);
    // No confirmation for a refused label; the station's summaries are refreshed all the same.
    EXPECT_EQ(retorno_->eventos, (QStringList{"inicio 1", "apos 1 de 1"}));
}

INSTANTIATE_TEST_SUITE_P(Casos, Validacao, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(JobTest, EmReimpressaoEReprocessoAsVerificacoesDaCaixaNaoSeAplicam)
{
    // "RE" and "RP" each run once with 0 pieces and an unknown order, either of which would be
    // refused in a normal job. Both labels are recorded, hence 2 boxes.
    for (const char* operacao : {"RE", "RP"}) {
        TEtiqueta e = etiquetaValida();
        e.operacaoProcessoTela = QString::fromLatin1(operacao);
        e.qtdPC = 0;
        e.idTabelaPcp = 999999.0;
        executa(e);
    }
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
    EXPECT_EQ(caixas(), 2);
}

TEST_F(JobTest, UmaRecusaNumJobComumSegueParaAProximaEtiquetaENumRetornoDeMateriaPrimaTerminaOJob)
{
    TEtiqueta comum = etiquetaValida();
    comum.qtdEtiquetas = 3;
    comum.qtdPC = 0;
    auto job = executa(comum);
    // Three refused labels give three box numbers and three messages: each refusal is reported and
    // the job goes on to the next label.
    EXPECT_EQ(job->numerosCaixa().size(), 3);
    EXPECT_EQ(retorno_->mensagens.size(), 3);

    retorno_->mensagens.clear();
    TEtiqueta retorno = comum;
    retorno.etiquetaRetornoMateriaPrima = true;
    retorno.pesoRetornoMateriaPrima = 30;
    retorno.qtdeEtiquetaRetorno = 3;
    // The same spoiled label as a raw-material return for 3 labels stops after the first one. The
    // 30 kg return is reported as "30.000Kg lançados".
    job = executa(retorno);
    EXPECT_EQ(job->numerosCaixa().size(), 1);
    // The refusal, then the return balance, which is checked even for a refused label.
    ASSERT_EQ(retorno_->mensagens.size(), 2);
    EXPECT_EQ(retorno_->mensagens[0].texto, QStringLiteral("Informe a Quantidade de Peças!"));
    EXPECT_TRUE(retorno_->mensagens[1].texto.startsWith(QStringLiteral("Atenção! Não há saldo para realizar o Retorno")));
    EXPECT_TRUE(retorno_->mensagens[1].texto.contains(QStringLiteral("30.000Kg lançados")));
    // No box in either job, since every label was refused.
    EXPECT_EQ(caixas(), 0);
}

TEST_F(JobTest, ItemDeOrdemGenericaQuePassaDaQuantidadeEConcluidoEACaixaGravada)
{
    // A target of 20 with a tolerance of 10 % gives a limit of 20 × 1.10 = 22.
    db().update("ORBIS_PCP.ITEM_TABELA_PCP", {{"QUANTIDADE_PRODUZIR", 20.0}, {"TOLERANCIA", 10.0}}, "1 = 1");
    // The earlier 10.0 kg box counts towards the produced total: 10 + 11.9 = 21.9, which stays
    // under 22, so the item keeps situation "A".
    db().box(ordem_, {{"PESO", 10.0}, {"NUMERO_CAIXA", "ANTERIOR"}});
    TEtiqueta e = etiquetaValida();
    e.OrdemProducaoGenerica = true;
    e.pesoLiquido = 11.9;   // 21.9 is below 22 (20 + 10 %)
    executa(e);
    EXPECT_EQ(db().scalar("SELECT SITUACAO FROM ORBIS_PCP.ITEM_TABELA_PCP").toString(), QStringLiteral("A"));
    e.pesoLiquido = 1;      // 21.9 + 1 passes it
    executa(e);
    // 21.9 + 1 = 22.9 passes 22, so the item is concluded. The 3 boxes are the earlier one plus
    // the two labels, both recorded.
    EXPECT_EQ(db().scalar("SELECT SITUACAO FROM ORBIS_PCP.ITEM_TABELA_PCP").toString(), QStringLiteral("C"));
    EXPECT_EQ(caixas(), 3);
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
}

} // namespace

namespace {

// Weight limits are met on the three decimals the plant sees: a net that is exactly a
// limit, however its double was summed, is within it; a gram outside is not.
struct CasoLimite {
    const char* nome;
    double pesoLiquido;
    double minimo;
    double maximo;
    double tara;
    bool grava;
};

// Each case sets its own net weight, limits and tare with the limits check switched on. grava
// tells whether a box is expected.
const CasoLimite kLimites[] = {
    // 0.3 + 0.6 is 0.8999999999999999 as a double, below a minimum of 0.9.
    {"SomaIgualAoMinimo", 0.3 + 0.6, 0.9, 10, 1, true},
    // 0.1 + 0.2 is 0.30000000000000004, above a maximum of 0.3.
    {"SomaIgualAoMaximo", 0.1 + 0.2, 0.1, 0.3, 1, true},
    {"UmGramaAbaixoDoMinimo", 0.899, 0.9, 10, 1, false},
    {"UmGramaAcimaDoMaximo", 0.301, 0.1, 0.3, 1, false},
    // 0.3 - 0.1 - 0.2 is -2.8e-17: a tare of nothing, not a negative one.
    {"TaraZeroPorDiferenca", 5, 1, 10, 0.3 - 0.1 - 0.2, true},
};

// Makes gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const CasoLimite& c, std::ostream* os) { *os << c.nome; }

class LimitesPeso : public JobTest, public ::testing::WithParamInterface<CasoLimite> {};

TEST_P(LimitesPeso, LimiteExatoGravaUmGramaForaRecusa)
{
    const CasoLimite& c = GetParam();
    TEtiqueta e = etiquetaValida();
    e.validaPesoMinimoMaximo = true;
    e.pesoLiquido = c.pesoLiquido;
    e.pesoMinimo = c.minimo;
    e.pesoMaximo = c.maximo;
    e.tara = c.tara;
    executa(e);
    EXPECT_EQ(caixas(), c.grava ? 1 : 0);
    if (c.grava) {
        // value(0) gives an empty message when the list is empty, so the failure text is safe to
        // build in either case.
        EXPECT_TRUE(retorno_->mensagens.isEmpty()) << retorno_->mensagens.value(0).texto.toStdString();
    } else {
        ASSERT_EQ(retorno_->mensagens.size(), 1);
        // Any refusal here must be the weight-limits message, not another check such as a negative
        // tare.
        EXPECT_TRUE(retorno_->mensagens[0].texto.startsWith(QStringLiteral("Peso inválido!\rDeve estar entre ")));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, LimitesPeso, ::testing::ValuesIn(kLimites),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
