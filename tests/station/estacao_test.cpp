// The station form on the in-memory host database: what it shows when it opens, how it
// arranges itself for the line, what it releases when it closes, its key map on screen,
// and the bad days (no scale, no production parameters, no factory code).
#include "StationTest.h"

#include "dialogs/ListaConsulta.h"
#include "dialogs/TNumEdit.h"
#include "login/FabricaEstacao.h"
#include "station/FluxoLinha.h"
#include "station/LigacaoBalanca.h"
#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"
#include "session/Terminal.h"
#include "station/tela/Lampada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::Cols;

namespace {

// Uses StationTest's helpers as they are: plantaPadrao, abreEstacao, fechaEstacao, w<> lookup by
// object name, op() and db().
class EstacaoTest : public etq::test::StationTest {};

// Opens the station on the default plant and checks the title, that no message appears and that
// the named controls exist. It also checks the idle state before production starts, the login's
// line chosen and one scale locked in its combo, then saves a screenshot of the idle form.
TEST_F(EstacaoTest, OpensIdleOnTheLoginsLineWithEveryControlNamed)
{
    plantaPadrao();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Saída da Produção"));
    EXPECT_TRUE(op().messageTexts().isEmpty()) << op().messageTexts().join(QLatin1Char('|')).toStdString();

    // Every name must exist as a child widget, so renaming a control in the form breaks this list.
    for (const char* nome :
         {"B_Sair", "B_SaldoProducao", "btnEtqPallet", "btnCarregarGRF", "btnLerPreEtiqueta", "PnlResumo",
          "pnlResumoLote", "PnlPallet", "pnlProdutosProcessos", "cmbItens", "cmbClassificar", "ctrlProdutos", "Panel2",
          "Panel3", "pnlLinha", "DBLookupComboBox2", "pnlProcesso", "cmbProcessoDetalhe", "pnlSaidaProducao",
          "cmbPrioridadeOP", "cmbBalanca", "StatusBalanca", "pnlEtiqueta", "edtEtiqueta", "Label22", "Label14", "Label15",
          "GroupBox1", "Edit2", "SpeedButton1", "AdrockSpinEdit1", "AdrockDateTimeEdit1", "Checkbox_Data", "cbDataFixa",
          "lblPesoBruto", "lblPesoLiq", "CheckBox1", "CheckBox2", "CheckBox5", "ndtPesoPadrao", "BitBtn3", "LedConfirma",
          "b_Liga", "pnlLoteAbate", "b_confirmaLote", "pnlEtiquetaExpedida", "ToolBar2", "B_Producao", "btnProduto",
          "B_UltimaEtiqueta", "B_SegundaVia", "B_Estorno", "b_EstornaUltimaEtiqueta", "B_Tara", "B_Lote",
          "B_Reprocessamento", "pnlParar", "b_parar"})
        EXPECT_NE(e.findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;

    EXPECT_EQ(w<QPushButton>("B_Producao")->text(), QStringLiteral("<F1> Pr&odução"));
    EXPECT_EQ(w<QPushButton>("B_Estorno")->toolTip(), QStringLiteral("Estornar Etiqueta"));
    EXPECT_EQ(w<QLabel>("lblPesoBruto")->text(), QStringLiteral("0.000"));
    EXPECT_EQ(w<QLabel>("lblPesoLiq")->text(), QStringLiteral("0.000"));
    // The user label shows the database user the station logged in with.
    EXPECT_EQ(w<QLabel>("Label14")->text(), db().user());
    EXPECT_EQ(w<QLabel>("Label15")->text(), QStringLiteral("Desossa"));
    // On this plant the line's origin is "P" and the operation is "PR" with the standard layout;
    // generica is 1 before any weighing.
    EXPECT_EQ(e.estado.linha.Origem, QStringLiteral("P"));
    EXPECT_EQ(e.estado.operacao.Operacao, QStringLiteral("PR"));
    EXPECT_TRUE(e.estado.operacao.layout_padrao);
    EXPECT_FALSE(e.estado.pesagem.pesagemAtiva);
    EXPECT_EQ(e.estado.pesagem.generica, 1);
    EXPECT_EQ(e.estado.dispositivos.nomeTerminal, etq::session::NomeTerminal());
    EXPECT_GT(e.estado.linha.tipo_movimento, 0);
    // The line lookup's key is the fixture's line id.
    EXPECT_EQ(w<etq::dialogs::ListaConsulta>("DBLookupComboBox2")->chave().toLongLong(), linha);

    // Idle: nothing to type until production starts.
    EXPECT_FALSE(w<QLineEdit>("Edit2")->isEnabled());
    EXPECT_FALSE(w<QToolButton>("SpeedButton1")->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("edtEtiqueta")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("B_Producao")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("B_SegundaVia")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("B_Estorno")->isEnabled());   // the fixture's employee may reverse any box
    EXPECT_TRUE(w<QPushButton>("B_Reprocessamento")->isHidden());
    EXPECT_TRUE(w<QWidget>("pnlEtiquetaExpedida")->isHidden());
    EXPECT_TRUE(w<QWidget>("pnlParar")->isHidden());
    // A deboning line keeps the confirm button as it was; the reading has no weight yet.
    EXPECT_FALSE(w<etq::station::Lampada>("LedConfirma")->ligada());

    // One scale: the combo shows it, locked.
    auto* balancas = w<QComboBox>("cmbBalanca");
    // A single scale gives one combo entry and a disabled combo, and the devices count as
    // parametrized.
    EXPECT_EQ(balancas->count(), 1);
    EXPECT_FALSE(balancas->isEnabled());
    EXPECT_TRUE(e.estado.dispositivos.parametrizado);
    etq::test::saveScreen(e, QStringLiteral("estacao-ociosa"));
}

// Each case plants a line with different columns, then checks which panels show and the form's
// width. Without production steps the process panels stay hidden, B_SaldoProducao shows and the
// width is 1035 - 300 = 735. With steps and barcode order lookup the process and label panels
// show, B_SaldoProducao hides and the width is 1023.
TEST_F(EstacaoTest, ArrangesItsPanelsForTheLine)
{
    const struct {
        const char* nome;
        Cols linha;
        bool processo, saldo, etiqueta;
        int largura;
    } casos[] = {
        {"no steps", {{"POSSUI_ETAPAS_PRODUCAO", 0}}, false, true, false, 1035 - 300},
        {"steps and label reading", {{"POSSUI_ETAPAS_PRODUCAO", 1}, {"LOCALIZA_OP_SAID_PROD_CODBARRA", 1}}, true, false, true, 1023},
    };
    for (const auto& c : casos) {
        plantaPadrao(c.linha);
        // Two processes on the line make the process combo list two entries. Its key must match
        // the login's current process.
        if (c.processo) {
            db().process(linha);
            db().process(linha);
        }
        TF_ImpressaoEtiquetas& e = abreEstacao();
        EXPECT_EQ(!w<QWidget>("pnlProcesso")->isHidden(), c.processo) << c.nome;
        EXPECT_EQ(!w<QWidget>("pnlProdutosProcessos")->isHidden(), c.processo) << c.nome;
        EXPECT_EQ(w<QToolButton>("B_SaldoProducao")->isVisibleTo(&e), c.saldo) << c.nome;
        EXPECT_EQ(!w<QWidget>("pnlEtiqueta")->isHidden(), c.etiqueta) << c.nome;
        EXPECT_EQ(e.width(), c.largura) << c.nome;
        if (c.processo) {
            EXPECT_EQ(w<QComboBox>("cmbProcessoDetalhe")->count(), 2) << c.nome;
            EXPECT_EQ(w<etq::dialogs::ListaConsulta>("cmbProcessoDetalhe")->chave(),
                      login().Q_Processo.fieldByName(QStringLiteral("ID_PROCESSO")).value())
                << c.nome;
        }
        // Between cases the station is closed, the scale parameters are deleted and every line is
        // deactivated. This way nothing from this case's plant stays active when the next case
        // plants its own.
        fechaEstacao();
        db().exec(QStringLiteral("DELETE FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM"));
        db().exec(QStringLiteral("DELETE FROM ORBIS_PCP.PARAMETRO_BALANCA"));
        db().exec(QStringLiteral("UPDATE ORBIS_PCP.LINHA_PRODUCAO SET ATIVA = 0"));
    }
}

// Plants only a line, an order and device parameters, with no scale rows. The station warns and
// keeps production off, yet finishes opening, as the open summary query shows.
TEST_F(EstacaoTest, WorkstationWithoutScalesWarnsAndCannotStartProduction)
{
    linha = db().line();
    db().order(linha, produto);
    db().deviceParameters();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")});
    EXPECT_EQ(op().messages().value(0).icon, etq::session::MessageIcon::Warning);
    EXPECT_FALSE(w<QPushButton>("B_Producao")->isEnabled());
    EXPECT_TRUE(e.isVisible());
    // The rest of the opening went on: the summary is there, empty.
    EXPECT_TRUE(e.dados.Q_Resumo.isOpen());
}

// Clearing the company's PRODUCAO parameter gives an error and stops the opening before the scale
// query opens. The form stays visible.
TEST_F(EstacaoTest, CompanyWithoutProductionMovementStopsTheOpeningButTheStationStays)
{
    plantaPadrao();
    db().parameters(empresa, {{"PRODUCAO", QVariant()}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!")});
    EXPECT_EQ(op().messages().value(0).icon, etq::session::MessageIcon::Error);
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(e.dados.qryBalanca.isOpen()) << "the opening stops at the parameters";
}

// With IMPRIME_EMPRESA set and no factory code on the line, the opening shows the message and
// skips the rest, leaving the summary query closed.
TEST_F(EstacaoTest, FactoryCodeMissingWhileLabelsPrintTheCompany)
{
    plantaPadrao({{"CODIGO_FABRICA", QVariant()}});
    db().update(QStringLiteral("ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA"), {{"IMPRIME_EMPRESA", 1}},
                QStringLiteral("CODIGO_EMPRESA = :e"), {{"e", empresa}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(op().messageTexts(),
              QStringList{QStringLiteral("É necessário preencher o Código de Fábrica no Cadastro de Linhas de Produção!")});
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(e.dados.Q_Resumo.isOpen()) << "the rest of the opening is skipped";
}

// Permission "U" keeps B_Estorno off in every state tried, while b_EstornaUltimaEtiqueta follows
// Habilita_Desabilita_Botoes. Passing true also enables the product field and clears
// AbortaProcesso. Passing false disables that button and the product field, enables the order
// label field and sets AbortaProcesso.
TEST_F(EstacaoTest, ReversalPermissionUEnablesOnlyTheLastLabel)
{
    plantaPadrao();
    db().update(QStringLiteral("ORBIS_PCP.PARAMETRO_USUARIO_ESTORNO"), {{"TIPO_PERMISSAO_ESTORNO", QStringLiteral("U")}},
                QStringLiteral("1 = 1"));
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_FALSE(w<QPushButton>("B_Estorno")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("b_EstornaUltimaEtiqueta")->isEnabled());
    e.Habilita_Desabilita_Botoes(true);
    EXPECT_FALSE(w<QPushButton>("B_Estorno")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("b_EstornaUltimaEtiqueta")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("Edit2")->isEnabled());
    EXPECT_FALSE(e.estado.operacao.AbortaProcesso);
    e.Habilita_Desabilita_Botoes(false);
    EXPECT_FALSE(w<QPushButton>("b_EstornaUltimaEtiqueta")->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("Edit2")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("edtEtiqueta")->isEnabled());
    EXPECT_TRUE(e.estado.operacao.AbortaProcesso);
}

// Numeric edits use '.' while the station is open, and closing it restores ','. Closing also ends
// the weighing that B_Producao started. The QPointer turns null once
// F_ImpressaoEtiquetaSaldoProducao is destroyed along with the station.
TEST_F(EstacaoTest, ClosingStopsWeighingAndRestoresTheDecimalComma)
{
    plantaPadrao();
    TF_ImpressaoEtiquetas& e = abreEstacao();
    EXPECT_EQ(etq::dialogs::TNumEdit::decimalSeparator(), QLatin1Char('.'));
    w<QPushButton>("B_Producao")->click();
    EXPECT_TRUE(e.estado.pesagem.pesagemAtiva);
    QPointer<QWidget> pesagemDialogo = e.F_ImpressaoEtiquetaSaldoProducao;
    e.close();
    EXPECT_FALSE(e.estado.pesagem.pesagemAtiva);
    fechaEstacao();
    EXPECT_TRUE(pesagemDialogo.isNull()) << "the auxiliary forms go with the station";
    EXPECT_EQ(etq::dialogs::TNumEdit::decimalSeparator(), QLatin1Char(','));
}

} // namespace
