/*
 * Returns the SQL text of the weighing screen as line lists, mostly through linhas, with
 * upper-case named binds except recipienteIndustrialProduto and encerraOrdemProducao. The tare
 * query takes the database's gross-weight function and subtracts packaging from it. The other
 * queries are single lookups of the company parameters, the product and the order item.
 */
#include "station/consultas/ConsultasPesagem.h"

#include "station/consultas/Linhas.h"

namespace etq::station::sql {

QStringList tara()
{
    // PESO_EMBALAGEM is the item's TARA_ORDEM_PRODUCAO when non-zero, else the packaging weight,
    // else 0. TARA_EMBALAGEM is the item's own TARA_EMBALAGEM when set, else the database's gross
    // weight for :P_QTD_PC pieces less that packaging weight; gross 1.2 and packaging 0.4 give
    // 0.8. The left joins keep the product row when item or packaging is missing.
    return linhas({
        "SELECT /*PRG# 4902*/ NVL(EMB.UTILIZA_EMBALAGEM_PLASTICA, 0) UTILIZA_EMBALAGEM_PLASTICA,",
        "       NVL(EMB.PESO_EMBALAGEM_PLASTICA, 0) PESO_EMBALAGEM_PLASTICA,",
        "       NVL(DECODE(NVL(I.TARA_ORDEM_PRODUCAO, 0), 0, EMB.PESO, I.TARA_ORDEM_PRODUCAO), 0) PESO_EMBALAGEM,",
        "       NVL(P.QUANTIDADE_EMBALAGEM, 0) QUANTIDADE_EMBALAGEM,",
        "       NVL(P.EMBALAGEM_INDIVIDUAL, 0) EMBALAGEM_INDIVIDUAL,",
        "       NVL(P.EMBALAGEM_COLETIVA, 0) EMBALAGEM_COLETIVA,",
        "       NVL(I.TARA_EMBALAGEM, 0) + NVL(I.TARA_ORDEM_PRODUCAO, 0) TARA_EMBALAGEM_PRG,",
        "       NVL(I.TARA_EMBALAGEM,",
        "           ORBIS_VEN.PESO_BRUTO_PRODUTO(P.SEQUENCIAL_PRODUTO, 0, :P_QTD_PC, 1, I.TARA_ORDEM_PRODUCAO)",
        "           - NVL(DECODE(NVL(I.TARA_ORDEM_PRODUCAO, 0), 0, EMB.PESO, I.TARA_ORDEM_PRODUCAO), 0)) TARA_EMBALAGEM,",
        "       ORBIS_VEN.PESO_BRUTO_PRODUTO(P.SEQUENCIAL_PRODUTO, 0, :P_QTD_PC, 1, 0) TARA_TOTAL",
        "  FROM ORBIS_VEN.PRODUTO P",
        "  LEFT JOIN ORBIS_VEN.EMBALAGEM EMB ON EMB.ID_EMBALAGEM = P.ID_EMBALAGEM",
        "  LEFT JOIN ORBIS_PCP.ITEM_TABELA_PCP I ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "                                       AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP",
        " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
}

QStringList recipienteIndustrialProduto()
{
    // No NVL here, so unset flags and tares reach the caller as nulls.
    return linhas({"Select  p.utiliza_recipiente_industrial , p.tara_vara from orbis_ven.produto p",
                   " Where p.codigo_produto = :codigo_produto "});
}

QStringList recipientesIndustriais()
{
    // Every recipient, unfiltered.
    return linhas({"SELECT /*PRG# 4902*/ R.ID_RECIPIENTE_INDUSTRIAL, R.CODIGO, R.DESCRICAO, R.PESO",
                   "  FROM ORBIS_PCP.RECIPIENTE_INDUSTRIAL R",
                   " ORDER BY R.CODIGO"});
}

QStringList ultimoRecipienteDoDia()
{
    // Only boxes whose DATA_PRODUCAO is today's date; the first row is the newest box.
    return linhas({"SELECT /*PRG# 4902*/ L.ID_RECIPIENTE_INDUSTRIAL, L.QTDE_VARA",
                   "  FROM ORBIS_PCP.LOTE_ENTRADA L",
                   "  JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = L.ID_TABELA_PCP",
                   "  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
                   " WHERE L.DATA_PRODUCAO = TRUNC(SYSDATE)",
                   "   AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
                   "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO",
                   " ORDER BY L.ID_LOTE_ENTRADA DESC"});
}

QStringList usuarioPesoPadrao()
{
    // A row comes back only when the user's flag is 1, so having a row is the answer.
    return linhas({"SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM ORBIS_RH.FUNCIONARIO",
                   "WHERE UPPER(USERNAME) = UPPER(:USERNAME)",
                   "  AND UTILIZA_PESO_PADRAO = 1 "});
}

QStringList diasLimiteProducao()
{
    return linhas({"SELECT /*PRG# 4902*/ NVL(DIAS_LIMITE_PRODUCAO, 0) DIAS_LIMITE_PRODUCAO",
                   "  FROM ORBIS_PCP.PARAMETROS",
                   " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
}

QStringList quantidadeMaximaEtiquetasMultiplas()
{
    return linhas({"SELECT /* 6447 */ P.QUANTIDADE_MAX_ETIQ_MULTIPLA",
                   "  FROM ORBIS_PCP.PARAMETROS P",
                   " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
}

QStringList situacaoItem()
{
    // The join to the product means an item whose product row is missing returns nothing.
    return linhas({"SELECT /*PRG# 4902*/ I.SITUACAO, I.QUANTIDADE_PRODUZIDA",
                   "  FROM ORBIS_PCP.ITEM_TABELA_PCP I",
                   "  JOIN ORBIS_VEN.PRODUTO P ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
                   " WHERE I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"});
}

QStringList pesoLiquidoPadrao()
{
    return linhas({"SELECT /*PRG# 4902*/ P.PESO_LIQUIDO        FROM ORBIS_VEN.PRODUTO P  WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"});
}

QStringList quantidadeProduzida()
{
    // Counts only production boxes (PRODUCAO = 1); with none, QUANTIDADE is 0 and PESO is null.
    return linhas({"SELECT /*PRG# 4902*/ SUM(L.PESO) PESO, COUNT(*) QUANTIDADE",
                   "  FROM ORBIS_PCP.LOTE_ENTRADA L",
                   " WHERE L.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP",
                   "   AND L.PRODUCAO = 1"});
}

QStringList quantidadeProduzir()
{
    // Both binds must match: an item of another product returns no row.
    return linhas({"SELECT /*PRG# 4902*/ NVL(I.QUANTIDADE_PRODUZIR, 0) QUANTIDADE_PRODUZIR, I.SEQUENCIAL_PRODUTO",
                   "  FROM ORBIS_PCP.ITEM_TABELA_PCP I",
                   "  JOIN ORBIS_VEN.PRODUTO P ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
                   " WHERE I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP",
                   "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
}

QStringList concluiItem()
{
    // The 'C' set here is what situacaoItem and saldoProducaoGrade read as concluded.
    return linhas({"UPDATE /*PRG# 4902*/ ORBIS_PCP.ITEM_TABELA_PCP",
                   "   SET SITUACAO = 'C'",
                   " WHERE ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP",
                   "   AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
}

QStringList encerraOrdemProducao()
{
    // A PL/SQL block with its own commit, so running it also commits whatever the session had
    // pending.
    return linhas({" begin /*PRG# 4902*/ ",
                   " orbis_pcp.pkg_tabela_pcp.encerra_ordem_producao(:id_tabela_pcp); ",
                   " commit; ",
                   " end; "});
}

} // namespace etq::station::sql

namespace etq::station::sql {

QStringList tarasSuspensaoParametro()
{
    // Built directly from literals rather than through linhas; NVL turns unset tares into 0.
    return QStringList{QStringLiteral("SELECT /*PRG# 4902*/ NVL(TARA_CARRETILHA, 0) TARA_CARRETILHA,"),
                       QStringLiteral("       NVL(TARA_GANCHEIRA, 0) TARA_GANCHEIRA"),
                       QStringLiteral("  FROM ORBIS_PCP.PARAMETROS"),
                       QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

} // namespace etq::station::sql
