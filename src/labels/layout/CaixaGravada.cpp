/*
 * Reads one recorded box back into a TEtiqueta. A single query joins the box's lot row with its
 * product, material, order item and production line, and the first row of the result is copied
 * field by field. Nothing is written, and no state is kept between calls.
 */
#include "labels/layout/CaixaGravada.h"

#include "db/Query.h"

namespace etq::labels {

std::optional<TEtiqueta> EtiquetaDaCaixa(const QString& nomeBanco, const QString& numeroCaixa)
{
    db::Query q(nomeBanco);
    // Rows are sorted by ID_LOTE_ENTRADA descending, so when a box number repeats, the first row
    // is the one with the highest id. The primary layout falls back to the material's only when
    // the order item's is null (NVL); the secondary layout has no fallback. The left joins keep
    // the box even without a product, material, item or line.
    q.setSql(QStringList{
        QStringLiteral("SELECT L.ID_LOTE_ENTRADA, L.NUMERO_CAIXA, L.PESO, L.QUANTIDADE, L.TARA_TOTAL, L.TARA_CAIXA,"),
        QStringLiteral("       L.TARA_EMBALAGEM, L.DATA_PRODUCAO, L.DATA_IMPRESSA, L.DATA_VALIDADE, L.DATA_ABATE,"),
        QStringLiteral("       L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, L.ID_LINHA_PRODUCAO, L.ID_TABELA_PCP,"),
        QStringLiteral("       L.ID_ITEM_TABELA_PCP, L.ID_PALLET, L.ID_IDIOMA, L.ID_PARAMETRO_LOTE, LP.CODIGO_EMPRESA,"),
        QStringLiteral("       NVL(I.ID_LAYOUT_EXP, M.ID_LAYOUT_EXP) ID_LAYOUT_EXP, I.ID_LAYOUT_EXP_SECUNDARIO"),
        QStringLiteral("  FROM ORBIS_PCP.LOTE_ENTRADA L"),
        QStringLiteral("  LEFT JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  LEFT JOIN ORBIS_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"),
        QStringLiteral("  LEFT JOIN ORBIS_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP"),
        QStringLiteral("  LEFT JOIN ORBIS_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO"),
        QStringLiteral(" WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral(" ORDER BY L.ID_LOTE_ENTRADA DESC")});
    q.setText(QStringLiteral("NUMERO_CAIXA"), numeroCaixa);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    auto f = [&q](const char* nome) { return q.fieldByName(QLatin1String(nome)); };
    TEtiqueta e;
    e.idLoteEntrada = f("ID_LOTE_ENTRADA").value();
    e.numeroCaixa = f("NUMERO_CAIXA").asString();
    e.pesoLiquido = f("PESO").asFloat();
    // QUANTIDADE is read as a float and then cut to an int, so 12.7 becomes 12.
    e.qtdPC = int(f("QUANTIDADE").asFloat());
    e.tara = f("TARA_TOTAL").asFloat();
    e.taraCaixa = f("TARA_CAIXA").asFloat();
    e.taraEmbalagem = f("TARA_EMBALAGEM").asFloat();
    // Gross weight is not read from the row but derived: net PESO plus TARA_TOTAL, for example
    // 20.5 + 1.2 = 21.7.
    e.pesoBruto = e.pesoLiquido + e.tara;
    e.dataProducao = f("DATA_PRODUCAO").asDateTime();
    e.dataImpressa = f("DATA_IMPRESSA").asDateTime();
    e.dataValidade = f("DATA_VALIDADE").asDateTime();
    e.dataAbate = f("DATA_ABATE").value();
    e.sequencialProduto = f("SEQUENCIAL_PRODUTO").asFloat();
    e.codigoProduto = f("CODIGO_PRODUTO").asString();
    e.idLinhaProducao = f("ID_LINHA_PRODUCAO").asFloat();
    e.idTabelaPcp = f("ID_TABELA_PCP").value();
    e.idItemTabelaPcp = f("ID_ITEM_TABELA_PCP").value();
    e.idPallet = f("ID_PALLET").value();
    e.idIdioma = f("ID_IDIOMA").value();
    e.idParametroLote = f("ID_PARAMETRO_LOTE").asFloat();
    e.codigoEmpresa = f("CODIGO_EMPRESA").value();
    e.idLayoutImpressao = f("ID_LAYOUT_EXP").asFloat();
    e.idLayoutImpressaoSecundaria = f("ID_LAYOUT_EXP_SECUNDARIO").asFloat();
    return e;
}

} // namespace etq::labels
