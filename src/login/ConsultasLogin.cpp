/*
 * Holds the SQL for each login query as a list of lines. The database USER selects the employee's
 * rights, the line assignments, the reversal rights and the production places. The line queries
 * keep only process types whose letters the login has put in key set 0 of ORBIS.CLAUSULA_IN, so
 * that set must be filled before they open.
 */
#include "login/ConsultasLogin.h"

namespace etq::login::sql {

namespace {

// Each C string is read as UTF-8 and becomes one list element, in the given order.
QStringList linhas(std::initializer_list<const char*> texto)
{
    QStringList l;
    for (const char* t : texto)
        l << QString::fromUtf8(t);
    return l;
}

} // namespace

QStringList direitos()
{
    // Matches the employee by USERNAME = USER; when no row matches, the user has no labelling
    // rights at all.
    return linhas({"SELECT /*PRG# 4901*/ F.IMPRIMIR_ETIQUETA_DESOSSA, F.IMPRIMIR_ETIQUETA_MIUDOS,",
                   "       F.IMPRIMIR_ETIQUETA_TENDAL, F.IMPRIMIR_ETIQUETA_EMBUTIDOS,",
                   "       F.IMPRIMIR_ETIQ_INDUSTRIALIZADO",
                   "  FROM ORBIS_RH.FUNCIONARIO F",
                   " WHERE F.USERNAME = USER"});
}

QStringList linha()
{
    // Lists only lines that are active (ATIVA = 1), belong to a company the user has permission
    // on, are assigned to the trimmed USER, and have a process type in key set 0. The two NVLs
    // read null pre-label flags as 0.
    return linhas({"SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.TIPO_PROCESSO,",
                   "       L.CODIGO_ALMOXARIFADO_PRODUCAO, L.CODIGO_FABRICA, L.DESATIVAR_CONTROLE_PC_PRODUZ,",
                   "       L.PERMITE_SELECIONAR_OP, L.LOTE_ABATE_ETIQUETA_OP_DESTINO, L.INFORMAR_QTDE_PECAS,",
                   "       L.POSSUI_ETAPAS_PRODUCAO, L.LOCALIZA_OP_SAID_PROD_CODBARRA,",
                   "       L.IDENTIFICA_PRODUTO_PRODUZIR, L.PERMITE_ALT_DT_IMPRES_SD_PRD,",
                   "       L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA, L.UTILIZA_ESTEIRA_AUTOMATIZADA,",
                   "       L.OBRIGA_ORDEM_RECEBIMENTO_OP, L.UTILIZA_PRE_ETQ_QUANTIDADE,",
                   "       NVL(L.PRE_ETIQUETA_SAIDA_PRODUCAO, 0) PRE_ETIQUETA_SAIDA_PRODUCAO,",
                   "       L.FORNECEDOR_ESTEIRA_AUTOMAT,",
                   "       NVL(L.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO",
                   "  FROM ORBIS_PCP.LINHA_PRODUCAO L",
                   "  JOIN ORBIS_FIS.EMPRESA E ON L.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
                   "  JOIN ORBIS_PCP.USUARIO_LINHA_PRODUCAO U ON L.ID_LINHA_PRODUCAO = U.ID_LINHA_PRODUCAO",
                   " WHERE L.ATIVA = 1",
                   "   AND ORBIS.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                   "   AND U.USUARIO = TRIM(USER)",
                   "   AND L.CODIGO_EMPRESA = :codigo_empresa",
                   "   AND L.TIPO_PROCESSO IN (SELECT C.CARACTER FROM ORBIS.CLAUSULA_IN C WHERE C.CHAVE = 0)",
                   " ORDER BY L.DESCRICAO"});
}

QStringList linhaPadrao()
{
    // Uses the same filters without ATIVA and without ORDER BY, so the query itself does not
    // decide which row comes first.
    return linhas({"SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.TIPO_PROCESSO",
                   "  FROM ORBIS_PCP.LINHA_PRODUCAO L",
                   "  JOIN ORBIS_FIS.EMPRESA E ON L.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
                   "  JOIN ORBIS_PCP.USUARIO_LINHA_PRODUCAO U ON L.ID_LINHA_PRODUCAO = U.ID_LINHA_PRODUCAO",
                   " WHERE ORBIS.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                   "   AND U.USUARIO = TRIM(USER)",
                   "   AND L.CODIGO_EMPRESA = :codigo_empresa",
                   "   AND L.TIPO_PROCESSO IN (SELECT C.CARACTER FROM ORBIS.CLAUSULA_IN C WHERE C.CHAVE = 0)"});
}

QStringList processo()
{
    // Lists only steps whose output is weighed by hand ('M'). A weighing code of 'A' reads as
    // Automática; any other value, null included, reads as Manual.
    return linhas({"SELECT LP.ID_LINHA_PRODUCAO_PROCESSO, LP.ID_LINHA_PRODUCAO, P.ID_PROCESSO,",
                   "       P.DESCRICAO DESCRICAO_PROCESSO, LP.SEQUENCIA,",
                   "       LP.PESAGEM_ENTRADA, LP.PESAGEM_SAIDA,",
                   "       DECODE(LP.PESAGEM_ENTRADA, 'A', 'Automática', 'Manual') DESCRICAO_ENTRADA,",
                   "       DECODE(LP.PESAGEM_SAIDA, 'A', 'Automática', 'Manual') DESCRICAO_SAIDA,",
                   "       LP.AGRUPAR, LP.IMPRIMIR_ETIQUETA, LP.CODIGO_ALMOXARIFADO",
                   "  FROM ORBIS_PCP.PROCESSO P",
                   "  JOIN ORBIS_PCP.LINHA_PRODUCAO_PROCESSO LP ON P.ID_PROCESSO = LP.ID_PROCESSO",
                   " WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
                   "   AND LP.PESAGEM_SAIDA = 'M'",
                   " ORDER BY LP.SEQUENCIA"});
}

QStringList direitosUsuarioEstorno()
{
    // The user is matched case-insensitively.
    return linhas({"SELECT /*PRG# 4901*/ P.CODIGO_EMPRESA, P.TIPO_PERMISSAO_ESTORNO, P.FORMA_LEITURA, P.USUARIO",
                   "  FROM ORBIS_PCP.PARAMETRO_USUARIO_ESTORNO P",
                   " WHERE UPPER(P.USUARIO) = UPPER(USER)",
                   "   AND P.CODIGO_EMPRESA = :codigo_empresa"});
}

QStringList producaoPorLocal()
{
    // A null flag reads as 0; a company with no parameters row returns no row at all.
    return linhas({"SELECT /*PRG# 4901*/ NVL(P.PRODUCAO_POR_LOCAL, 0) PRODUCAO_POR_LOCAL",
                   "  FROM ORBIS_PCP.PARAMETROS P",
                   " WHERE P.CODIGO_EMPRESA = :codigo_empresa"});
}

QStringList buscaLocalProducao()
{
    // Each description is built as the place id, " - ", then its name; the places come in id
    // order.
    return linhas({"SELECT /*PRG# 4901*/ L.ID_LOCAL_PRODUCAO,",
                   "       L.ID_LOCAL_PRODUCAO || ' - ' || L.DESCRICAO DESCRICAO",
                   "  FROM ORBIS_PCP.PARAMETROS P",
                   "  JOIN ORBIS_PCP.LOCAL_PRODUCAO_USUARIO LU ON P.ID_PARAMETROS = LU.ID_PARAMETROS",
                   "  JOIN ORBIS_PCP.LOCAL_PRODUCAO L ON LU.ID_LOCAL_PRODUCAO = L.ID_LOCAL_PRODUCAO",
                   " WHERE P.CODIGO_EMPRESA = :codigo_empresa",
                   "   AND UPPER(LU.USUARIO) = UPPER(USER)",
                   " ORDER BY L.ID_LOCAL_PRODUCAO"});
}

QStringList gravaPortaImpressora()
{
    // A PL/SQL block that updates the workstation's scale parameter row. When the id matches no
    // row, nothing changes and no error is raised.
    return linhas({"begin",
                   "update orbis_pcp.parametro_balanca",
                   "set porta_impressora_1 = :porta_impressora_1",
                   "where id_parametro_balanca = :id_parametro_balanca;",
                   "end;"});
}

QStringList ordemAtiva()
{
    // An order counts as active while it is not closed (DATA_ENCERRAMENTO null) and has an open
    // time record (DATA_FIM null) in situation A or S. DISTINCT lists each order once, even when
    // it has several such records.
    return linhas({"SELECT DISTINCT H.ID_TABELA_PCP",
                   "FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP H,",
                   "ORBIS_PCP.TABELA_PCP T",
                   "WHERE T.ID_TABELA_PCP = H.ID_TABELA_PCP",
                   "AND H.SITUACAO IN ('A','S')",
                   "AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
                   "AND T.DATA_ENCERRAMENTO IS NULL",
                   "AND H.DATA_FIM IS NULL"});
}

} // namespace etq::login::sql
