// The demo plant's layouts printed for a demo box, compared byte for byte with the
// labels checked in under expected/: the classic layout and the ZPL template at 203 and
// 300 dpi, rendered on their own and through the label job's rendering to a printer
// port file (both must give the same bytes).
#include "LayoutTestSupport.h"

#include "host/demo/DemoLayouts.h"
#include "host/demo/DemoPlant.h"
#include "labels/layout/CaixaGravada.h"
#include "labels/layout/RenderizaEtiqueta.h"
#include "session/Terminal.h"

#include <QFile>

using namespace etq;
using namespace etq::labels;

namespace {

QByteArray esperado(const char* nome)
{
    // Expected labels are read from the directory given by ETQ_LABELS_EXPECTED_DIR.
    QFile f(QDir(QStringLiteral(ETQ_LABELS_EXPECTED_DIR)).filePath(QLatin1String(nome)));
    // If the file can't be opened, the test reports its name and gets empty bytes, so the byte
    // comparison fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

class EtiquetasDemo : public test::LayoutDbTest {
protected:
    EtiquetasDemo()
    {
        host::DemoPlantOptions options;
        options.workstation = session::NomeTerminal();
        options.printerFile = porta();
        // The demo plant is created for this terminal's name, with its printer aimed at the
        // fixture's port file.
        host::createDemoPlant(db.connection(), options);
        // A box of the deboning line's first item, as the label job records it.
        db.exec(QStringLiteral(
            "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP,"
            " ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, PESO, TARA_TOTAL, QUANTIDADE, DATA_PRODUCAO, DATA_IMPRESSA,"
            " DATA_VALIDADE, PRODUCAO) "
            "SELECT 1, '000000001', I.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.ID_LINHA_PRODUCAO,"
            " 12.345, 0.53, 3, TO_DATE('15/12/2026', 'DD/MM/YYYY'), TO_DATE('15/12/2026 06:40', 'DD/MM/YYYY HH24:MI'),"
            " TO_DATE('13/02/2027', 'DD/MM/YYYY'), 1"
            "  FROM ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"
            " WHERE I.ID_ITEM_TABELA_PCP = 1"));
        // The record is loaded back from the inserted LOTE_ENTRADA row, the same way the job reads
        // a recorded box.
        const std::optional<TEtiqueta> caixa = EtiquetaDaCaixa(QStringLiteral("data_base"), QStringLiteral("000000001"));
        EXPECT_TRUE(caixa.has_value());
        if (caixa) {
            // The fixture's port is kept over the loaded record's, so imprime() writes to this
            // test's own file.
            const QString porta = etiqueta.portaImpressora;
            etiqueta = *caixa;
            etiqueta.portaImpressora = porta;
        }
    }
};

} // namespace

TEST_F(EtiquetasDemo, CaixaGravadaTrazOsLayoutsDoItem)
{
    EXPECT_EQ(etiqueta.numeroCaixa, QStringLiteral("000000001"));
    EXPECT_EQ(etiqueta.idLayoutImpressao, double(host::demoZplLayoutId(1)));
    // These values come from the inserted row: PESO 12.345 and QUANTIDADE 3.
    EXPECT_EQ(etiqueta.pesoLiquido, 12.345);
    EXPECT_EQ(etiqueta.qtdPC, 3);
    EXPECT_EQ(etiqueta.codigoProduto, QStringLiteral("1001"));
}

TEST_F(EtiquetasDemo, LayoutClassicoIgualAoEsperado)
{
    const EtiquetaRenderizada r = RenderizaEtiqueta(etiqueta, QStringLiteral("data_base"), host::demoClassicLayoutId(1));
    EXPECT_FALSE(r.zpl);
    ASSERT_EQ(r.envios.size(), 1);
    EXPECT_EQ(r.envios[0], esperado("demo_classico.txt"));

    // Printing through the layout printer must put the same bytes on the port. An empty call list
    // means no message and no cancellation.
    etiqueta.idLayoutImpressao = host::demoClassicLayoutId(1);
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), esperado("demo_classico.txt"));
    EXPECT_TRUE(job.chamadas.isEmpty());
}

TEST_F(EtiquetasDemo, LayoutZplIgualAoEsperadoEmCadaResolucao)
{
    // The fourth argument picks the resolution: "1" for the 203 dpi file and "2" for the 300 dpi
    // one.
    const EtiquetaRenderizada r203 = RenderizaEtiqueta(etiqueta, QStringLiteral("data_base"), host::demoZplLayoutId(1),
                                                       QStringLiteral("1"));
    EXPECT_TRUE(r203.zpl);
    // On failure, the leftover tags are printed.
    EXPECT_TRUE(r203.tagsRestantes.isEmpty()) << r203.tagsRestantes.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(r203.envios.size(), 1);
    EXPECT_EQ(r203.envios[0], esperado("demo_zpl_203dpi.zpl"));
    const EtiquetaRenderizada r300 = RenderizaEtiqueta(etiqueta, QStringLiteral("data_base"), host::demoZplLayoutId(1),
                                                       QStringLiteral("2"));
    ASSERT_EQ(r300.envios.size(), 1);
    EXPECT_EQ(r300.envios[0], esperado("demo_zpl_300dpi.zpl"));

    // The demo workstation's printer is 203 dpi.
    EXPECT_EQ(imprime(), LayoutOutcome::Printed);
    EXPECT_EQ(saidaImpressora(), esperado("demo_zpl_203dpi.zpl"));
    EXPECT_TRUE(job.chamadas.isEmpty());
}

TEST_F(EtiquetasDemo, CadaLayoutDaDemoImprimeParaACaixa)
{
    // Four lines, each with a classic and a ZPL layout, give eight layouts. Each must carry the
    // box number field and an EAN-13 command.
    for (int linha = 1; linha <= 4; ++linha)
        for (const int layout : {host::demoClassicLayoutId(linha), host::demoZplLayoutId(linha)}) {
            SCOPED_TRACE(layout);
            const EtiquetaRenderizada r = RenderizaEtiqueta(etiqueta, QStringLiteral("data_base"), layout);
            ASSERT_EQ(r.envios.size(), 1);
            EXPECT_TRUE(r.envios[0].contains("^FD000000001^FS"));
            EXPECT_TRUE(r.envios[0].contains("^BEN,"));
            EXPECT_TRUE(r.tagsRestantes.isEmpty());
        }
}
