// The product field on a form, driven by keys, by the reader's packets and by the order
// label field, against the in-memory host database: orders located, the refusals with
// their messages, the product search, and production switched on and off.
#include "station/FluxoProduto.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"
#include "station/FormularioProduto.h"
#include "station/FluxoProdutoTest.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/TF_PesquisaGlobal5.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace etq;
using namespace etq::station;
using etq::test::FormularioProduto;

using etq::test::FluxoProdutoTest;

// A typed product code on the fixture's line loads the product and offers its one order in the
// priority combo. Lot, weight limits and pieces are filled from the order and product, and
// produtoCarregado fires once.
TEST_F(FluxoProdutoTest, TypedCodeLocatesTheOrderAndLoadsTheProduct)
{
    QSignalSpy carregado(fluxo.get(), &FluxoProduto::produtoCarregado);
    digita(codigo(produto));
    EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
    EXPECT_EQ(form->cmbPrioridadeOP->count(), 1);
    EXPECT_EQ(form->cmbPrioridadeOP->currentData().toLongLong(), ordem.order);
    EXPECT_TRUE(form->cmbPrioridadeOP->isEnabled());
    const auto& d = fluxo->dados();
    EXPECT_EQ(d.detalhes.ID_ITEM_TABELA_PCP.toLongLong(), ordem.item);
    EXPECT_DOUBLE_EQ(d.peso_minimo, 18.0);
    // Since 34 kg is 1.7 times the gross weight, this product's gross weight is 20 kg.
    EXPECT_DOUBLE_EQ(d.peso_maximo, 34.0) << "no maximum on the item: 1.7 times the gross weight";
    EXPECT_EQ(d.parametro_lote, double(lote));
    // Both the number label and the "Lote" caption show 100 plus the lot parameter the fixture
    // set.
    EXPECT_EQ(form->Label22->text(), QString::number(100 + lote));
    EXPECT_EQ(form->Label16->text(), QStringLiteral("Lote %1").arg(100 + lote));
    EXPECT_EQ(form->AdrockSpinEdit1->value(), 1) << "the product's pieces per box";
    EXPECT_EQ(carregado.count(), 1);
    form->grab();
    test::saveScreen(*form, QStringLiteral("TF_ImpressaoEtiquetas_produto"));
}

// The product's stored EAN, typed into the field, is replaced there by the product's own code and
// selects the same order.
TEST_F(FluxoProdutoTest, AnEanTypedOnALineOfProductCodesFindsItsProduct)
{
    const QString ean = db->scalar(QStringLiteral("SELECT CODIGO_EAN FROM ORBIS_VEN.PRODUTO_EAN WHERE SEQUENCIAL_PRODUTO = :s"),
                                   {{"s", produto}}).toString();
    digita(ean);
    EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
    EXPECT_EQ(form->Edit2->text(), codigo(produto));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
    EXPECT_EQ(fluxo->dados().idTabelaPcpAtual.toLongLong(), ordem.order);
}

TEST_F(FluxoProdutoTest, ReaderPacketEntersTheProductAsTyped)
{
    // The packet's leading spaces and trailing CR LF are dropped before it is entered, so the
    // field shows the bare code.
    fluxo->ProcessaLeituraLeitor(QStringLiteral("  ") + codigo(produto) + QStringLiteral("\r\n"));
    EXPECT_EQ(form->Edit2->text(), codigo(produto));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
    EXPECT_EQ(fluxo->dados().idTabelaPcpAtual.toLongLong(), ordem.order);
    // A packet while the field is disabled only clears it.
    form->Edit2->setEnabled(false);
    fluxo->ProcessaLeituraLeitor(codigo(produto));
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_TRUE(form->Label5->text().isEmpty());
}

TEST_F(FluxoProdutoTest, InternalLabelAndItsQrFormNameTheProduct)
{
    // The internal label's digits, given both raw and inside the c parameter of a link, end up as
    // the product code in the field. The captured internal-label code is emptied after use.
    for (const QString& lido : {QStringLiteral("12345678900000%1%2").arg(codigo(produto)).arg(QStringLiteral("0001")),
                                QStringLiteral("https://x.example/e?c=12345678900000%1%2&v=1")
                                    .arg(codigo(produto), QStringLiteral("0001"))}) {
        form->Edit2->setFocus(Qt::TabFocusReason);
        form->Edit2->clear();
        QTest::keyClicks(form->Edit2, lido);
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        EXPECT_EQ(form->Edit2->text(), codigo(produto)) << lido.toStdString();
        EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
        EXPECT_TRUE(fluxo->dados().captura.codigoProtudoEtiquetaInterna.isEmpty());
        // Clearing the description and the previous product code lets the second reading load the
        // product from the same starting state as the first.
        form->Label5->clear();
        fluxo->dados().codigo_produto_old.clear();
    }
}

TEST_F(FluxoProdutoTest, PortionedBarcodeGivesPiecesAndDate)
{
    // A portioned barcode sets the portioned flag and the product, a gross weight of 1.25 kg and 4
    // pieces locked in the spin box. It also sets a print date of 01/12/2026 that is fixed and
    // cannot be switched off.
    const QString barras = QStringLiteral("F0000") + codigo(produto) + QStringLiteral("001250001200004011220261234");
    digita(barras);
    EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
    const auto& d = fluxo->dados();
    EXPECT_TRUE(d.leituraEtiquetaPorcionado);
    EXPECT_EQ(d.codigo_produto_new, codigo(produto));
    EXPECT_DOUBLE_EQ(d.etiquetaPorcionado.pesoBruto, 1.25);
    EXPECT_EQ(form->AdrockSpinEdit1->value(), 4);
    EXPECT_TRUE(form->AdrockSpinEdit1->isReadOnly());
    EXPECT_EQ(d.dataImpressao.date(), QDate(2026, 12, 1));
    EXPECT_TRUE(form->cbDataFixa->isChecked());
    EXPECT_FALSE(form->Checkbox_Data->isEnabled());

    // A barcode whose fields are not numbers ends product entry on the error report.
    QStringList erros;
    // The error handler is swapped for one that collects messages and is reset right after. This
    // keeps the lambda that refers to the local list from staying installed.
    dialogs::setErrorHandler([&](const QString& m) { erros << m; });
    digita(QStringLiteral("F0000ABCD001250001200004011220261234"));
    dialogs::setErrorHandler(nullptr);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros.first(), QStringLiteral("'0000ABCD' não é um valor inteiro válido"));
}

// Builds one product per refusal: one without an EAN row, one blocked by a "B" history row, one
// ordered only on another line, one whose order is in situation "E" and one with an order
// scheduled for tomorrow. An unknown number, a short portioned barcode, a string with a quote and
// SQL text, and 200 digits complete the list.
TEST_F(FluxoProdutoTest, RefusalsTellTheOperatorAndKeepTheStationReady)
{
    const qint64 semEan = db->product();
    db->order(linha, semEan);
    db->exec(QStringLiteral("DELETE FROM ORBIS_VEN.PRODUTO_EAN WHERE SEQUENCIAL_PRODUTO = :s"), {{"s", semEan}});
    const qint64 bloqueado = db->product();
    db->order(linha, bloqueado);
    db->insert(QStringLiteral("ORBIS_MAT.HISTORICO_BLOQUEIO_MATERIAL"),
               {{"ID_HISTORICO_BLOQUEIO_MATERIAL", 1}, {"CODIGO_MATERIAL", bloqueado}, {"TIPO", QStringLiteral("B")}});
    const qint64 outraLinha = db->line();
    const qint64 deOutraLinha = db->product();
    db->order(outraLinha, deOutraLinha);
    const qint64 fechada = db->product();
    db->order(linha, fechada, {{"SITUACAO", QStringLiteral("E")}});
    const qint64 ontem = db->product();
    db->order(linha, ontem, {{"DATA_PROGRAMACAO", QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))}});

    // The no-order message quotes the typed text unchanged, even for the quoted input and the
    // 200-digit input.
    const QString semOrdem = QStringLiteral("Não existe Ordem de Produção ativa para o Produto %1!");
    const QString semOp = QStringLiteral("Não existe OP ativa ou usuário não tem permissão no turno da linha de "
                                         "produção ! Por Favor verifique!");
    const struct { QString codigo; QString mensagem; } casos[] = {
        {QStringLiteral("99999"), semOrdem.arg(QStringLiteral("99999"))},
        {codigo(deOutraLinha), semOrdem.arg(codigo(deOutraLinha))},
        {codigo(fechada), semOrdem.arg(codigo(fechada))},
        {codigo(ontem), semOp},
        {codigo(semEan), QStringLiteral("É necessário configurar o código EAN no Cadastro de Produto!")},
        {codigo(bloqueado), QStringLiteral("O Produto informado está bloqueado. Verifique!")},
        {QStringLiteral("F123"), QStringLiteral("Código de Barras de Porcionados inválido!")},
        {QStringLiteral("texto colado'; DELETE FROM X"), semOrdem.arg(QStringLiteral("texto colado'; DELETE FROM X"))},
        {QString(200, QLatin1Char('7')), semOrdem.arg(QString(200, QLatin1Char('7')))},
    };
    for (const auto& c : casos) {
        // Only messages added by this code are checked, and the first of them must be the expected
        // one. The field also stays enabled, keeps the rejected text and shows no description.
        const int antes = op->messageTexts().size();
        digita(c.codigo);
        const QStringList novas = op->messageTexts().mid(antes);
        ASSERT_FALSE(novas.isEmpty()) << c.codigo.toStdString();
        EXPECT_EQ(novas.first(), c.mensagem) << c.codigo.toStdString();
        EXPECT_TRUE(form->Label5->text().isEmpty()) << c.codigo.toStdString();
        EXPECT_TRUE(form->Edit2->isEnabled());
        EXPECT_EQ(form->Edit2->text(), c.codigo) << "the field keeps the rejected text";
    }
    // The station is ready for the next code.
    digita(codigo(produto));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
}

// In EAN mode ("B"), a code with a valid check digit finds the product. The same digits with the
// last one changed are refused with the GTIN-13 message and the field is cleared. Typing is
// filtered to digits, so "40a06" is captured as "4006".
TEST_F(FluxoProdutoTest, EanModeChecksTheCheckDigitBeforeLookingUp)
{
    contexto.identificaProdutoProduzir = QStringLiteral("B");
    db->exec(QStringLiteral("UPDATE ORBIS_VEN.PRODUTO_EAN SET CODIGO_EAN = '4006381333931' WHERE SEQUENCIAL_PRODUTO = :s"),
             {{"s", produto}});
    fluxo->LocalizaProdutoEAN(QStringLiteral("4006381333931"));
    EXPECT_EQ(form->Edit2->text(), codigo(produto));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));
    // The same digits with a wrong check digit, even if some product carried them.
    db->exec(QStringLiteral("UPDATE ORBIS_VEN.PRODUTO_EAN SET CODIGO_EAN = '4006381333932' WHERE SEQUENCIAL_PRODUTO = :s"),
             {{"s", produto}});
    fluxo->LocalizaProdutoEAN(QStringLiteral("4006381333932"));
    ASSERT_FALSE(op->messageTexts().isEmpty());
    EXPECT_EQ(op->messageTexts().first(), QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado."));
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    // In EAN mode the field takes digits only.
    form->Edit2->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->Edit2, QStringLiteral("40a06"));
    EXPECT_EQ(fluxo->dados().captura.codigoEAN13Lido, QStringLiteral("4006"));
}

// The order label is the order id zero-padded to nine digits. It picks the second order (priority
// 2) and its product, and the label field is emptied afterwards.
TEST_F(FluxoProdutoTest, OrderLabelSelectsTheOrderAndItsProduct)
{
    const auto segunda = db->order(linha, produto, {{"PRIORIDADE", 2}});
    form->edtEtiqueta->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->edtEtiqueta, QStringLiteral("%1").arg(segunda.order, 9, 10, QLatin1Char('0')));
    QTest::keyClick(form->edtEtiqueta, Qt::Key_Return);
    EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
    EXPECT_EQ(form->Edit2->text(), codigo(produto));
    EXPECT_EQ(fluxo->dados().idTabelaPcpAtual.toLongLong(), segunda.order);
    EXPECT_EQ(form->cmbPrioridadeOP->currentData().toLongLong(), segunda.order);
    EXPECT_TRUE(form->edtEtiqueta->text().isEmpty());

    QSignalSpy botoes(fluxo.get(), &FluxoProduto::habilitaBotoes);
    // An unknown id, letters and 200 digits are each refused on Tab with the same message and an
    // emptied field. Each refusal emits habilitaBotoes once, three times in all.
    for (const QString& ruim : {QStringLiteral("000999999"), QStringLiteral("OPXYZ"), QString(200, QLatin1Char('1'))}) {
        form->edtEtiqueta->setEnabled(true);
        form->edtEtiqueta->setFocus(Qt::TabFocusReason);
        form->edtEtiqueta->setText(ruim);
        QTest::keyClick(form->edtEtiqueta, Qt::Key_Tab);
        ASSERT_FALSE(op->messageTexts().isEmpty());
        EXPECT_EQ(op->messageTexts().last(), QStringLiteral("Ordem de Produção não Localizada para a Etiqueta Lida!"));
        EXPECT_TRUE(form->edtEtiqueta->text().isEmpty()) << ruim.toStdString();
    }
    EXPECT_EQ(botoes.count(), 3);
}

TEST_F(FluxoProdutoTest, ProductSearchEntersTheChosenProduct)
{
    // The scripted search dialog must list one product; it selects the first row and confirms.
    op->onDialog([&](QDialog& d) {
        auto* f = static_cast<dialogs::TF_PesquisaGlobal5*>(&d);
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
        f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
        test::saveScreen(d, QStringLiteral("TF_PesquisaGlobal5_produto"));
        f->B_OK->click();
    });
    form->SpeedButton1->click();
    EXPECT_EQ(op->dialogs().size(), 1);
    EXPECT_EQ(form->Edit2->text(), codigo(produto));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("CONTRAFILE BOVINO"));

    // With a pre-label id set, the search is refused with a message and no second dialog opens.
    fluxo->dados().vPreEtiquetasID = 5;
    form->SpeedButton1->click();
    EXPECT_EQ(op->messageTexts().last(), QStringLiteral("Produto informado pelo processo de Pré-Etiqueta"));
    EXPECT_EQ(op->dialogs().size(), 1);
}

// The stop button emits paradaSolicitada only while the stop panel is shown, and the signal
// carries the current order id.
TEST_F(FluxoProdutoTest, F1StartsProductionAndF12AsksForAStop)
{
    // SetUp pressed F1: the field and search are open, F1 itself is spent.
    EXPECT_TRUE(fluxo->dados().producao);
    EXPECT_TRUE(form->Edit2->isEnabled());
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    EXPECT_TRUE(form->edtEtiqueta->isEnabled());
    EXPECT_FALSE(form->B_Producao->isEnabled());
    EXPECT_TRUE(form->Edit2->hasFocus());

    QSignalSpy parada(fluxo.get(), &FluxoProduto::paradaSolicitada);
    form->b_parar->click();
    EXPECT_EQ(parada.count(), 0) << "no stop while the stop panel is hidden";
    digita(codigo(produto));
    form->pnlParar->show();
    form->b_parar->click();
    ASSERT_EQ(parada.count(), 1);
    EXPECT_EQ(parada.first().first().toLongLong(), ordem.order);
}

// An order for the product with origin "E" makes the station ask, at font size 13 with Yes and No,
// whether to replace the order. Answering No leaves no description and zero pieces, and no
// scripted answer is left over.
TEST_F(FluxoProdutoTest, ProductOfAnotherOriginInTheOrderAsksToReplaceIt)
{
    const qint64 outro = db->product({{"DESCRICAO", QStringLiteral("LINGUICA")}});
    db->order(linha, outro, {{"ORIGEM", QStringLiteral("E")}});
    op->answer(session::AnswerNo);
    digita(codigo(outro));
    ASSERT_FALSE(op->messages().isEmpty());
    const auto m = op->messages().last();
    EXPECT_EQ(m.text, QStringLiteral("Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?"));
    EXPECT_EQ(m.fontSize, 13);
    EXPECT_EQ(m.buttons, (QList<session::Answer>{session::AnswerYes, session::AnswerNo}));
    EXPECT_TRUE(form->Label5->text().isEmpty());
    EXPECT_EQ(form->AdrockSpinEdit1->value(), 0);
    EXPECT_EQ(op->pendingAnswers(), 0);
}
