/*
 * Holds the text of each statement the layout code runs, as lists of lines or as one string, with
 * named parameters left for the caller to bind; nothing here runs a query. The job-side statements
 * read a layout's header, fields, ZPL templates and the workstation's printer resolution.
 * selectFinal wraps a classic layout's select list around its data SQL. The station-side
 * statements answer which layout a product's order item or material uses, and whether labels are
 * printed.
 */
#include "labels/layout/ConsultasLayout.h"

namespace etq::labels::sql {

QStringList layoutCabecalho()
{
    // NVL turns a null NOVO_LAYOUT into 0, so readers always get a number.
    return {QStringLiteral("SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO,"),
            QStringLiteral("       L.ID_IDIOMA, L.SQL, L.ATIVO, NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT"),
            QStringLiteral("  FROM ORBIS_VEN.LAYOUT_EXP L"),
            QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT")};
}

QStringList layoutCampos()
{
    // ORDEM_REGISTRO and FIXO come from the register row. The ordering by register, then field
    // order, is the order montaListaSelect keeps for its expressions.
    return {QStringLiteral("SELECT /*PRG #8214*/ R.ORDEM ORDEM_REGISTRO, L.ID_LAYOUT_EXP_CAMPO, L.ID_LAYOUT_EXP_REGISTRO,"),
            QStringLiteral("       L.ORDEM, L.TIPO, L.FORMATO, L.TAMANHO, L.CONTEUDO, L.NOME,"),
            QStringLiteral("       L.ELIMINA_ESPACO_VAZIO, R.FIXO"),
            QStringLiteral("  FROM ORBIS_VEN.LAYOUT_EXP_CAMPO L"),
            QStringLiteral("  JOIN ORBIS_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = L.ID_LAYOUT_EXP_REGISTRO"),
            QStringLiteral(" WHERE R.ID_LAYOUT_EXP = :id_layout_exp"),
            QStringLiteral(" ORDER BY R.ORDEM, L.ORDEM")};
}

QStringList layoutZpl()
{
    // NOVO_LAYOUT = 1 limits this to ZPL layouts. A classic layout id returns no row, which
    // leLayoutZPL reports as not found.
    return {QStringLiteral("SELECT /*PRG #8214*/ L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "),
            QStringLiteral("  FROM ORBIS_VEN.LAYOUT_EXP L"),
            QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT"),
            QStringLiteral("   AND L.NOVO_LAYOUT = 1 ")};
}

QStringList resolucaoImpressora()
{
    return {QStringLiteral(" select /*PRG #8214*/ B.RESOLUCAO_IMPRESSORA_ZEBRA "),
            QStringLiteral("   from orbis_pcp.parametro_balanca b "),
            QStringLiteral("  where b.codigo_empresa = :codigo_empresa "),
            QStringLiteral("    and b.estacao = :estacao ")};
}

QString selectFinal(const QString& listaSelect, const QString& sqlDados)
{
    // An empty select list still yields one row per data row, each a NULL column named LINHA, as
    // in "SELECT NULL LINHA FROM (SELECT ...)".
    if (listaSelect.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM (") + sqlDados + QStringLiteral(")");
    return listaSelect + QStringLiteral("   FROM (") + sqlDados + QStringLiteral(")");
}

QStringList layoutOrdem()
{
    // With :layout_reprocesso = 'S', both the id and ATIVO come from the reprocess layout; any
    // other value takes the normal layout's. Both layout joins are left joins, so an item without
    // a layout still returns a row with nulls.
    return {QStringLiteral("SELECT /*PRG# 4902*/ DECODE(:layout_reprocesso, 'S', I.ID_LAYOUT_EXP_REPROCESSO, I.ID_LAYOUT_EXP) ID_LAYOUT_EXP,"),
            QStringLiteral("       I.ID_IDIOMA, I.ID_LAYOUT_EXP_REPROCESSO,"),
            QStringLiteral("       DECODE(:layout_reprocesso, 'S', LE.ATIVO, L.ATIVO) ATIVO"),
            QStringLiteral("  FROM ORBIS_PCP.ITEM_TABELA_PCP I"),
            QStringLiteral("  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
            QStringLiteral("  LEFT JOIN ORBIS_VEN.LAYOUT_EXP L ON L.ID_LAYOUT_EXP = I.ID_LAYOUT_EXP"),
            QStringLiteral("  LEFT JOIN ORBIS_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = I.ID_LAYOUT_EXP_REPROCESSO"),
            QStringLiteral(" WHERE P.CODIGO_PRODUTO = :codigo_produto"),
            QStringLiteral("   AND I.ID_TABELA_PCP = :id_tabela_pcp")};
}

QStringList layoutMaterial()
{
    // These are inner joins: a product without a material, or a material whose layout id matches
    // no LAYOUT_EXP row, returns no row.
    return {QStringLiteral("SELECT /*PRG# 4902*/ M.ID_LAYOUT_EXP, L.ID_IDIOMA, L.ATIVO"),
            QStringLiteral("  FROM ORBIS_VEN.PRODUTO P"),
            QStringLiteral("  JOIN ORBIS_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"),
            QStringLiteral("  JOIN ORBIS_VEN.LAYOUT_EXP L ON M.ID_LAYOUT_EXP = L.ID_LAYOUT_EXP"),
            QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO")};
}

QStringList layoutSecundario()
{
    return {QStringLiteral("SELECT /*PRG# 4902*/ I.ID_LAYOUT_EXP_SECUNDARIO, L.ATIVO"),
            QStringLiteral("  FROM ORBIS_PCP.ITEM_TABELA_PCP I"),
            QStringLiteral("  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
            QStringLiteral("  LEFT JOIN ORBIS_VEN.LAYOUT_EXP L ON L.ID_LAYOUT_EXP = I.ID_LAYOUT_EXP_SECUNDARIO"),
            QStringLiteral(" WHERE P.CODIGO_PRODUTO = :codigo_produto"),
            QStringLiteral("   AND I.ID_TABELA_PCP = :id_tabela_pcp")};
}

QStringList imprimirEtiquetaProduto()
{
    return {QStringLiteral("SELECT /*PRG# 4902*/ IMPRIMIR_ETIQUETA_PRODUCAO FROM ORBIS_VEN.PRODUTO"),
            QStringLiteral("WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO")};
}

QStringList processoLinha()
{
    return {QStringLiteral("SELECT /*PRG# 4902*/ LP.ID_PROCESSO, LP.IMPRIMIR_ETIQUETA"),
            QStringLiteral("  FROM ORBIS_PCP.LINHA_PRODUCAO_PROCESSO LP"),
            QStringLiteral(" WHERE LP.ID_LINHA_PRODUCAO = :id_linha_producao"),
            QStringLiteral("   AND LP.ID_PROCESSO = :id_processo")};
}

QStringList loteAbateDestinoOrdem()
{
    // The join is written in the WHERE clause. An order without a destination, or with an unknown
    // one, returns no row, which lets LoteAbateTesteiraDestino fall back to the default
    // destination.
    return {QStringLiteral(" select /*PRG# 4902*/ d.lote_abate_testeira "),
            QStringLiteral("   from orbis_ven.ordem_venda o  "),
            QStringLiteral("       ,orbis_pec.destino_abate d  "),
            QStringLiteral("  where o.id_destino_abate = d.id_destino_abate  "),
            QStringLiteral("    and o.id_ordem_venda = :id_ordem_venda  ")};
}

QStringList loteAbateDestinoPadrao()
{
    // The default destination is the one marked for the domestic market with tipo_destino 'D'. If
    // several match, the caller reads only the first row.
    return {QStringLiteral(" select /*PRG# 4902*/ d.lote_abate_testeira "),
            QStringLiteral("   from orbis_pec.destino_abate d  "),
            QStringLiteral("  where d.mercado_interno = 1  "),
            QStringLiteral("    and d.tipo_destino = 'D' ")};
}

} // namespace etq::labels::sql
