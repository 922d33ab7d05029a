// The traceability pieces on the real station: a product under piece control shows the
// "Rastreabilidade Peças" group with its figures, and after each label of a job the
// station reopens them, so a new box shows at once.
#include "StationTest.h"
#include "station/RetornoEstacaoWidgets.h"
#include "support/PecasRastreadas.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using etq::station::TF_ImpressaoEtiquetas;
using etq::test::esperaAte;

namespace {

class RastreabilidadeEstacao : public etq::test::StationTest {};

TEST_F(RastreabilidadeEstacao, GrupoMostraAsPecasEAsReabreAposCadaEtiqueta)
{
    plantaPadrao();
    etq::test::defineGrupo(db(), produto, 7);
    etq::test::destinoRastreado(db(), QStringLiteral("S"), true);
    etq::test::pesagensDesossa(db(), ordem.order, 7, 4);

    TF_ImpressaoEtiquetas& e = abreEstacao();
    auto* grupo = w<QGroupBox>("gbRastreabilidadePc");
    EXPECT_TRUE(grupo->isHidden()) << "no product yet";
    w<QPushButton>("B_Producao")->click();
    auto* campo = w<QLineEdit>("Edit2");
    campo->setFocus();
    QTest::keyClicks(campo, QString::number(1000 + produto));
    QTest::keyClick(campo, Qt::Key_Return);
    ASSERT_TRUE(esperaAte([&] { return !w<QLabel>("Label5")->text().trimmed().isEmpty(); }))
        << op().messageTexts().join(QLatin1Char('|')).toStdString();

    EXPECT_FALSE(grupo->isHidden());
    EXPECT_EQ(w<QLabel>("lblPecasTotais")->text(), QStringLiteral("4.00"));
    EXPECT_EQ(w<QLabel>("lblPecasProduzidas")->text(), QStringLiteral("0"));
    EXPECT_EQ(w<QLabel>("lblPecasRestante")->text(), QStringLiteral("4.00"));

    // A label job recorded a box of 1 piece and tells the station after its label.
    db().box(ordem, {{"QUANTIDADE", 1}});
    etq::labels::ReaberturasEstacao reabrir;
    reabrir.rastreabilidade = true;
    e.retorno->aposEtiqueta(1, 1, false, reabrir);
    EXPECT_EQ(w<QLabel>("lblPecasProduzidas")->text(), QStringLiteral("1"));
    EXPECT_EQ(w<QLabel>("lblPecasRestante")->text(), QStringLiteral("3.00"));
}

} // namespace
