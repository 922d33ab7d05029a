// The print date on the product workflow's form: the check box that switches the date
// and its "Fixar" box, the label that toggles the check box, and leaving the date field
// with a date after the server's day (refused, reset, the operator stays in the field).
#include "station/FluxoProdutoTest.h"

#include "session/Lookups.h"

#include <QApplication>
#include <QSignalSpy>

using namespace etq;
using etq::station::FluxoProduto;
using etq::test::FluxoProdutoTest;

namespace {

class DataImpressao : public FluxoProdutoTest {
protected:
    void SetUp() override
    {
        FluxoProdutoTest::SetUp();
        digita(codigo(produto));
        ASSERT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
        // The user may change the print date and the item carries no label date.
        ASSERT_TRUE(form->Checkbox_Data->isEnabled());
        ASSERT_TRUE(form->Checkbox_Data->isChecked());
    }
    // Puts a date into the print date and leaves the field for the next control, as Tab
    // on the field's last section does.
    void deixaData(const QDate& dia)
    {
        form->AdrockDateTimeEdit1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        form->AdrockDateTimeEdit1->setDate(dia);
        form->CheckBox2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

class DataImpressaoLimite : public DataImpressao, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(DataImpressaoLimite, DataAposODiaDoServidorERecusadaEVoltaParaHoje)
{
    const int dias = GetParam();
    const QDate hoje = session::DataHoraServidor().date();
    QSignalSpy confirmada(fluxo.get(), &FluxoProduto::dataConfirmada);
    deixaData(hoje.addDays(dias));
    EXPECT_GE(confirmada.count(), 1);
    if (dias <= 0) {
        EXPECT_TRUE(op->messageTexts().isEmpty()) << op->messageTexts().join(" | ").toStdString();
        EXPECT_EQ(form->AdrockDateTimeEdit1->date(), hoje.addDays(dias));
        EXPECT_EQ(fluxo->dados().dataImpressao.date(), hoje.addDays(dias));
        EXPECT_FALSE(form->AdrockDateTimeEdit1->hasFocus());
        return;
    }
    ASSERT_EQ(op->messages().size(), 1);
    const session::Message m = op->messages().first();
    EXPECT_EQ(m.text, QStringLiteral(" Data Não Pode Ser Maior Que A Atual !"));
    EXPECT_EQ(m.icon, session::MessageIcon::Error);
    EXPECT_EQ(form->AdrockDateTimeEdit1->date(), hoje);
    EXPECT_EQ(fluxo->dados().dataImpressao.date(), hoje);
    EXPECT_TRUE(form->AdrockDateTimeEdit1->hasFocus()) << "leaving the field is cancelled";
}

INSTANTIATE_TEST_SUITE_P(Dias, DataImpressaoLimite, ::testing::Values(-1, 0, 1, 40),
                         [](const auto& info) {
                             return info.param < 0 ? "Ontem" : info.param == 0 ? "Hoje"
                                                          : info.param == 1 ? "Amanha" : "MesQueVem";
                         });

TEST_F(DataImpressao, CaixaDeDataLigaEDesligaOCampoEOFixar)
{
    EXPECT_TRUE(form->AdrockDateTimeEdit1->isEnabled());
    EXPECT_TRUE(form->cbDataFixa->isEnabled());
    // On the box itself (its indicator), as a person clicks it.
    QTest::mouseClick(form->Checkbox_Data, Qt::LeftButton, {}, QPoint(6, form->Checkbox_Data->height() / 2));
    EXPECT_FALSE(form->Checkbox_Data->isChecked());
    EXPECT_FALSE(form->AdrockDateTimeEdit1->isEnabled());
    EXPECT_FALSE(form->cbDataFixa->isEnabled());
    // The label "&Data Impressão" toggles the box as a click on it does.
    QTest::mouseClick(form->lblDataImpressao, Qt::LeftButton);
    EXPECT_TRUE(form->Checkbox_Data->isChecked());
    EXPECT_TRUE(form->AdrockDateTimeEdit1->isEnabled());
    EXPECT_TRUE(form->cbDataFixa->isEnabled());
}

TEST_F(DataImpressao, RotuloNaoMexeNaCaixaDesabilitada)
{
    form->Checkbox_Data->setEnabled(false);
    QTest::mouseClick(form->lblDataImpressao, Qt::LeftButton);
    EXPECT_TRUE(form->Checkbox_Data->isChecked());
    EXPECT_TRUE(form->AdrockDateTimeEdit1->isEnabled());
}

TEST_F(DataImpressao, UsuarioSemDireitoNaoMudaAData)
{
    db->exec(QStringLiteral("UPDATE ORBIS_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 0"));
    fluxo->ConfiguraDataImpressao();
    EXPECT_FALSE(form->Checkbox_Data->isEnabled());
    EXPECT_FALSE(form->Checkbox_Data->isChecked());
    EXPECT_FALSE(form->AdrockDateTimeEdit1->isEnabled()) << "an unchecked box leaves the date as it is";
    EXPECT_FALSE(form->cbDataFixa->isEnabled());
}
