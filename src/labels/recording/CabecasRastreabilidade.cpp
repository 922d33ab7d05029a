/*
 * Builds, as a list of SQL text lines, one scalar expression counting the input heads of an order
 * item. The expression is correlated to the aliases `it` and `p` of the query it is placed in. It
 * is the sum of two correlated COUNT subqueries. pecasRestantesRastreabilidade splices the lines
 * into its derived table and names the result.
 */
#include "labels/recording/CabecasRastreabilidade.h"

namespace etq::labels::sql {

// The text opens with two parentheses: one for the whole sum and one for the first COUNT. The last
// line closes the second COUNT and the sum, so a caller can follow it directly with an alias.
// Where both the program table and the item name a sales order, the program table's wins through
// NVL. Carcass weighings that no destination accepts are not counted. The second count joins
// cattle purchase orders by slaughter date and company, so every weighing of that day's slaughter
// lots for the company is a candidate.
QStringList cabecasEntrada()
{
    return {
        QStringLiteral("((SELECT COUNT(1) "),
        QStringLiteral("    FROM orbis_pcp.ordem_producao op "),
        QStringLiteral("    JOIN orbis_pcp.linha_producao lp ON lp.id_linha_producao = op.id_linha_producao "),
        QStringLiteral("    JOIN orbis_pec.pesagem_desossa pd ON pd.id_ordem_producao = op.id_ordem_producao "),
        QStringLiteral("   WHERE op.id_tabela_pcp = it.id_tabela_pcp "),
        QStringLiteral("     AND lp.tipo_processo = 'D' "),
        QStringLiteral("     AND op.sequencial_produto IN (SELECT gm.sequencial_produto "),
        QStringLiteral("                                     FROM orbis_pcp.grupo_materia_prima gm "),
        QStringLiteral("                                    WHERE gm.id_grupo = p.id_grupo)) "),
        QStringLiteral(" + (SELECT COUNT(1) "),
        QStringLiteral("      FROM orbis_pcp.tabela_pcp tc "),
        QStringLiteral("      JOIN orbis_pcp.linha_producao lc ON lc.id_linha_producao = tc.id_linha_producao "),
        QStringLiteral("      JOIN orbis_pec.ordem_compra_gado oc ON oc.data_abate = tc.data_programacao "),
        QStringLiteral("                                         AND oc.codigo_empresa = tc.codigo_empresa "),
        QStringLiteral("      JOIN orbis_pec.lote_abate la ON la.id_ordem_compra_gado = oc.id_ordem_compra_gado "),
        QStringLiteral("      JOIN orbis_pec.registro_abate ra ON ra.id_lote_abate = la.id_lote_abate "),
        QStringLiteral("      JOIN orbis_pec.carcaca_pesagem cp ON cp.id_registro_abate = ra.id_registro_abate "),
        QStringLiteral("     WHERE tc.id_tabela_pcp = it.id_tabela_pcp "),
        QStringLiteral("       AND lc.tipo_processo = 'M' "),
        QStringLiteral("       AND EXISTS (SELECT 1 "),
        QStringLiteral("                     FROM orbis_pec.destino_abate d "),
        QStringLiteral("                    WHERE ((NVL(tc.id_ordem_venda, it.id_ordem_venda) IS NOT NULL "),
        QStringLiteral("                            AND d.id_destino_abate = (SELECT ov.id_destino_abate "),
        QStringLiteral("                                                        FROM orbis_ven.ordem_venda ov "),
        QStringLiteral("                                                       WHERE ov.id_ordem_venda = NVL(tc.id_ordem_venda, it.id_ordem_venda))) "),
        QStringLiteral("                        OR (NVL(tc.id_ordem_venda, it.id_ordem_venda) IS NULL "),
        QStringLiteral("                            AND d.mercado_interno = 1 AND d.tipo_destino = 'D')) "),
        QStringLiteral("                      AND ((d.modelo_rastreabilidade = 'N' AND cp.resultado_classificacao IN ('EX', 'NR')) "),
        QStringLiteral("                        OR (d.modelo_rastreabilidade IN ('S', 'B') AND cp.resultado_classificacao = 'EX'))))) ")};
}

} // namespace etq::labels::sql
