// The demo plant's layouts, rendered for a recorded demo box by the station's own layout
// rendering, then previewed: on every layout, at 203 and 300 dpi, a real decoder reads the
// box number from the Code 128 and the product's EAN-13, and the preview lists no problem.
#include "LayoutTestSupport.h"
#include "PreviewTestSupport.h"

#include "host/demo/DemoLayouts.h"
#include "host/demo/DemoPlant.h"
#include "labels/layout/CaixaGravada.h"
#include "labels/layout/RenderizaEtiqueta.h"
#include "session/Terminal.h"

using namespace etq;
using namespace etq::labels;

namespace {

class DemoPreview : public test::LayoutDbTest {
protected:
    DemoPreview()
    {
        test::ensureGuiApplication();
        host::DemoPlantOptions options;
        options.workstation = session::NomeTerminal();
        options.printerFile = porta();
        host::createDemoPlant(db.connection(), options);
        // A box of the deboning line's first item, as the label job records it.
        db.exec(QStringLiteral(
            "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP,"
            " ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, PESO, TARA_TOTAL, QUANTIDADE, DATA_PRODUCAO, DATA_IMPRESSA,"
            " DATA_VALIDADE, PRODUCAO) "
            "SELECT 1, '000004711', I.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.ID_LINHA_PRODUCAO,"
            " 12.345, 0.53, 3, TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('15/12/2026 06:40', 'DD/MM/YYYY HH24:MI'),"
            " TO_DATE('13/02/2027', 'DD/MM/YYYY'), 1"
            "  FROM ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"
            " WHERE I.ID_ITEM_TABELA_PCP = 1"));
        const std::optional<TEtiqueta> caixa = EtiquetaDaCaixa(QStringLiteral("data_base"), QStringLiteral("000004711"));
        EXPECT_TRUE(caixa.has_value());
        if (caixa)
            etiqueta = *caixa;
    }
};

TEST_F(DemoPreview, EveryDemoLayoutDecodesToTheBoxNumber)
{
    struct Resolution { const char* code; int dpi; };
    for (int linha = 1; linha <= 4; ++linha)
        for (const int layout : {host::demoClassicLayoutId(linha), host::demoZplLayoutId(linha)})
            for (const Resolution res : {Resolution{"1", 203}, Resolution{"2", 300}}) {
                SCOPED_TRACE(testing::Message() << "layout " << layout << " at " << res.dpi << " dpi");
                const EtiquetaRenderizada r =
                    RenderizaEtiqueta(etiqueta, QStringLiteral("data_base"), layout, QString::fromLatin1(res.code));
                ASSERT_EQ(r.envios.size(), 1);
                const auto preview = test::render(r.envios[0], res.dpi);
                ASSERT_EQ(preview.labels.size(), 1);
                EXPECT_TRUE(preview.problems.isEmpty()) << preview.problems.join(QLatin1Char('\n')).toStdString();
                const QImage& image = preview.labels.first().image;
                EXPECT_EQ(test::decodedAs(image, "Code128"), "000004711");
                const std::string ean = test::decodedAs(image, "EAN-13");
                EXPECT_EQ(ean.size(), 13u);
                EXPECT_EQ(ean.substr(0, 12), "789123451001") << "the product's EAN with its check digit";
            }
}

} // namespace
