// Order location and product details against the in-memory host database: which order a
// product's boxes go to on each kind of line, when the list is rebuilt, and what the
// details carry to the weighing and the label.
#include "station/produto/LocalizacaoOrdem.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::station;
using etq::test::HostDb;

namespace {

// Today at midnight, the base for programmed dates in these tests.
QDateTime hoje() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

// Each test gets a fresh in-memory host database; dados is the product data every location writes
// into, reset with DadosProduto() where a test locates more than once.
class Localizacao : public ::testing::Test {
protected:
    // A context as the station would build it for a line of the given process type: the login
    // origin is the type itself, the station origin is derived by origemEstacao, and order choice
    // and piece count are switched on.
    ContextoProduto contexto(qint64 linha, const QString& tipo)
    {
        ContextoProduto c;
        c.empresa = db.defaultCompany();
        c.linha = linha;
        c.tipoProcesso = tipo;
        c.origemLogin = tipo;
        c.Origem = origemEstacao(tipo);
        c.permiteSelecionarOp = 1;
        c.informarQtdePecas = 1;
        return c;
    }
    QString codigo(qint64 produto)
    {
        return db.scalar(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :s"),
                         {{"s", produto}}).toString();
    }
    // What product entry does before it asks the details: the field's code is the new one.
    LocalizacaoOrdem::Resultado entra(LocalizacaoOrdem& l, const ContextoProduto& c, const QString& cod,
                                      bool combo = true)
    {
        // codigo_produto_new is set first because localiza works with it; the same code is passed
        // as both code arguments.
        dados.codigo_produto_new = cod;
        return l.localiza(c, dados, cod, cod, combo);
    }

    HostDb db;
    DadosProduto dados;
};

} // namespace

TEST(DiaProducao, BeforeTheStartOfDayIsStillYesterday)
{
    // The day start carries 05:00; only the time of day matters in these cases.
    const QDate dia(2026, 3, 10);
    const QDateTime inicio(QDate(1899, 12, 30), QTime(5, 0));
    // 04:59:59 and midnight fall before 05:00 and count as the previous day, 05:00 and 23:59 as
    // the same day; a null start means no shift, so 04:00 stays on the calendar day.
    const struct { QTime agora; QVariant inicio; QDate esperado; } casos[] = {
        {QTime(4, 59, 59), inicio, dia.addDays(-1)},
        {QTime(5, 0), inicio, dia},
        {QTime(0, 0), inicio, dia.addDays(-1)},
        {QTime(23, 59), inicio, dia},
        {QTime(4, 0), QVariant(), dia},
    };
    for (const auto& c : casos)
        EXPECT_EQ(diaProducao(QDateTime(dia, c.agora), c.inicio), c.esperado) << c.agora.toString().toStdString();
}

TEST_F(Localizacao, FindsTheOrderOnEveryKindOfLine)
{
    // Carcass products belong to a sales line of origin T; the others to the deboning one
    // or a line of their own origin.
    for (const char* t : {"D", "E", "M", "I", "T"}) {
        const QString tipo = QString::fromLatin1(t);
        // Adds the type letter's character code, giving each type its own sales line: "D" gives 10
        // + 68 = 78.
        const qint64 linhaVenda = 10 + t[0];
        db.insert(QStringLiteral("ORBIS_VEN.LINHA"),
                  {{"SEQUENCIAL_LINHA", linhaVenda}, {"DESCRICAO", tipo}, {"ORIGEM", origemEstacao(tipo)}});
        const qint64 linha = db.line({{"TIPO_PROCESSO", tipo}});
        const qint64 produto = db.product({{"SEQUENCIAL_LINHA", linhaVenda}, {"PESO_BRUTO", 20.0}});
        // The weight limits set on the order come back through the details at the end of each
        // pass.
        const auto ordem = db.order(linha, produto, {}, {{"LIMITE_MINIMO_PESO", 18.5}, {"LIMITE_MAXIMO_PESO", 22.0}});

        DadosProduto d;
        // Cleared on every pass so data from the previous type cannot satisfy this one's checks.
        dados = d;
        LocalizacaoOrdem l;
        const auto c = contexto(linha, tipo);
        const auto r = entra(l, c, codigo(produto));
        EXPECT_TRUE(r.reconstruida) << t;
        EXPECT_FALSE(r.semCandidatas) << t;
        EXPECT_EQ(l.idOrdemAtual().toLongLong(), ordem.order) << t;
        EXPECT_EQ(dados.vIdTabelaPcP, double(ordem.order)) << t;
        EXPECT_EQ(dados.id_item_tabela_pcp_new, QString::number(ordem.item)) << t;
        // The details are opened with the order and item the list ended up on, as product entry
        // does after locating.
        ASSERT_TRUE(l.abreDetalhes(c, dados, l.idOrdemAtual(), l.idItemAtual(), codigo(produto))) << t;
        EXPECT_EQ(dados.detalhes.ID_ITEM_TABELA_PCP.toLongLong(), ordem.item) << t;
        EXPECT_EQ(dados.detalhes.LIMITE_MINIMO_PESO, 18.5) << t;
        EXPECT_EQ(dados.detalhes.LIMITE_MAXIMO_PESO, 22.0) << t;
        EXPECT_EQ(dados.detalhes.DESCRICAO, QStringLiteral("PRODUTO %1").arg(codigo(produto))) << t;
    }
}

TEST_F(Localizacao, OrdersProgrammedForTheProductionDayComeFirst)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    // The older order has the better priority, 1 against 5, and still loses the candidate role to
    // the one programmed for today.
    const auto antiga = db.order(linha, produto, {{"DATA_PROGRAMACAO", hoje().addDays(-2)}, {"PRIORIDADE", 1}});
    const auto deHoje = db.order(linha, produto, {{"PRIORIDADE", 5}});
    LocalizacaoOrdem l;
    entra(l, contexto(linha, QStringLiteral("D")), codigo(produto), false);
    EXPECT_EQ(dados.vIdTabelaPcP, double(deHoje.order)) << "the day's order is the candidate";
    // Both are listed, by priority; the combo starts on the first row.
    ASSERT_EQ(l.Q_OrdemProducao.recordCount(), 2);
    // The list is ordered by priority, so its first row, where the combo starts, is the older
    // order.
    EXPECT_EQ(l.idOrdemAtual().toLongLong(), antiga.order);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.CLAUSULA_IN"), QStringLiteral("CHAVE = 9")), 3)
        << "query A's rows, duplicates included";
}

TEST_F(Localizacao, OrdersOfLaterDaysGenericOrClosedAreNeverListed)
{
    const qint64 linha = db.line();
    const qint64 outraLinha = db.line();
    const qint64 produto = db.product();
    // Each order misses the list by one rule: programmed for tomorrow, no programmed date, order
    // situation E, item situation C, or another line.
    db.order(linha, produto, {{"DATA_PROGRAMACAO", hoje().addDays(1)}});
    db.order(linha, produto, {{"DATA_PROGRAMACAO", QVariant()}});
    db.order(linha, produto, {{"SITUACAO", QStringLiteral("E")}});
    db.order(linha, produto, {}, {{"SITUACAO", QStringLiteral("C")}});
    db.order(outraLinha, produto);
    LocalizacaoOrdem l;
    const auto r = entra(l, contexto(linha, QStringLiteral("D")), codigo(produto));
    EXPECT_TRUE(r.reconstruida);
    EXPECT_EQ(l.Q_OrdemProducao.recordCount(), 0);
    EXPECT_TRUE(l.idOrdemAtual().isNull());
    EXPECT_FALSE(r.semCandidatas) << "candidates existed, the list just shows none";
}

TEST_F(Localizacao, NoActiveOrderAtAllForTheProduct)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    db.order(linha, produto, {{"SITUACAO", QStringLiteral("I")}});
    LocalizacaoOrdem l;
    const auto r = entra(l, contexto(linha, QStringLiteral("D")), codigo(produto));
    EXPECT_TRUE(r.semCandidatas);
    EXPECT_TRUE(r.buscarProximaOrdem);
    EXPECT_TRUE(l.idOrdemAtual().isNull());
    // A code with quotes and SQL text and a 200-digit code match no product and end the same way.
    for (const QString& lixo : {QStringLiteral("abc'; DROP TABLE X --"), QString(200, QLatin1Char('9'))}) {
        dados = DadosProduto();
        EXPECT_TRUE(entra(l, contexto(linha, QStringLiteral("D")), lixo).semCandidatas);
    }
}

TEST_F(Localizacao, OrdersNotYetStartedAreSkippedUnderProductionControl)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    // With production control on, the hour history of each order decides whether it is listed.
    db.parameters(db.defaultCompany(), {{"UTILIZA_CONTROLE_PRODUCAO", 1}});
    const auto parada = db.order(linha, produto, {{"PRIORIDADE", 1}});
    const auto iniciada = db.order(linha, produto, {{"PRIORIDADE", 2}});
    // Setting DATA_FIM on the first order's hour history drops it from the list, although its
    // priority 1 would put it first; only the priority-2 order stays.
    db.update(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"), {{"DATA_FIM", hoje()}},
              QStringLiteral("ID_TABELA_PCP = :o"), {{"o", parada.order}});
    LocalizacaoOrdem l;
    entra(l, contexto(linha, QStringLiteral("D")), codigo(produto));
    ASSERT_EQ(l.Q_OrdemProducao.recordCount(), 1);
    EXPECT_EQ(l.idOrdemAtual().toLongLong(), iniciada.order);
}

TEST_F(Localizacao, LineWithoutChoiceListsOnlyTheFirstItemPerOrder)
{
    const qint64 linha = db.line({{"PERMITE_SELECIONAR_OP", 0}});
    const qint64 produto = db.product();
    // The order's own item gets priority 2 and the added item priority 1; on a line without choice
    // only the priority-1 item of each order is listed.
    const auto ordem = db.order(linha, produto, {}, {{"PRIORIDADE_PRODUCAO", 2}});
    const qint64 primeiro = db.item(ordem.order, produto, {{"PRIORIDADE_PRODUCAO", 1}});
    LocalizacaoOrdem l;
    entra(l, contexto(linha, QStringLiteral("D")), codigo(produto));
    ASSERT_EQ(l.Q_OrdemProducao.recordCount(), 1);
    EXPECT_EQ(l.idItemAtual().toLongLong(), primeiro);

    const qint64 livre = db.line();
    // On a line that allows choice every item is listed: one for the first order plus two for the
    // second makes 3 rows.
    db.order(livre, produto);
    const auto dois = db.order(livre, produto);
    db.item(dois.order, produto);
    LocalizacaoOrdem m;
    dados = DadosProduto();
    entra(m, contexto(livre, QStringLiteral("D")), codigo(produto));
    EXPECT_EQ(m.Q_OrdemProducao.recordCount(), 3) << "every item where the operator may choose";
}

TEST_F(Localizacao, TheSameProductAgainDoesNotRebuildAndTheChoiceSurvives)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    const qint64 outro = db.product();
    db.order(linha, produto, {{"PRIORIDADE", 1}});
    const auto segunda = db.order(linha, produto, {{"PRIORIDADE", 2}});
    // The other product has an item only on the second order, so that order is in the list rebuilt
    // for it and the operator's choice can survive.
    db.item(segunda.order, outro);
    LocalizacaoOrdem l;
    const auto c = contexto(linha, QStringLiteral("D"));
    // A new product is located twice by product entry (before and after its checks);
    // the second time settles the first item the list was built for.
    EXPECT_TRUE(entra(l, c, codigo(produto)).reconstruida);
    entra(l, c, codigo(produto));
    // The operator picks the second order; selecionaOrdem reports whether it was in the list.
    ASSERT_TRUE(l.selecionaOrdem(segunda.order));
    EXPECT_FALSE(entra(l, c, codigo(produto)).reconstruida);
    EXPECT_EQ(l.idOrdemAtual().toLongLong(), segunda.order);
    // Another product rebuilds; the operator's order is kept when it is in the new list.
    EXPECT_TRUE(entra(l, c, codigo(outro)).reconstruida);
    EXPECT_EQ(l.idOrdemAtual().toLongLong(), segunda.order);
}

TEST_F(Localizacao, ProcessRestrictsTheItems)
{
    const qint64 linha = db.line();
    const qint64 p1 = db.process(linha);
    const qint64 p2 = db.process(linha);
    const qint64 produto = db.product();
    const auto ordem = db.order(linha, produto, {}, {{"ID_PROCESSO", p2}});
    LocalizacaoOrdem l;
    auto c = contexto(linha, QStringLiteral("D"));
    // The order's item belongs to process p2, so a context on p1 finds no candidates and one on p2
    // finds the order.
    c.processo = p1;
    EXPECT_TRUE(entra(l, c, codigo(produto)).semCandidatas);
    c.processo = p2;
    dados = DadosProduto();
    entra(l, c, codigo(produto));
    EXPECT_EQ(l.idOrdemAtual().toLongLong(), ordem.order);
}

TEST_F(Localizacao, ReprintModeLeavesTheListAlone)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    db.order(linha, produto);
    LocalizacaoOrdem l;
    auto c = contexto(linha, QStringLiteral("D"));
    // In reprint mode (RE) localiza does nothing: the list is never opened and the order id stays
    // at its initial -1.
    c.Operacao = QStringLiteral("RE");
    const auto r = entra(l, c, codigo(produto));
    EXPECT_FALSE(r.executada);
    EXPECT_FALSE(l.Q_OrdemProducao.isOpen());
    EXPECT_EQ(dados.vIdTabelaPcP, -1);
}

TEST_F(Localizacao, DetailsCarryLimitsDatesAndTheInternalLabelRule)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product({{"PESO_BRUTO", 20.0}, {"DIAS_VALIDADE", 30}});
    // Sales order 70 points at destination 7, which demands an internal label; the order item
    // links to sales order 70.
    db.insert(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
              {{"ID_DESTINO_ABATE", 7}, {"EXIGE_ETIQUETA_INTERNA", 1}, {"MERCADO_INTERNO", 0}});
    db.insert(QStringLiteral("ORBIS_VEN.ORDEM_VENDA"), {{"ID_ORDEM_VENDA", 70}, {"ID_DESTINO_ABATE", 7}});
    const QDateTime etiqueta(QDate(2026, 5, 1), QTime(0, 0));
    const auto ordem = db.order(linha, produto, {},
                                {{"DATA_ETIQUETA", etiqueta}, {"DIAS_VALIDADE", 10}, {"ID_ORDEM_VENDA", 70},
                                 {"PERCENTUAL_VARIACAO_EMBALAGEM", 25.0}, {"TOLERANCIA", 10.0},
                                 {"QUANTIDADE_PRODUZIR", 100.0}});
    LocalizacaoOrdem l;
    const auto c = contexto(linha, QStringLiteral("D"));
    ASSERT_TRUE(l.abreDetalhes(c, dados, ordem.order, ordem.item, codigo(produto)));
    const auto& x = dados.detalhes;
    // Validity is the label date plus the item's 10 days, not the product's 30: 2026-05-01 becomes
    // 2026-05-11.
    EXPECT_EQ(x.DATA_VALIDADE.toDateTime(), etiqueta.addDays(10));
    EXPECT_EQ(x.EXIGE_ETIQUETA_INTERNA, 1);
    // 20 less 25 per cent: 20 * 0.75 = 15.
    EXPECT_DOUBLE_EQ(x.LIMITE_PESO, 15.0) << "gross weight less 25 per cent";
    // 100 to produce plus the 10 per cent tolerance gives 110.
    EXPECT_DOUBLE_EQ(x.QUANTIDADE_PRODUZIR.toDouble(), 110.0);
    EXPECT_EQ(x.ID_ORDEM_VENDA.toLongLong(), 70);
    EXPECT_EQ(x.TIPO_UNIDADE_MEDIDA, QStringLiteral("P"));

    // Without an order item the product alone comes back, with the default limit.
    DadosProduto sem;
    // Order 0 and a null item give the product without an order item.
    ASSERT_TRUE(l.abreDetalhes(c, sem, 0, QVariant(), codigo(produto)));
    EXPECT_TRUE(sem.detalhes.ID_ITEM_TABELA_PCP.isNull());
    EXPECT_DOUBLE_EQ(sem.detalhes.LIMITE_PESO, 6.0);
    EXPECT_EQ(sem.detalhes.EXIGE_ETIQUETA_INTERNA, 0);
    // A product of another origin, or an unknown code, gives no row.
    auto outra = c;
    // The product's sales line has the station origin of type D, so a context of origin T does not
    // match it.
    outra.Origem = QStringLiteral("T");
    EXPECT_FALSE(l.abreDetalhes(outra, sem, ordem.order, ordem.item, codigo(produto)));
    EXPECT_FALSE(l.abreDetalhes(c, sem, ordem.order, ordem.item, QStringLiteral("99999")));
}

TEST_F(Localizacao, NextOrderFollowsTheEanOfTheField)
{
    const qint64 linha = db.line();
    const qint64 produto = db.product();
    const auto ordem = db.order(linha, produto);
    // Reads the EAN the host database gave the product, so the lookup can go through it.
    const QString ean = db.scalar(QStringLiteral("SELECT CODIGO_EAN FROM ORBIS_VEN.PRODUTO_EAN WHERE SEQUENCIAL_PRODUTO = :s"),
                                  {{"s", produto}}).toString();
    LocalizacaoOrdem l;
    const auto c = contexto(linha, QStringLiteral("D"));
    // Given an EAN, the next order is found through the EAN's product, and the product code and
    // item come back with it.
    auto p = l.localizaProxima(c, dados, ean);
    EXPECT_TRUE(p.encontrada);
    EXPECT_TRUE(p.eanEncontrado);
    EXPECT_EQ(p.codigoProduto, codigo(produto));
    EXPECT_EQ(p.idItem.toLongLong(), ordem.item);
    p = l.localizaProxima(c, dados, codigo(produto));
    EXPECT_TRUE(p.encontrada) << "a product code in the field is looked up as itself";
    // A code matching neither an EAN nor a product finds nothing.
    EXPECT_FALSE(l.localizaProxima(c, dados, QStringLiteral("0000")).encontrada);
}
