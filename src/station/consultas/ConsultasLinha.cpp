/*
 * Returns the SQL text of the line workflow's queries as line lists built by linhas; nothing runs
 * here. Each statement takes lower-case named binds that the caller fills, except
 * utilizaPesoPadrao, which matches the session's own database user. saldoProducaoGrade carries
 * three commented ORDER BY blocks, one of which the caller switches on.
 */
#include "station/consultas/ConsultasLinha.h"

#include "station/consultas/Linhas.h"

namespace etq::station::sql {

QStringList parametros()
{
    // LIMITE_TEMPO_ESTORNO_ETIQUETA becomes 5 when unset, and HABILITADO_UE becomes 0 when the
    // left join finds no ORBIS_PEC row for the company. Both hour columns come back as "HH24:MI"
    // text, HORA_TRANSACAO from the database clock.
    return linhas({"SELECT /*PRG# 4902*/ NVL(P.PRODUCAO, '') PRODUCAO, NVL(P.REPROCESSAMENTO, '') REPROCESSAMENTO,",
                   "       NVL(P.RECLASSIFICACAO, '') RECLASSIFICACAO, P.MIUDOS, P.DESOSSA,",
                   "       TO_CHAR(P.HORA_INICIO_DIA, 'HH24:MI') HORA_INICIO_DIA,",
                   "       TO_CHAR(SYSDATE, 'HH24:MI') HORA_TRANSACAO,",
                   "       P.ATUALIZA_TARA_EMBALAGEM, P.TARA_CARRETILHA, P.TARA_GANCHEIRA,",
                   "       P.INFORMAR_LAYOUT_REPROCESSO, P.IMPRESSAO_AUTOMATICA_PRODUCAO,",
                   "       P.IMPRESSAO_AUTOMATICA_MIUDOS, P.IMPRESSAO_AUTOMATICA_TENDAL, P.SQL_CARNE_COM_OSSO,",
                   "       P.UTILIZA_ESTOCAGEM_PRODUCAO, P.UTILIZA_ESTOCAGEM_MIUDOS, P.TIPO_MOV_INDUSTRIALIZADO,",
                   "       P.DESMONTAR_PALLET_LER_ETQ_EXP, NVL(PE.HABILITADO_UE, 0) HABILITADO_UE,",
                   "       P.IMPRIME_LOTE_ABATE_TESTEIRA, P.UTILIZA_CONTROLE_PARADAS, P.ID_MOTIVO_ESTORNO,",
                   "       NVL(P.LIMITE_TEMPO_ESTORNO_ETIQUETA, 5) LIMITE_TEMPO_ESTORNO_ETIQUETA,",
                   "       P.UTILIZA_COLETA_AMOSTRA_LOTE, P.QUANTIDADE_SEGUNDA_VIA, P.CONFIRMAR_PRODUTO_SAIDA_PROD",
                   "  FROM ORBIS_PCP.PARAMETROS P",
                   "  LEFT JOIN ORBIS_PEC.PARAMETROS PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                   " WHERE P.CODIGO_EMPRESA = :codigo_empresa"});
}

QStringList parametroNumeroEtiqueta()
{
    // The inner join means a company missing from ORBIS_FIS.EMPRESA yields no row; P.* makes the
    // columns follow the table.
    return linhas({"SELECT /*PRG# 4902*/ P.*, E.SIF, P.IMPRIME_EMPRESA",
                   "  FROM ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA P",
                   "  JOIN ORBIS_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
                   " WHERE P.CODIGO_EMPRESA = :codigo_empresa"});
}

QStringList resumo()
{
    // With :filtra_processo 0, :id_processo is ignored; with 1, only that process is kept; any
    // other value returns nothing.
    return linhas({"SELECT /*PRG# 4902*/ L.ID_LOTE_ENTRADA, PR.CODIGO_PRODUTO,",
                   "       TO_CHAR(L.DATA_ETIQUETA, 'HH24:MI') HORA, L.NUMERO_CAIXA, L.PESO",
                   "  FROM ORBIS_PCP.LOTE_ENTRADA L",
                   "  JOIN ORBIS_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
                   " WHERE L.ID_TABELA_PCP = :id_tabela_pcp",
                   "   AND L.NOME_TERMINAL = :nome_terminal",
                   "   AND (:filtra_processo = 0 OR (:filtra_processo = 1 AND L.ID_PROCESSO = :id_processo))",
                   " ORDER BY L.DATA_ETIQUETA DESC"});
}

QStringList resumoLote()
{
    // Lists each lot link of the box, newest link first.
    return linhas({"SELECT /*PRG# 4902*/ LO.NUMERO_LOTE, L.QUANTIDADE_PECA, L.ID_LOTE_ENTRADA_LOTE_ABATE,",
                   "       L.ID_LOTE_ENTRADA, L.ID_LOTE_ABATE, LO.SEQUENCIA",
                   "  FROM ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE L",
                   "  JOIN ORBIS_PEC.LOTE_ABATE LO ON LO.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
                   " WHERE L.ID_LOTE_ENTRADA = :id_lote_entrada",
                   " ORDER BY L.ID_LOTE_ENTRADA_LOTE_ABATE DESC"});
}

QStringList saldoProducaoGrade()
{
    // PERCENTUAL_PRODUZIDO is 100 for a concluded item ('C'). Otherwise it is produced over
    // planned weight times 100, with DECODE turning a zero plan into 1, so 450 of 600 kg gives 75.
    // PESO_PRODUZIR is the planned quantity itself for items planned by weight ('P'), else
    // quantity times gross weight. Rows pass only when the order's package functions report it
    // 'Iniciada' with history state 'A' or 'S'.
    return linhas({
        "SELECT /*PRG# 4902*/ TMP.*,",
        "       CASE WHEN TMP.SITUACAO_ITEM = 'C' THEN 100",
        "            ELSE ROUND(TMP.PESO_PRODUZIDO / DECODE(TMP.PESO_PRODUZIR, 0, 1, TMP.PESO_PRODUZIR) * 100, 2)",
        "       END PERCENTUAL_PRODUZIDO,",
        "       TO_CHAR(TMP.PESO_PRODUZIDO, 'FM999G990D0') || ' / ' ||",
        "       TO_CHAR(TMP.PESO_PRODUZIR, 'FM999G990D0') || ' KG' DESCRICAO_PERCENTUAL",
        "  FROM (SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA, IT.QUANTIDADE_PRODUZIR,",
        "               NVL(SUM(LE.PESO), 0) PESO_PRODUZIDO, COUNT(1) CAIXAS,",
        "               CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE_PRODUZIR",
        "                    ELSE ROUND(IT.QUANTIDADE_PRODUZIR * PR.PESO_BRUTO, 0) END PESO_PRODUZIR,",
        "               CASE WHEN NVL(PR.PESO_BRUTO, 0) = 0 THEN 0",
        "                    WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE_PRODUZIR",
        "                    ELSE ROUND(IT.QUANTIDADE_PRODUZIR / PR.PESO_BRUTO, 0) END PECAS_PRODUZIR,",
        "               IT.ID_TABELA_PCP, IT.SITUACAO SITUACAO_ITEM",
        "          FROM ORBIS_PCP.ITEM_TABELA_PCP IT",
        "          JOIN ORBIS_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        "          JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = IT.ID_TABELA_PCP",
        "          LEFT JOIN ORBIS_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_TABELA_PCP = IT.ID_ITEM_TABELA_PCP",
        "         WHERE IT.ID_PROCESSO = :id_processo",
        "           AND T.SITUACAO = 'A'",
        "           AND IT.ID_TABELA_PCP = :id_tabela_pcp",
        "           AND (:filtro_minha_estacao = 0",
        "                OR EXISTS (SELECT 1",
        "                             FROM ORBIS_PCP.LINHA_PROC_TERMINAL_PRODUTO LTP",
        "                             JOIN ORBIS_PCP.LINHA_PRODUCAO_PROC_TERMINAL LT",
        "                               ON LT.ID_LINHA_PRODUCAO_PROC_TERM = LTP.ID_LINHA_PRODUCAO_PROC_TERM",
        "                             JOIN ORBIS_PCP.PARAMETRO_BALANCA P",
        "                               ON P.ID_PARAMETRO_BALANCA = LT.ID_PARAMETRO_BALANCA",
        "                            WHERE LTP.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO",
        "                              AND LT.TIPO = 'S'",
        "                              AND P.ESTACAO = :nome_computador))",
        "         GROUP BY PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.CODIGO_UNIDADE_MEDIDA, IT.QUANTIDADE_PRODUZIR,",
        "                  IT.TIPO_UNIDADE_MEDIDA, PR.PESO_BRUTO, IT.ID_TABELA_PCP, IT.SITUACAO) TMP",
        " WHERE ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(TMP.ID_TABELA_PCP) = 'Iniciada'",
        "   AND ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO(TMP.ID_TABELA_PCP) IN ('A', 'S')",
        "/*DESCRICAO(I)*/ ORDER BY TMP.DESCRICAO /*DESCRICAO(F)*/",
        "/*CODIGO_PRODUTO(I)*/ ORDER BY TMP.CODIGO_PRODUTO /*CODIGO_PRODUTO(F)*/",
        "/*MAIS_PRODUZIDO(I)*/ ORDER BY TMP.PESO_PRODUZIDO DESC /*MAIS_PRODUZIDO(F)*/"});
}

QStringList estacaoVinculadaProdutos()
{
    // Counts the workstation's output links ('S'); 0 means the workstation is tied to no product.
    return linhas({"SELECT /*PRG# 4902*/ COUNT(1) QTDE",
                   "  FROM ORBIS_PCP.LINHA_PROC_TERMINAL_PRODUTO LTP",
                   "  JOIN ORBIS_PCP.LINHA_PRODUCAO_PROC_TERMINAL LT",
                   "    ON LT.ID_LINHA_PRODUCAO_PROC_TERM = LTP.ID_LINHA_PRODUCAO_PROC_TERM",
                   "  JOIN ORBIS_PCP.PARAMETRO_BALANCA P ON P.ID_PARAMETRO_BALANCA = LT.ID_PARAMETRO_BALANCA",
                   " WHERE LT.TIPO = 'S'",
                   "   AND P.ESTACAO = :nome_computador"});
}

QStringList utilizaPesoPadrao()
{
    // Matches the employee row by the session's USER, case-insensitively, so no bind is needed.
    return linhas({"SELECT /*PRG# 4902*/ F.UTILIZA_PESO_PADRAO",
                   "  FROM ORBIS_RH.FUNCIONARIO F",
                   " WHERE UPPER(F.USERNAME) = UPPER(USER)"});
}

} // namespace etq::station::sql
