#include "host/demo/DemoCodigos.h"

#include "db/Query.h"
#include "host/HostSql.h"
#include "host/demo/DemoLayouts.h"
#include "host/demo/DemoPlant.h"

namespace etq::host {

namespace {
using Row = QVariantMap;
// The product's CODIGO_PRODUTO; demoCodes repeats it as the literal 1004 for the portioned
// entries.
constexpr int kPortioned = 1004;
}

// Ids come from MAX+1 over the current rows, so the plant's tables must already be filled, and
// each call adds one more product with code 1004.
void addDemoCodes(db::Connection& c)
{
    // A portioning line prints its own barcode on each tray of picanha; the deboning line
    // boxes them by that barcode, weights and pieces included.
    const qint64 seq = scalar(c, QStringLiteral("SELECT NVL(MAX(SEQUENCIAL_PRODUTO), 0) + 1 FROM ORBIS_VEN.PRODUTO")).toLongLong();
    const QString descricao = QStringLiteral("PICANHA BOVINA PORCIONADA 1,2 KG");
    insertRow(c, QStringLiteral("ORBIS_MAT.MATERIAL"),
              Row{{"CODIGO_MATERIAL", seq}, {"DESCRICAO", descricao}, {"ID_LAYOUT_EXP", demoClassicLayoutId(1)},
                  {"CODIGO_ALMOXARIFADO", 11}});
    // Net 1.2, gross 1.25 and 4 per package are the same figures the portioned barcode in
    // demoCodes carries, and pieces may range from 1 to 8.
    insertRow(c, QStringLiteral("ORBIS_VEN.PRODUTO"),
              Row{{"SEQUENCIAL_PRODUTO", seq}, {"CODIGO_PRODUTO", kPortioned}, {"DESCRICAO", descricao},
                  {"DESCRICAO_MINISTERIO", descricao}, {"CODIGO_MATERIAL", seq}, {"SEQUENCIAL_LINHA", 1},
                  {"ID_EMBALAGEM", 1}, {"CODIGO_ALMOXARIFADO", 11}, {"CODIGO_UNIDADE_MEDIDA", QStringLiteral("KG")},
                  {"PESO_LIQUIDO", 1.2}, {"PESO_BRUTO", 1.25}, {"QUANTIDADE_EMBALAGEM", 4},
                  {"EMBALAGEM_INDIVIDUAL", 0.01}, {"EMBALAGEM_COLETIVA", 0.02}, {"TARA_GANCHEIRA", 0.0},
                  {"TARA_CARRETILHA", 0.0}, {"UTILIZA_GANCHEIRA", 0}, {"UTILIZA_RECIPIENTE_INDUSTRIAL", 0},
                  {"TARA_VARA", 0.0}, {"PERMITE_PESO_PADRAO", 1}, {"TIPO_PESO_PADRAO", QStringLiteral("M")},
                  {"VALIDA_PRODUCAO_PESO_PADRAO", 0}, {"QUANTIDADE_MINIMA_PECAS", 1},
                  {"QUANTIDADE_MAXIMA_PECAS", 8}, {"DIAS_VALIDADE", 45}, {"CALCULA_VALIDADE_SOBRE", QStringLiteral("E")},
                  {"IMPRIMIR_ETIQUETA_PRODUCAO", 1}, {"EXIGE_ETIQUETA_INTERNA", 0}, {"UTILIZA_PRE_PESAGEM", 0},
                  {"ESPECIE_VOLUME", QStringLiteral("CAIXA")}});
    // The label query picks the EAN to print by PADRAO '13' and the line's company, which these
    // values match. The same ean13 call appears in demoCodes, so both hold the same value.
    insertRow(c, QStringLiteral("ORBIS_VEN.PRODUTO_EAN"),
              Row{{"ID_PRODUTO_EAN", scalar(c, QStringLiteral("SELECT NVL(MAX(ID_PRODUTO_EAN), 0) + 1 FROM ORBIS_VEN.PRODUTO_EAN"))},
                  {"SEQUENCIAL_PRODUTO", seq}, {"CODIGO_EAN", ean13(QStringLiteral("789123451004"))},
                  {"CODIGO_EMPRESA", 1}, {"PADRAO", QStringLiteral("13")}});

    // An item in every open order of the deboning line, in its first step, last in priority.
    db::Query orders(c);
    orders.setSql(QStringLiteral("SELECT T.ID_TABELA_PCP, "
                                 "(SELECT NVL(MAX(I.PRIORIDADE_PRODUCAO), 0) FROM ORBIS_PCP.ITEM_TABELA_PCP I "
                                 "  WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP) PRIORIDADE, "
                                 "(SELECT MIN(I.ID_PARAMETRO_LOTE) FROM ORBIS_PCP.ITEM_TABELA_PCP I "
                                 "  WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP) LOTE "
                                 "FROM ORBIS_PCP.TABELA_PCP T WHERE T.ID_LINHA_PRODUCAO = 1 AND T.SITUACAO = 'A' "
                                 "ORDER BY T.ID_TABELA_PCP"));
    orders.open();
    for (orders.first(); !orders.eof(); orders.next()) {
        // Read again on each pass, because the insert below raises the maximum.
        const QVariant item = scalar(c, QStringLiteral("SELECT NVL(MAX(ID_ITEM_TABELA_PCP), 0) + 1 FROM ORBIS_PCP.ITEM_TABELA_PCP"));
        // The priority is one above the order's current maximum, so items at 1 to 3 put this one
        // at 4. The lot parameter is copied from the order's existing items.
        insertRow(c, QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"),
                  Row{{"ID_ITEM_TABELA_PCP", item}, {"ID_TABELA_PCP", orders.field(0).value()},
                      {"SEQUENCIAL_PRODUTO", seq}, {"SITUACAO", QStringLiteral("A")},
                      {"PRIORIDADE_PRODUCAO", orders.field(1).asInteger() + 1}, {"ID_PROCESSO", 1},
                      {"QUANTIDADE_PRODUZIR", 500.0}, {"QUANTIDADE_PRODUZIDA", 0.0}, {"TOLERANCIA", 5.0},
                      {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}, {"QTD_MINIMA_PECAS", 1}, {"QTD_MAXIMA_PECAS", 8},
                      {"LIMITE_MINIMO_PESO", 0.0}, {"LIMITE_MAXIMO_PESO", 0.0},
                      {"PERCENTUAL_VARIACAO_EMBALAGEM", 30.0}, {"DIAS_VALIDADE", 45}, {"IMPRIME_VALIDADE", 1},
                      {"IMPRIMIR_DATA_ABATE_REPROCESSO", 0}, {"ID_PARAMETRO_LOTE", orders.field(2).value()},
                      {"ID_LAYOUT_EXP", demoClassicLayoutId(1)}, {"ID_LAYOUT_EXP_REPROCESSO", demoClassicLayoutId(1)},
                      {"IMPRIME_ETIQUETA_PALLET", 0}, {"PALLET_DISTINTO", 0}, {"ENDERECAR_AUTOMATICAMENTE", 0}});
    }
}

QList<DemoCode> demoCodes()
{
    // Each product value is a CODIGO_PRODUTO, not a SEQUENCIAL_PRODUTO.
    return {
        {"código do produto", QStringLiteral("1001"), 1001},
        {"EAN-13 do produto", ean13(QStringLiteral("789123451002")), 1002},
        {"EAN-13 do produto porcionado", ean13(QStringLiteral("789123451004")), 1004},
        // F, product 00001004, gross 1.250 kg, net 1.200 kg, 4 pieces, produced 01/12/2026.
        {"código de barras de porcionado", QStringLiteral("F0000100400125000120000401122026"), 1004},
        // 22 digits; characters 11 to 18 are the product.
        {"etiqueta interna", QStringLiteral("1234567890000010020001"), 1002},
        {"etiqueta interna em QR code", QStringLiteral("https://rastreio.example/e?c=1234567890000010020001&v=1"), 1002},
        // Typed into "Etiqueta O.P(F7)": the deboning line's first order, its first product.
        {"etiqueta de ordem de produção", QStringLiteral("000000001"), 1001},
    };
}

} // namespace etq::host
