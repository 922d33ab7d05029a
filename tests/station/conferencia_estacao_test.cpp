// The label conference on the real station: a product whose destination requires internal
// labels opens "Etiquetas Lidas" when it is entered; the labels the operator scans and
// confirms become the box's piece count (no longer editable) and its internal labels, F3
// opens the conference again with them, and cancelling it with labels read loses them.
#include "SimuladorTeste.h"
#include "StationTest.h"
#include "station/LigacaoLeitor.h"
#include "station/FluxoProduto.h"
#include "station/conferencia/TF_ImpressaoEtiquetaConferencia.h"
#include "dialogs/SoundService.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

using etq::station::TF_ImpressaoEtiquetaConferencia;
using etq::station::TF_ImpressaoEtiquetas;
using etq::test::esperaAte;

namespace {

// Plants one line's data in the test database and drives the station's product entry and the
// conference dialog the way an operator would.
class ConferenciaEstacao : public etq::test::StationTest {
protected:
    // A line with an open order of the product for a sales order whose destination
    // requires internal labels, and `n` labels of its pieces recorded by the line.
    void plantaComEtiquetas(int n, const etq::test::Cols& parametrosCols = {})
    {
        // Destination 7 and sales order 70, which points at it, are inserted first so that the
        // order created below can carry ID_ORDEM_VENDA 70.
        db().insert(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
                    {{"ID_DESTINO_ABATE", 7}, {"EXIGE_ETIQUETA_INTERNA", 1}, {"MERCADO_INTERNO", 0}});
        db().insert(QStringLiteral("ORBIS_VEN.ORDEM_VENDA"), {{"ID_ORDEM_VENDA", 70}, {"ID_DESTINO_ABATE", 7}});
        linha = db().line();
        ordem = db().order(linha, produto, {}, {{"ID_ORDEM_VENDA", 70}});
        // Extra device-parameter columns come from the caller; the serial-reader test passes its
        // reader settings this way.
        parametros = db().deviceParameters(parametrosCols);
        balanca = db().scale(parametros, {{"IP_PORTA", 1}});
        // The product is planted by its sequential, but labels and the product field use
        // CODIGO_PRODUTO, so that value is read back.
        codigoProduto = db().scalar(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO "
                                                   "WHERE SEQUENCIAL_PRODUTO = :s"),
                                    {{"s", produto}})
                            .toLongLong();
        for (int i = 1; i <= n; ++i) {
            // Each label is 22 zero-padded digits: the order item in 10, the product code in 8 and
            // the piece number in 4. For example, item 5, product 1001 and piece 2 give 0000000005
            // 00001001 0002, and etiquetas[i-1] is piece i.
            const QString codigo = QStringLiteral("%1%2%3")
                                       .arg(ordem.item, 10, 10, QLatin1Char('0'))
                                       .arg(codigoProduto, 8, 10, QLatin1Char('0'))
                                       .arg(i, 4, 10, QLatin1Char('0'));
            db().internalLabel({{"CODIGO_BARRA", codigo}});
            etiquetas << codigo;
        }
    }

    // Production started and the product typed into the product field.
    void entraProduto()
    {
        // Production is started, then the code is typed and submitted with Return. The wait ends
        // once Label5 shows the product, and the station's messages are printed if it never does.
        w<QPushButton>("B_Producao")->click();
        auto* campo = w<QLineEdit>("Edit2");
        campo->setFocus();
        QTest::keyClicks(campo, QString::number(codigoProduto));
        QTest::keyClick(campo, Qt::Key_Return);
        ASSERT_TRUE(esperaAte([&] { return !w<QLabel>("Label5")->text().trimmed().isEmpty(); }))
            << op().messageTexts().join(QLatin1Char('|')).toStdString();
    }

    // The operator scans the codes into the conference, as a keyboard scanner types them.
    static void escaneia(TF_ImpressaoEtiquetaConferencia& d, const QStringList& codigos)
    {
        // Each code is typed into the manual field and ended with Return, one after another, with
        // the focus set again before each.
        for (const QString& c : codigos) {
            d.edtCodBarManual->setFocus();
            QTest::keyClicks(d.edtCodBarManual, c);
            QTest::keyClick(d.edtCodBarManual, Qt::Key_Return);
        }
    }

    // What the conference showed when the step ended: its counter and its list.
    struct Visto {
        QString lidas;
        QStringList lista;
        bool campoGravavel = false;
    };
    // Called inside the dialog handler before the dialog is confirmed or cancelled, so the test
    // can check what it showed after the handler returns.
    static Visto olha(TF_ImpressaoEtiquetaConferencia& d)
    {
        Visto v;
        v.lidas = d.lblLidas->text();
        for (int i = 0; i < d.grdEtq->rowCount(); ++i)
            v.lista << d.grdEtq->item(i, 0)->text();
        v.campoGravavel = !d.edtCodBarManual->isReadOnly();
        return v;
    }

    qint64 codigoProduto = 0;
    QStringList etiquetas;
};

} // namespace

TEST_F(ConferenciaEstacao, ProdutoQueExigeEtiquetasAbreAConferenciaEAsConfirmadasSaoAsPecas)
{
    plantaComEtiquetas(4);
    TF_ImpressaoEtiquetas& e = abreEstacao();
    Visto visto;
    QString titulo;
    // Each accepted label sounds OK (here the beep: the workstations' OK file is not here);
    // the refused repeat does not.
    const int beeps = etq::dialogs::SoundService::instance().beepCount();
    // The handler is registered before entraProduto because the conference opens during product
    // entry. It scans four codes with label 1 repeated, records what is shown, then presses F5 to
    // confirm.
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        titulo = d.windowTitle();
        escaneia(d, {etiquetas[0], etiquetas[1], etiquetas[1], etiquetas[2]});
        visto = olha(d);
        QTest::keyClick(&d, Qt::Key_F5);
    });
    entraProduto();

    ASSERT_EQ(op().dialogs(), QStringList{QStringLiteral("F_ImpressaoEtiquetaConferencia")});
    EXPECT_EQ(titulo, QStringLiteral("Etiquetas Lidas"));
    EXPECT_TRUE(visto.campoGravavel);
    // The counter is three zero-padded digits; the repeated code neither counts nor joins the
    // list.
    EXPECT_EQ(visto.lidas, QStringLiteral("003"));
    EXPECT_EQ(visto.lista, (QStringList{etiquetas[0], etiquetas[1], etiquetas[2]}));
    EXPECT_EQ(etq::dialogs::SoundService::instance().beepCount() - beeps, 3);
    EXPECT_TRUE(op().messageTexts().contains(QStringLiteral("Etiqueta já Lida!")))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();

    // The confirmed labels set the piece count and lock the spin box. The box keeps its labels in
    // scan order, with the product code stored as a double.
    auto* pecas = w<QSpinBox>("AdrockSpinEdit1");
    EXPECT_EQ(pecas->value(), 3);
    EXPECT_TRUE(pecas->isReadOnly());
    const auto& lidas = e.fluxoProduto->dados().etiquetaInterna;
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[2].CODIGO_BARRA, etiquetas[2]);
    EXPECT_EQ(lidas[2].CODIGO_PRODUTO, double(codigoProduto));
    EXPECT_FALSE(e.estado.pesagem.pesagemAtiva) << "weighing stops while labels are read";

    // F3 opens the conference with the labels of the box; one more makes four pieces.
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        visto = olha(d);
        escaneia(d, {etiquetas[3]});
        d.SpeedButton2Click();
    });
    // F3 reaches the station only with focus. The conference reopens already holding the three
    // labels; the fourth is scanned and SpeedButton2Click confirms it, raising the pieces to 4.
    e.setFocus();
    QTest::keyClick(&e, Qt::Key_F3);
    EXPECT_EQ(visto.lidas, QStringLiteral("003"));
    EXPECT_EQ(visto.lista, (QStringList{etiquetas[0], etiquetas[1], etiquetas[2]}));
    EXPECT_EQ(pecas->value(), 4);
    EXPECT_EQ(e.fluxoProduto->dados().etiquetaInterna.size(), 4);
    EXPECT_EQ(op().unscriptedDialogs(), 0);
    EXPECT_EQ(op().dialogsLeftOpen(), 0);
}

TEST_F(ConferenciaEstacao, CancelarComEtiquetasLidasPerguntaEAsDescarta)
{
    plantaComEtiquetas(2);
    TF_ImpressaoEtiquetas& e = abreEstacao();
    // Both labels are scanned and confirmed with SpeedButton2Click, so the box starts with two
    // pieces.
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        escaneia(d, etiquetas);
        d.SpeedButton2Click();
    });
    entraProduto();
    auto* pecas = w<QSpinBox>("AdrockSpinEdit1");
    ASSERT_EQ(pecas->value(), 2);

    bool ficouAberta = false;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        // "No" keeps the conference open; "Yes" ends it.
        op().answer(etq::session::AnswerNo);
        d.TFilter5::SpeedButton1->click();
        ficouAberta = d.isVisible();
        op().answer(etq::session::AnswerYes);
        d.TFilter5::SpeedButton1->click();
    });
    e.setFocus();
    QTest::keyClick(&e, Qt::Key_F3);

    EXPECT_TRUE(ficouAberta);
    // The question appears once per click, twice in all. After Yes, the labels and the piece count
    // go back to empty and zero.
    EXPECT_EQ(op().messageTexts().count(
                  QStringLiteral("Essa operação cancela todas as etiqueta lidas, deseja continuar?")),
              2);
    EXPECT_TRUE(e.fluxoProduto->dados().etiquetaInterna.isEmpty());
    EXPECT_EQ(pecas->value(), 0);
    // Two dialogs opened: the conference at product entry and the one that F3 opened.
    EXPECT_EQ(op().dialogs().size(), 2);
    EXPECT_EQ(op().dialogsLeftOpen(), 0);
}

TEST_F(ConferenciaEstacao, LeitorDeTecladoQRCodeEJanelaDeUmSegundo)
{
    plantaComEtiquetas(1);
    abreEstacao();
    QString campoAposDigitacao;
    Visto visto;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        // Typed by hand: nothing ends it with Enter, and after a second it is gone.
        d.edtCodBarManual->setFocus();
        // Eight characters with no Return, as when typing by hand. The wait allows 3000 ms, well
        // over the one-second window after which the field is emptied.
        QTest::keyClicks(d.edtCodBarManual, etiquetas[0].left(8));
        EXPECT_TRUE(esperaAte([&] { return d.edtCodBarManual->text().isEmpty(); }, 3000));
        campoAposDigitacao = d.edtCodBarManual->text();
        // A QR-style code: the 22 digits after "=" are the label, the rest is swallowed.
        QTest::keyClicks(d.edtCodBarManual, QStringLiteral("=") + etiquetas[0] + QStringLiteral("&77ABC"));
        // After "=", the field shows only the 22 digits; "&" and everything typed after it never
        // reach the field.
        EXPECT_EQ(d.edtCodBarManual->text(), etiquetas[0]);
        QTest::keyClick(d.edtCodBarManual, Qt::Key_Return);
        visto = olha(d);
        d.SpeedButton2Click();
    });
    entraProduto();
    EXPECT_TRUE(campoAposDigitacao.isEmpty());
    EXPECT_EQ(visto.lista, QStringList{etiquetas[0]});
    EXPECT_EQ(w<QSpinBox>("AdrockSpinEdit1")->value(), 1);
    EXPECT_TRUE(op().messageTexts().filter(QStringLiteral("Etiqueta")).isEmpty())
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ConferenciaEstacao, LeitorSerialEntregaSeusCodigosAConferencia)
{
    // The simulated reader is a pseudo-terminal, so the test cannot run where none can be created.
    if (!etq::test::SimuladorTeste::ptyDisponivel())
        GTEST_SKIP() << "this machine hands out no pseudo-terminals";
    // The simulator acts as a reader that frames each code between bytes 2 and 3, which are given
    // here as escape text.
    etq::test::SimuladorTeste sim({QStringLiteral("--pty"), QStringLiteral("--reader"),
                                   QStringLiteral("--reader-start"), QStringLiteral("\\x02"),
                                   QStringLiteral("--reader-end"), QStringLiteral("\\x03")});
    ASSERT_TRUE(sim.pronto());
    // The installation file maps the port name COM4 to the simulator's pseudo-terminal. It is
    // written before the station opens, so the reader's port resolves to it.
    QFile ini(etq::session::ArquivoConfiguracaoInstalacao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Portas]\nCOM4=" + sim.caminhoPty().toLocal8Bit() + "\n");
    ini.close();
    // The reader's start and end characters match the simulator's framing bytes 2 and 3, and its
    // port is the COM4 mapped above.
    plantaComEtiquetas(2, {{"TIPO_LEITOR", QStringLiteral("S")}, {"PORTA_LEITOR", QStringLiteral("COM4")},
                           {"STRING_INICIO_LEITOR", QString(QChar(2))}, {"STRING_FIM_LEITOR", QString(QChar(3))},
                           {"BITS_SEGUNDOS_LEITOR", 9600}, {"BITS_DADOS_LEITOR", 8}, {"BITS_PARADA_LEITOR", 1}});
    TF_ImpressaoEtiquetas& e = abreEstacao();
    ASSERT_TRUE(e.leitor->ComPortLeitor.isOpen()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    Visto visto;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        // The reader's packets are the conference's codes (a QR-style one with "=" too).
        sim.comanda(QStringLiteral("code %1\n").arg(etiquetas[0]).toLatin1().constData());
        // Each "code" command makes the simulator send one framed packet, and the wait confirms
        // the counter has moved before the next packet is sent.
        EXPECT_TRUE(esperaAte([&] { return d.lblLidas->text() == QStringLiteral("001"); }));
        // This code carries "=" in front and still counts as the second label.
        sim.comanda(QStringLiteral("code =%1\n").arg(etiquetas[1]).toLatin1().constData());
        EXPECT_TRUE(esperaAte([&] { return d.lblLidas->text() == QStringLiteral("002"); }));
        visto = olha(d);
        d.SpeedButton2Click();
    });
    // The product comes from the reader as well: its field takes no typing.
    w<QPushButton>("B_Producao")->click();
    // The product code arrives through the same port once production has started.
    sim.comanda(QStringLiteral("code %1\n").arg(codigoProduto).toLatin1().constData());
    // The wait ends when one dialog has opened, no scripted step is pending and the box has two
    // pieces.
    ASSERT_TRUE(esperaAte([&] { return op().dialogs().size() == 1 && op().pendingSteps() == 0
                                       && w<QSpinBox>("AdrockSpinEdit1")->value() == 2; }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(visto.campoGravavel) << "a serial reader's codes come only from the port";
    EXPECT_EQ(visto.lista, etiquetas);
    // Once the dialog has closed, the reader no longer holds a conference to deliver codes to.
    EXPECT_TRUE(e.leitor->conferencia.isNull());
}

TEST_F(ConferenciaEstacao, EtiquetaLidaNoCampoDoProdutoChegaJaConferida)
{
    plantaComEtiquetas(2);
    abreEstacao();
    Visto visto;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        visto = olha(d);
        escaneia(d, {etiquetas[1]});
        d.SpeedButton2Click();
    });
    // The piece's label scanned into the product field names the product and is the first
    // label of the box.
    w<QPushButton>("B_Producao")->click();
    auto* campo = w<QLineEdit>("Edit2");
    campo->setFocus();
    // A whole label typed into the product field; its characters 11–18 carry the product code.
    QTest::keyClicks(campo, etiquetas[0]);
    QTest::keyClick(campo, Qt::Key_Return);
    ASSERT_TRUE(esperaAte([&] { return op().dialogs().size() == 1 && op().pendingSteps() == 0; }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    // The conference opens already holding that label, with counter 001. Scanning the second label
    // makes two pieces, and the label buffer is empty once entry ends.
    EXPECT_EQ(visto.lista, QStringList{etiquetas[0]});
    EXPECT_EQ(visto.lidas, QStringLiteral("001"));
    EXPECT_EQ(w<QSpinBox>("AdrockSpinEdit1")->value(), 2);
    EXPECT_TRUE(estacao().fluxoProduto->dados().captura.codigoProtudoEtiquetaInterna.isEmpty());
}

TEST_F(ConferenciaEstacao, CodigoComLetraVaiAoRelatorioDeErroEAConferenciaContinua)
{
    plantaComEtiquetas(1);
    abreEstacao();
    QString campo;
    bool aberta = false;
    Visto visto;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaConferencia&>(dlg);
        QString comLetra = etiquetas[0];
        // Index 12 falls inside the 8-digit product part, which runs from index 10 to index 17.
        comLetra[12] = QLatin1Char('X');
        escaneia(d, {comLetra});
        campo = d.edtCodBarManual->text();
        aberta = d.isVisible();
        escaneia(d, {etiquetas[0]});
        visto = olha(d);
        d.SpeedButton2Click();
    });
    entraProduto();
    EXPECT_TRUE(campo.isEmpty()) << "the field is emptied before the error leaves the handler";
    EXPECT_TRUE(aberta);
    // The conversion error is reported once, and the dialog stays open. The same label without the
    // letter is then accepted, which gives one piece.
    EXPECT_EQ(op().messageTexts().filter(QStringLiteral("is not a valid integer value")).size(), 1)
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(visto.lista, QStringList{etiquetas[0]});
    EXPECT_EQ(w<QSpinBox>("AdrockSpinEdit1")->value(), 1);
}
