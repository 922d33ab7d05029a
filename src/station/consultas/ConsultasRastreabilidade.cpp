/*
 * Assembles the traceability-pieces statement as a list of lines: the opening outer SELECT, the
 * shared heads expression from labels::sql::cabecasEntrada(), then the produced, group and
 * composition columns and the FROM over the order item joined to its product. The three computed
 * columns divide piece counts by a traceability factor and round up by adding 0.49999 before
 * ROUND. For example, 7 pieces with factor 2 give ROUND(3.5 + 0.49999) = 4, while 6 pieces give
 * ROUND(3.49999) = 3. A null or zero factor is read as 1, so no column divides by zero.
 */
#include "station/consultas/ConsultasRastreabilidade.h"

#include "labels/recording/CabecasRastreabilidade.h"
#include "station/consultas/Linhas.h"

namespace etq::station::sql {

// Returns the text as separate lines, so the caller sets the parameters :ID_ITEM_TABELA_PCP and
// :CODIGO_PRODUTO on the joined statement. The inner SELECT filters on both, so an item whose
// product has another code yields no row.
QStringList rastreabilidade()
{
    // The outer query only reorders the named columns of the inner SELECT X, so the inner select
    // list may be built from several pieces.
    QStringList texto = linhas({
        "SELECT /*PRG# 4902*/ X.CABECAS, X.PRODUZIDAS, X.GRUPO, X.COMPOSICAO",
        "  FROM (SELECT"});
    // The lines after this call name its expression CABECAS, so the shared text must end with the
    // heads expression itself, without an alias or a trailing comma.
    texto << labels::sql::cabecasEntrada();
    // GRUPO divides each lot by the factor of its own item (IO), not by this item's factor, and
    // keeps a zero factor as a division by 1. COMPOSICAO adds two figures before dividing by this
    // item's factor. The first is the largest per-product total among lots in the item's order
    // whose product's group lists this product in FAMILIA_COMPOSICAO_PRODUTO. The second is the
    // order's lots of products listed under this product's group.
    texto << linhas({
        "               CABECAS,",
        // The product's own production boxes in the order.
        "               ROUND(NVL((SELECT SUM(L.QUANTIDADE) FROM ORBIS_PCP.LOTE_ENTRADA L",
        "                           WHERE L.ID_TABELA_PCP = IT.ID_TABELA_PCP",
        "                             AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "                             AND L.PRODUCAO = 1), 0)",
        "                     / DECODE(NVL(IT.FATOR_RASTREABILIDADE_DESOSSA, 1), 0, 1, NVL(IT.FATOR_RASTREABILIDADE_DESOSSA, 1))",
        "                     + 0.49999) PRODUZIDAS,",
        // Other products of the group, booked on their own items of the order.
        "               ROUND(ROUND(NVL((SELECT SUM(CASE WHEN NVL(IO.FATOR_RASTREABILIDADE_DESOSSA, 1) = 0 THEN L.QUANTIDADE",
        "                                                 ELSE L.QUANTIDADE / NVL(IO.FATOR_RASTREABILIDADE_DESOSSA, 1) END)",
        "                                  FROM ORBIS_PCP.LOTE_ENTRADA L",
        "                                  JOIN ORBIS_PCP.ITEM_TABELA_PCP IO ON IO.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP",
        "                                                                   AND IO.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "                                 WHERE L.ID_TABELA_PCP = IT.ID_TABELA_PCP",
        "                                   AND L.SEQUENCIAL_PRODUTO IN (SELECT PO.SEQUENCIAL_PRODUTO FROM ORBIS_VEN.PRODUTO PO",
        "                                                                 WHERE PO.ID_GRUPO = P.ID_GRUPO",
        "                                                                   AND PO.SEQUENCIAL_PRODUTO <> P.SEQUENCIAL_PRODUTO)), 0)",
        "                           + 0.49999), 2) GRUPO,",
        // Composition: the groups listed for this product (the largest per product), and
        // the products listed under this product's group.
        // (the grouped boxes are the item's order's, read through the parameter so that the
        // order's index serves)
        "               ROUND((NVL((SELECT MAX(S.PECAS)",
        "                             FROM (SELECT L.SEQUENCIAL_PRODUTO, FC.SEQUENCIAL_PRODUTO PRODUTO_COMPOSTO,",
        "                                          SUM(L.QUANTIDADE) PECAS",
        "                                     FROM ORBIS_PCP.LOTE_ENTRADA L",
        "                                     JOIN ORBIS_VEN.PRODUTO PC ON PC.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
        "                                     JOIN ORBIS_PCP.FAMILIA_COMPOSICAO_PRODUTO FC ON FC.ID_GRUPO = PC.ID_GRUPO",
        "                                    WHERE L.ID_TABELA_PCP = (SELECT I2.ID_TABELA_PCP FROM ORBIS_PCP.ITEM_TABELA_PCP I2",
        "                                                              WHERE I2.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP)",
        "                                      AND FC.SEQUENCIAL_PRODUTO = (SELECT I3.SEQUENCIAL_PRODUTO FROM ORBIS_PCP.ITEM_TABELA_PCP I3",
        "                                                                    WHERE I3.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP)",
        "                                    GROUP BY L.SEQUENCIAL_PRODUTO, FC.SEQUENCIAL_PRODUTO) S",
        "                            WHERE S.PRODUTO_COMPOSTO = P.SEQUENCIAL_PRODUTO), 0)",
        "                     + NVL((SELECT SUM(L.QUANTIDADE) FROM ORBIS_PCP.LOTE_ENTRADA L",
        "                             WHERE L.ID_TABELA_PCP = IT.ID_TABELA_PCP",
        "                               AND L.SEQUENCIAL_PRODUTO IN (SELECT FC.SEQUENCIAL_PRODUTO",
        "                                                              FROM ORBIS_PCP.FAMILIA_COMPOSICAO_PRODUTO FC",
        "                                                             WHERE FC.ID_GRUPO = P.ID_GRUPO)), 0))",
        "                     / DECODE(NVL(IT.FATOR_RASTREABILIDADE_DESOSSA, 1), 0, 1, NVL(IT.FATOR_RASTREABILIDADE_DESOSSA, 1))",
        "                     + 0.49999) COMPOSICAO",
        "          FROM ORBIS_PCP.ITEM_TABELA_PCP IT",
        "          JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        "         WHERE IT.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP",
        "           AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO) X"});
    // The caller receives the whole statement; cabecasEntrada's lines sit between the two blocks
    // built here.
    return texto;
}

} // namespace etq::station::sql
