/*
 * Holds the production-balance statement: per order item it derives the produced amount from the
 * production lots, then sums planned and produced over the items of one product in one order. It
 * also returns the order's contract and customer as "id - description". The left joins keep a row
 * for orders without a contract or customer; those columns are then null.
 */
#include "station/consultas/ConsultasSaldoProducao.h"

#include "station/consultas/Linhas.h"

namespace etq::station::sql {

// Returns the statement as lines with the lowercase parameters :id_tabela_pcp and
// :sequencial_produto. It gives no row when the product has no item in the order.
QStringList saldoProducao()
{
    // Produced counts lots for unit type 'U' and sums their weight for 'P'; any other unit counts
    // 0, and an item with no lots gets 0 through NVL. For example, 100 planned and 40 produced
    // give FALTA_PRODUZIR 60; overproduction makes it negative.
    return linhas({
        "SELECT /*+ rule*/ /*PRG# 4902*/ T.ID_TABELA_PCP,",
        "       CASE WHEN C.ID_CONTRATO IS NULL THEN NULL ELSE C.ID_CONTRATO || ' - ' || C.DESCRICAO END CONTRATO,",
        "       CASE WHEN CL.CODIGO_CLIENTE IS NULL THEN NULL ELSE CL.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL END CLIENTE,",
        "       SUM(I.QUANTIDADE_PRODUZIR) QUANTIDADE_PRODUZIR,",
        "       SUM(P.PRODUZIDA) QUANTIDADE_PRODUZIDA,",
        "       SUM(I.QUANTIDADE_PRODUZIR) - SUM(P.PRODUZIDA) FALTA_PRODUZIR",
        "  FROM ORBIS_PCP.ITEM_TABELA_PCP I",
        "  JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP",
        "  LEFT JOIN ORBIS_PCP.CONTRATO C ON C.ID_CONTRATO = T.ID_CONTRATO",
        "  LEFT JOIN ORBIS_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = C.CODIGO_CLIENTE",
        "  JOIN (SELECT IT.ID_ITEM_TABELA_PCP,",
        "               NVL((SELECT CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN COUNT(1)",
        "                                WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN SUM(L.PESO)",
        "                                ELSE 0 END",
        "                      FROM ORBIS_PCP.LOTE_ENTRADA L",
        "                     WHERE L.PRODUCAO = 1",
        "                       AND L.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        "                       AND L.ID_TABELA_PCP = IT.ID_TABELA_PCP",
        "                       AND L.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP), 0) PRODUZIDA",
        "          FROM ORBIS_PCP.ITEM_TABELA_PCP IT) P ON P.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP",
        " WHERE I.ID_TABELA_PCP = :id_tabela_pcp",
        "   AND I.SEQUENCIAL_PRODUTO = :sequencial_produto",
        " GROUP BY T.ID_TABELA_PCP, C.ID_CONTRATO, C.DESCRICAO, CL.CODIGO_CLIENTE, CL.RAZAO_SOCIAL"});
}

} // namespace etq::station::sql
