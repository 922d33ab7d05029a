/*
 * Builds the two scale queries of a workstation as line lists through linhas, with the binds
 * :CODIGO_EMPRESA and :NOME_ESTACAO left for the caller to fill. Both number connections from 0
 * with ROW_NUMBER() - 1 over the port, NULLS LAST, so serial ports come before network scales.
 */
#include "station/consultas/ConsultasBalanca.h"

#include "station/consultas/Linhas.h"

namespace etq::station::sql {

QStringList balancas()
{
    // The inner query collects the workstation's distinct connections and numbers them; each
    // connection is the port, or else the IP with ":" and IP_PORTA when that is set. Each scale
    // item joins back on the same expression to get its INDICE; ports COM1 and COM3 plus one
    // network scale give 0, 1 and 2.
    return linhas({
        "SELECT /*PRG# 4902*/ NVL(PB.DESCRICAO, B.DESCRICAO) DESCRICAO_BALANCA, B.ID_BALANCA,",
        "       PB.ID_PARAMETRO_BALANCA_ITEM, PB.PORTA, PB.ID_PARAMETRO_BALANCA, C.INDICE, PB.PADRAO,",
        "       P.CODIGO_EMPRESA, B.NOME_MODELO_BALANCA",
        "  FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM PB",
        "  JOIN ORBIS_PCP.BALANCA B ON PB.ID_BALANCA = B.ID_BALANCA",
        "  JOIN ORBIS_PCP.PARAMETRO_BALANCA P ON PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA",
        "  LEFT JOIN (SELECT G.CONEXAO, ROW_NUMBER() OVER (ORDER BY G.PORTA NULLS LAST, G.IP_PORTA, G.IP) - 1 INDICE",
        "               FROM (SELECT NVL(I.PORTA, I.IP || NVL2(I.IP_PORTA, ':' || I.IP_PORTA, '')) CONEXAO,",
        "                            I.PORTA, I.IP_PORTA, I.IP",
        "                       FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM I",
        "                       JOIN ORBIS_PCP.PARAMETRO_BALANCA PI ON PI.ID_PARAMETRO_BALANCA = I.ID_PARAMETRO_BALANCA",
        "                      WHERE PI.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "                        AND PI.ESTACAO = :NOME_ESTACAO",
        "                      GROUP BY I.PORTA, I.IP_PORTA, I.IP) G) C",
        "    ON C.CONEXAO = NVL(PB.PORTA, PB.IP || NVL2(PB.IP_PORTA, ':' || PB.IP_PORTA, ''))",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND P.ESTACAO = :NOME_ESTACAO",
        " ORDER BY PB.PADRAO DESC, PB.ID_PARAMETRO_BALANCA_ITEM"});
}

QStringList listaBalanca()
{
    // Grouped by PORTA alone, so every network scale (null port) falls into one last row; MIN
    // keeps the lowest item id of each port.
    return linhas({
        "SELECT /*PRG# 4902*/ G.PORTA, G.ID_PARAMETRO_BALANCA_ITEM,",
        "       ROW_NUMBER() OVER (ORDER BY G.PORTA NULLS LAST) - 1 INDICE",
        "  FROM (SELECT PB.PORTA, MIN(PB.ID_PARAMETRO_BALANCA_ITEM) ID_PARAMETRO_BALANCA_ITEM",
        "          FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM PB",
        "          JOIN ORBIS_PCP.PARAMETRO_BALANCA P ON PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA",
        "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "           AND P.ESTACAO = :NOME_ESTACAO",
        "         GROUP BY PB.PORTA) G",
        " ORDER BY G.PORTA NULLS LAST"});
}

} // namespace etq::station::sql
