// Line and process changes on the station: the company's parameters and the summaries
// reloaded, the station back to idle, the origin and its buttons, the product grid of
// the process with its filter and ordering, and the production-balance pop-up.
#include "StationTest.h"

#include "dialogs/ListaConsulta.h"
#include "session/Terminal.h"
#include "station/tela/PainelCentral.h"
#include "station/FluxoLinha.h"
#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;
using etq::test::esperaAte;

namespace {

// Stands in for the order list of product entry: the open orders holding the product.
const char* const kOrdensDoProduto =
    "SELECT I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP FROM ORBIS_PCP.ITEM_TABELA_PCP I "
    "JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
    "WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO ORDER BY I.ID_TABELA_PCP";

class LinhaTest : public etq::test::StationTest {
protected:
    // Chooses a line in the station's own list, as the operator does.
    void escolheLinha(TF_ImpressaoEtiquetas& e, qint64 id)
    {
        // Scans every entry and keeps the last index whose item data equals the line id; -1 means
        // the line is not listed, and ASSERT_GE then returns from this helper only, so the test
        // goes on with the line unchanged.
        auto* lista = w<etq::dialogs::ListaConsulta>("DBLookupComboBox2");
        int indice = -1;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->itemData(i).toLongLong() == id)
                indice = i;
        ASSERT_GE(indice, 0);
        lista->setCurrentIndex(indice);
        // Setting the index only moves the selection, so the activated signal, the one the
        // operator's pick sends, is emitted by hand to run whatever the station connected to it.
        emit lista->activated(indice);
    }
};

TEST_F(LinhaTest, ChangingTheLineReloadsParametersAndSummariesAndReturnsToIdle)
{
    // The first line's description carries a leading "A " that Label15 drops: it is expected to
    // read "Desossa".
    plantaPadrao({{"DESCRICAO", QStringLiteral("A Desossa")}});
    const qint64 outroProduto = db().product();
    const qint64 embutidos = db().line({{"DESCRICAO", QStringLiteral("B Embutidos")}, {"TIPO_PROCESSO", QStringLiteral("E")}});
    const etq::test::OrderIds ordemEmbutidos = db().order(embutidos, outroProduto);
    // This box is on the new line's order and at this workstation, so it is the only row the
    // summary should hold after the change.
    db().box(ordemEmbutidos, {{"NOME_TERMINAL", etq::session::NomeTerminal()}, {"NUMERO_CAIXA", QStringLiteral("0000123")},
                              {"PESO", 12.5}});
    // A box on the first line's order made at another terminal; it must not show up in the summary
    // checked at the end.
    db().box(ordem, {{"NOME_TERMINAL", QStringLiteral("OUTRA")}, {"NUMERO_CAIXA", QStringLiteral("0000999")}});

    TF_ImpressaoEtiquetas& e = abreEstacao();
    // The order list is re-queried by :CODIGO_PRODUTO, so the product code set in the state
    // decides which order it finds after the change.
    e.dados.Q_OrdemProducao.setSql(QString::fromLatin1(kOrdensDoProduto));
    ASSERT_EQ(w<QLabel>("Label15")->text(), QStringLiteral("Desossa"));
    EXPECT_FALSE(w<QCheckBox>("CheckBox2")->isChecked());
    // Ready on the first line, with a product typed.
    e.Habilita_Desabilita_Botoes(true);
    // A typed product code, so the test can see the change clear the product field.
    w<QLineEdit>("Edit2")->setText(QStringLiteral("1234"));

    // The sausage line prints automatically: the parameters are read again on the change.
    db().parameters(empresa, {{"IMPRESSAO_AUTOMATICA_PRODUCAO", 1}});
    // Points the product code at the Embutidos product, so the order list rebuilt on the change
    // finds ordemEmbutidos and its item id can be checked.
    e.estado.produto.codigo_produto_new =
        db().scalar(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :s"),
                    {{"s", outroProduto}}).toString();
    escolheLinha(e, embutidos);

    // Both the login and the station take the new line's process type, E, as their origin.
    EXPECT_EQ(login().v_origem, QStringLiteral("E"));
    EXPECT_EQ(e.estado.linha.Origem, QStringLiteral("E"));
    EXPECT_EQ(w<QLabel>("Label15")->text(), QStringLiteral("Embutidos"));
    EXPECT_EQ(w<QPushButton>("B_Producao")->text(), QStringLiteral("F1-Embutidos"));
    EXPECT_TRUE(w<QCheckBox>("CheckBox2")->isChecked());
    // Back to idle: the product field is emptied and locked, no weighing runs and the operation
    // returns to PR.
    EXPECT_TRUE(w<QLineEdit>("Edit2")->text().isEmpty());
    EXPECT_FALSE(w<QLineEdit>("Edit2")->isEnabled());
    EXPECT_FALSE(e.estado.pesagem.pesagemAtiva);
    EXPECT_EQ(e.estado.operacao.Operacao, QStringLiteral("PR"));
    // The chosen line's description is remembered, presumably for the next opening.
    EXPECT_EQ(etq::station::FluxoLinha::descricaoLinhaLembrada(), QStringLiteral("B Embutidos"));
    // The order list belongs to the new line's product; the summary is that order's boxes
    // made at this workstation.
    EXPECT_EQ(e.estado.produto.id_item_tabela_pcp_new, QString::number(ordemEmbutidos.item));
    EXPECT_FALSE(w<QWidget>("cmbPrioridadeOP")->isEnabled());
    // Q_Resumo holds exactly the 0000123 box: the 0000999 box belongs to the first line's order
    // and another terminal.
    ASSERT_TRUE(e.dados.Q_Resumo.isOpen());
    ASSERT_EQ(e.dados.Q_Resumo.recordCount(), 1);
    EXPECT_EQ(e.dados.Q_Resumo.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString(), QStringLiteral("0000123"));
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LinhaTest, LineOfACompanyWithoutParametersStopsTheChangeWithTheMessage)
{
    plantaPadrao({{"DESCRICAO", QStringLiteral("A")}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    // This line is created after the station opened, so the login is shown again and the lookup
    // list reloaded; without that escolheLinha would not find it and its ASSERT_GE would fail.
    const qint64 segunda = db().line({{"DESCRICAO", QStringLiteral("B")}});
    // A null PRODUCAO parameter for the company is what the change rejects with exactly this one
    // message.
    db().parameters(empresa, {{"PRODUCAO", QVariant()}});
    login().FormShow();
    e.central->DBLookupComboBox2->recarrega();
    escolheLinha(e, segunda);
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!")});
    // The rejection does not close the station.
    EXPECT_TRUE(e.isVisible());
}

TEST_F(LinhaTest, ProductGridOfTheProcessFiltersAndOrders)
{
    // POSSUI_ETAPAS_PRODUCAO is switched on to set up the product grid by process.
    plantaPadrao({{"POSSUI_ETAPAS_PRODUCAO", 1}});
    const qint64 processo = db().process(linha);
    const qint64 leve = db().product({{"DESCRICAO", QStringLiteral("ACEM")}, {"PESO_BRUTO", 1}});
    const qint64 pesado = db().product({{"DESCRICAO", QStringLiteral("PICANHA")}, {"PESO_BRUTO", 1}});
    // Each product gets an item of 100 to produce, unit P, on the fixture's order under the line's
    // process; the boxes below weigh 10 and 60.
    const qint64 itemLeve = db().item(ordem.order, leve, {{"ID_PROCESSO", processo}, {"QUANTIDADE_PRODUZIR", 100}, {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}});
    const qint64 itemPesado = db().item(ordem.order, pesado, {{"ID_PROCESSO", processo}, {"QUANTIDADE_PRODUZIR", 100}, {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}});
    db().box({ordem.order, itemLeve}, {{"SEQUENCIAL_PRODUTO", leve}, {"PESO", 10}});
    db().box({ordem.order, itemPesado}, {{"SEQUENCIAL_PRODUTO", pesado}, {"PESO", 60}});

    TF_ImpressaoEtiquetas& e = abreEstacao();
    // The order list is pointed at the fixture's order so the grid has an order to draw its items
    // from.
    e.dados.Q_OrdemProducao.setSql(QStringLiteral("SELECT ID_TABELA_PCP, ID_ITEM_TABELA_PCP FROM ORBIS_PCP.ITEM_TABELA_PCP WHERE ID_TABELA_PCP = %1").arg(ordem.order));
    e.dados.Q_OrdemProducao.open();
    // Walks every row of the balance query and collects the descriptions; a closed query gives an
    // empty list.
    const auto descricoes = [&] {
        QStringList d;
        etq::db::Query& q = e.dados.Q_SaldoProducao;
        if (!q.isOpen())
            return d;
        for (q.first(); !q.eof(); q.next())
            d << q.fieldByName(QStringLiteral("DESCRICAO")).asString();
        return d;
    };
    auto* classificar = w<QComboBox>("cmbClassificar");
    // Index 0 lists the products by description, ACEM before PICANHA.
    classificar->setCurrentIndex(0);
    emit classificar->activated(0);
    EXPECT_EQ(descricoes(), (QStringList{QStringLiteral("ACEM"), QStringLiteral("PICANHA")}));
    // The walk leaves the query on PICANHA's values: 60 produced of 100 to produce gives 60 per
    // cent.
    EXPECT_DOUBLE_EQ(e.dados.Q_SaldoProducao.fieldByName(QStringLiteral("PERCENTUAL_PRODUZIDO")).asFloat(), 60.0);

    // The product selected before the reload stays selected.
    auto* grade = w<QTableView>("ctrlProdutos");
    // Row 0 is ACEM; with index 2 PICANHA comes first, and the current row moves to 1 because the
    // selection follows ACEM rather than staying on the row number.
    grade->setCurrentIndex(grade->model()->index(0, 0));
    classificar->setCurrentIndex(2);
    emit classificar->activated(2);
    EXPECT_EQ(descricoes(), (QStringList{QStringLiteral("PICANHA"), QStringLiteral("ACEM")}));
    EXPECT_EQ(grade->currentIndex().row(), 1);

    // "Minha Estação" with no product tied to this workstation: the grid goes blank.
    auto* itens = w<QComboBox>("cmbItens");
    // Index 1 of cmbItens is "Minha Estação"; nothing ties a product to this workstation, so the
    // query is left closed and the model has no rows.
    itens->setCurrentIndex(1);
    emit itens->activated(1);
    EXPECT_FALSE(e.dados.Q_SaldoProducao.isOpen());
    EXPECT_EQ(grade->model()->rowCount(), 0);
}

TEST_F(LinhaTest, BalancePopUpShowsTheItemAndGoesBlankInReprintMode)
{
    plantaPadrao();
    // One box of 12.5 counted as production, against an item set to 1000 in unit P below: 1000 -
    // 12.5 = 987.5 left, shown with three decimals.
    db().box(ordem, {{"SEQUENCIAL_PRODUTO", produto}, {"PESO", 12.5}, {"PRODUCAO", 1}});
    db().update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"QUANTIDADE_PRODUZIR", 1000}, {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}},
                QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", ordem.item}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    // The product details as product entry leaves them.
    e.dados.Q_DetalhesProduto.setSql(QStringLiteral("SELECT ID_TABELA_PCP, SEQUENCIAL_PRODUTO FROM ORBIS_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = %1").arg(ordem.item));
    e.dados.Q_DetalhesProduto.open();
    // The pop-up reads the order from these details and the product code from the state.
    e.estado.defineCodigoProduto(QStringLiteral("1001"));
    // A disabled button ignores click(), so it is enabled here before clicking.
    w<QToolButton>("B_SaldoProducao")->setEnabled(true);
    w<QToolButton>("B_SaldoProducao")->click();
    auto* saldo = e.F_ImpressaoEtiquetaSaldoProducao;
    ASSERT_TRUE(saldo->isVisible());
    EXPECT_TRUE(saldo->TimerSaldo.isActive());
    // The pop-up refreshes itself every 2000 ms while open.
    EXPECT_EQ(saldo->TimerSaldo.interval(), 2000);
    EXPECT_EQ(saldo->lblOrdemProducao->text(), QString::number(ordem.order));
    // Quantities are formatted with a thousands separator and three decimals: 1000 becomes
    // "1,000.000".
    EXPECT_EQ(saldo->lblQuantidadeEstimada->text(), QStringLiteral("1,000.000"));
    EXPECT_EQ(saldo->lblProduzida->text(), QStringLiteral("12.500"));
    EXPECT_EQ(saldo->lblFaltaProduzir->text(), QStringLiteral("987.500"));
    etq::test::saveScreen(*saldo, QStringLiteral("estacao-saldo-producao"));

    // In reprint mode (RE) the refresh, called directly instead of waiting 2 s, clears the labels
    // and closes its query.
    e.estado.defineOperacao(QStringLiteral("RE"));
    saldo->TimerSaldoTimer();
    EXPECT_TRUE(saldo->lblOrdemProducao->text().isEmpty());
    EXPECT_FALSE(saldo->Q_SaldoProducao.isOpen());
    saldo->close();
    // Closing the pop-up stops the refresh timer.
    EXPECT_FALSE(saldo->TimerSaldo.isActive());
}

} // namespace
