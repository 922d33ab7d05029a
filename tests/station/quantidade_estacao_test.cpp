// Multiple labels on the real station: with "Múltiplas Etiquetas" ticked, a confirmed
// weighing opens "Informe a Quantidade de Etiquetas.....", which proposes the plant's cap,
// refuses more than it, and makes as many boxes of the weighing as the operator asks, each
// with its label; "Cancela" stops the run before its next label; leaving the dialog unticks
// the option, so the next weighing is one box again.
#include "EstacaoComBalanca.h"
#include "dialogs/TNumEdit.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "station/PedidoEtiqueta.h"
#include "station/quantidade/TF_ImpressaoEtiquetaQuantidade.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using etq::station::TF_ImpressaoEtiquetaQuantidade;
using etq::station::TF_ImpressaoEtiquetas;
using etq::test::esperaAte;

namespace {

class QuantidadeEstacao : public etq::test::EstacaoComBalanca {
protected:
    // The plant with a cap on multiple labels, the product named and "Múltiplas Etiquetas"
    // ticked; a box settles on the scale and the confirm button comes on.
    void preparaPesagem(int maximo)
    {
        montaPlanta();
        db().parameters(empresa, {{"DIAS_LIMITE_PRODUCAO", 5}, {"QUANTIDADE_MAX_ETIQ_MULTIPLA", maximo}});
        ASSERT_TRUE(abreENomeiaProduto()) << op().messageTexts().join(QLatin1Char('|')).toStdString();
        w<QCheckBox>("CheckBox2")->setChecked(false);
        w<QCheckBox>("CheckBox1")->setChecked(true);
        ASSERT_EQ(estacao().estado.pesagem.replicar, 1);
        poeCaixa("12.345");
        ASSERT_TRUE(esperaAte([&] { return w<QPushButton>("BitBtn3")->isEnabled(); }))
            << op().messageTexts().join(QLatin1Char('|')).toStdString();
    }

    static void digita(TF_ImpressaoEtiquetaQuantidade& d, const QString& numero)
    {
        d.nedQtdEtq->setFocus();
        d.nedQtdEtq->selectAll();
        QTest::keyClicks(d.nedQtdEtq, numero);
    }

    // The boxes recorded, in order: number and net weight.
    QStringList caixas()
    {
        QStringList out;
        for (const auto& row : db().connection()
                                   .execute(QStringLiteral("SELECT NUMERO_CAIXA, PESO FROM ORBIS_PCP.LOTE_ENTRADA "
                                                           "ORDER BY ID_LOTE_ENTRADA"))
                                   .rows)
            out << row[0].toString() + QLatin1Char(' ') + QString::number(row[1].toDouble(), 'f', 3);
        return out;
    }
};

TEST_F(QuantidadeEstacao, OperadorPedeTresEtiquetasETresCaixasDaPesagemSaoGravadas)
{
    preparaPesagem(5);
    TF_ImpressaoEtiquetas& e = estacao();
    const QString liquido = w<QLabel>("lblPesoLiq")->text();

    QString proposto, titulo, barra;
    int passo = -1;
    bool emAndamento = false;
    std::shared_ptr<etq::labels::TGeraEtiquetaTesteira> job;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaQuantidade&>(dlg);
        titulo = d.windowTitle();
        proposto = d.nedQtdEtq->text();
        emAndamento = e.estado.pesagem.multiplas_etiquetas;
        // More than the plant allows: refused, nothing printed.
        digita(d, QStringLiteral("7"));
        QTest::keyClick(d.nedQtdEtq, Qt::Key_Return);
        EXPECT_FALSE(etq::station::v_gera_etiqueta(e)) << "printed over the cap";
        digita(d, QStringLiteral("3"));
        QTest::keyClick(d.nedQtdEtq, Qt::Key_Return);
        job = etq::station::v_gera_etiqueta(e);
        ASSERT_TRUE(job);
        ASSERT_TRUE(esperaAte([&] { return job->processoTerminado(); }, 30000));
        QTest::qWait(100);
        passo = d.Gauge1->value();
        barra = d.BarEtiquetas->currentMessage();
        d.B_Sair->click();
    });
    w<QPushButton>("BitBtn3")->click();

    ASSERT_EQ(op().dialogs(), QStringList{QStringLiteral("F_ImpressaoEtiquetaQuantidade")});
    EXPECT_EQ(titulo, QStringLiteral("Informe a Quantidade de Etiquetas....."));
    EXPECT_EQ(proposto, QStringLiteral("5")) << "the cap is the number proposed";
    EXPECT_TRUE(emAndamento);
    EXPECT_TRUE(op().messageTexts().contains(QStringLiteral("A quantidade máxima de etiquetas múltiplas não pode "
                                                            "exceder o valor de 5!\rEste parâmetro está definido na "
                                                            "guia Etiquetas.")))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(passo, 3);
    EXPECT_EQ(barra, QStringLiteral("Etiquetas Impressas: 3 de 3"));

    // Three boxes of the one weighing, each with its own number, all of them the job's.
    const QStringList gravadas = caixas();
    ASSERT_EQ(gravadas.size(), 3) << op().messageTexts().join(QLatin1Char('|')).toStdString();
    QStringList numeros;
    for (const QString& c : gravadas) {
        EXPECT_TRUE(c.endsWith(QLatin1Char(' ') + QString::number(liquido.toDouble(), 'f', 3))) << c.toStdString();
        numeros << c.section(QLatin1Char(' '), 0, 0);
    }
    EXPECT_EQ(numeros, job->numerosCaixa());
    EXPECT_EQ(QSet<QString>(numeros.begin(), numeros.end()).size(), 3);

    // One run per ticking: the option is off again and the station forgot the run.
    EXPECT_FALSE(w<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(e.estado.pesagem.replicar, 0);
    EXPECT_FALSE(e.estado.pesagem.multiplas_etiquetas);
    EXPECT_TRUE(e.estado.pesagem.pesagemAtiva);
    EXPECT_FALSE(etq::station::v_gera_etiqueta(e));

    // The next box is one box.
    poeCaixa("8");
    ASSERT_TRUE(esperaAte([&] { return w<QPushButton>("BitBtn3")->isEnabled(); }));
    w<QPushButton>("BitBtn3")->click();
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e) != nullptr; }));
    ASSERT_TRUE(esperaAte([&] { return etq::station::v_gera_etiqueta(e)->processoTerminado(); }, 20000));
    EXPECT_EQ(caixas().size(), 4);
    EXPECT_EQ(op().dialogs().size(), 1);
}

TEST_F(QuantidadeEstacao, CancelaParaAntesDaProximaEtiquetaEZeroNaoImprime)
{
    preparaPesagem(0);
    TF_ImpressaoEtiquetas& e = estacao();
    QString situacao, proposto;
    int feitas = -1;
    op().onDialog([&](QDialog& dlg) {
        auto& d = dynamic_cast<TF_ImpressaoEtiquetaQuantidade&>(dlg);
        proposto = d.nedQtdEtq->text();
        // No number: refused.
        digita(d, QStringLiteral("0"));
        d.SpeedButton2Click();
        EXPECT_FALSE(etq::station::v_gera_etiqueta(e));
        // Fifty, stopped once the first label is out.
        digita(d, QStringLiteral("50"));
        d.SpeedButton2Click();
        auto job = etq::station::v_gera_etiqueta(e);
        ASSERT_TRUE(job);
        ASSERT_TRUE(esperaAte([&] { return d.Gauge1->value() >= 1; }, 20000));
        QTest::keyClick(d.nedQtdEtq, Qt::Key_Escape);
        situacao = d.Label2->text();
        EXPECT_TRUE(d.isVisible()) << "Esc cancels the run, it does not leave";
        ASSERT_TRUE(esperaAte([&] { return job->processoTerminado(); }, 20000));
        QTest::qWait(100);
        feitas = d.Gauge1->value();
        d.B_Sair->click();
    });
    w<QPushButton>("BitBtn3")->click();

    EXPECT_EQ(proposto, QStringLiteral("0"));
    EXPECT_TRUE(op().messageTexts().contains(QStringLiteral("Informe a quantidade de Etiquetas!")))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(situacao, QStringLiteral("Processo Cancelado"));
    // The run stopped early, and every box it recorded is one it labelled.
    EXPECT_GE(feitas, 1);
    EXPECT_LT(feitas, 50);
    EXPECT_EQ(caixas().size(), feitas);
    EXPECT_FALSE(w<QCheckBox>("CheckBox1")->isChecked());
}

} // namespace
