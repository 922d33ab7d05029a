/*
 * Holds the SQL the label recording runs, each returned as lines that a db::Query takes through
 * setSql with named parameters bound by the caller. Reads check an item, its order and its
 * traceability before a box is recorded. Writes record the box, its automatic production row, its
 * slaughter lots and its shelf position. Their inverses (shelf release, box deletion, reprocess
 * reversal) undo it, with commit run as its own statement after either.
 */
#include "labels/recording/ConsultasGravacao.h"

#include "labels/recording/CabecasRastreabilidade.h"

namespace etq::labels::sql {

// An item whose product does not have the given code yields no row, just as an unknown item does.
QStringList situacaoItem()
{
    return {QStringLiteral(" SELECT /*PRG #8214*/ i.situacao , "),
            QStringLiteral("        i.quantidade_produzida "),
            QStringLiteral("   FROM orbis_pcp.item_tabela_pcp i "),
            QStringLiteral("   JOIN orbis_ven.produto p ON p.sequencial_produto = i.sequencial_produto "),
            QStringLiteral("  WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp "),
            QStringLiteral("    AND p.codigo_produto = :codigo_produto ")};
}

// The target is raised by the tolerance percentage: 100 to produce with tolerance 5 gives 100 +
// 500/100 = 105, and a null tolerance counts as 0. The inner join with the boxes means an item
// with no box yet returns no row rather than a zero count.
QStringList producaoItem()
{
    return {QStringLiteral(" SELECT /*PRG #8214*/ COUNT(1) quantidade, "),
            QStringLiteral("        SUM(l.peso) peso, "),
            QStringLiteral("        i.situacao, "),
            QStringLiteral("        i.quantidade_produzir + ((i.quantidade_produzir * nvl(i.tolerancia,0))/100) quantidade_produzir "),
            QStringLiteral("   FROM orbis_pcp.item_tabela_pcp i "),
            QStringLiteral("   JOIN orbis_ven.produto p ON p.sequencial_produto = i.sequencial_produto "),
            QStringLiteral("   JOIN orbis_pcp.lote_entrada l ON l.id_item_tabela_pcp = i.id_item_tabela_pcp "),
            QStringLiteral("                                AND l.id_tabela_pcp = i.id_tabela_pcp "),
            QStringLiteral("                                     AND l.sequencial_produto = i.sequencial_produto "),
            QStringLiteral("  WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp "),
            QStringLiteral("    AND i.id_tabela_pcp = :id_tabela_pcp "),
            QStringLiteral("    AND p.codigo_produto = :codigo_produto "),
            QStringLiteral("  GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia ")};
}

// The product is matched by sequential number here, not by code as in the reads. Nothing is
// committed by this statement.
QStringList concluiItem()
{
    return {QStringLiteral(" update /*PRG #8214*/ orbis_pcp.item_tabela_pcp "),
            QStringLiteral("    set situacao = 'C' "),
            QStringLiteral("  where id_item_tabela_pcp = :id_item_tabela_pcp "),
            QStringLiteral("    and sequencial_produto = :sequencial_produto ")};
}

// Reads the order's situation through the package function and keeps its first 30 characters, one
// row from dual.
QStringList situacaoOrdem()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ substr(orbis_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30) situacao FROM dual")};
}

// Returns one row of 1 for each raw-material product linked through the product's group, family
// and family materials. No row means the product has none.
QStringList parametroRendimento()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ 1 "),
            QStringLiteral("  FROM orbis_ven.produto p "),
            QStringLiteral("  JOIN orbis_pcp.grupo g ON g.id_grupo = p.id_grupo "),
            QStringLiteral("  JOIN orbis_pcp.familia f ON f.id_familia = g.id_familia "),
            QStringLiteral("  JOIN orbis_pcp.familia_materia_prima fm ON fm.id_familia = f.id_familia "),
            QStringLiteral("  JOIN orbis_mat.material m ON m.codigo_material = fm.codigo_material "),
            QStringLiteral("  JOIN orbis_ven.produto pm ON pm.codigo_material = m.codigo_material "),
            QStringLiteral(" WHERE p.sequencial_produto = :sequencial_produto ")};
}

// Sums, per traced reception item, the weight of boxes that came from a reception item as received
// weight. It sums boxes with no reception item, a program table and no return lot as produced
// weight. An item flagged to be ignored, or one no box points to yet, gives no row.
QStringList rastreioOrigem()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ r.id_recepcao_produto id_ordem_recebimento, "),
            QStringLiteral("       r.data_recepcao data_recebimento, "),
            QStringLiteral("       i.id_recepcao_item_rastreado id_rastreio_origem, "),
            QStringLiteral("       i.codigo_unidade_medida unidade_medida, "),
            QStringLiteral("       SUM(CASE WHEN l.id_item_recepcao_produto IS NOT NULL THEN l.peso ELSE 0 END) peso_recepcionado, "),
            QStringLiteral("       SUM(CASE WHEN l.id_item_recepcao_produto IS NULL AND l.id_tabela_pcp IS NOT NULL "),
            QStringLiteral("                 AND l.id_item_lote_devolucao IS NULL THEN l.peso ELSE 0 END) peso_produzido "),
            QStringLiteral("  FROM orbis_pcp.recepcao_item_rastreado i "),
            QStringLiteral("  JOIN orbis_ven.recepcao_produto r ON r.id_recepcao_produto = i.id_recepcao_produto "),
            QStringLiteral("  JOIN orbis_ven.produto p ON p.sequencial_produto = i.sequencial_produto "),
            QStringLiteral("  JOIN orbis_pcp.lote_entrada l ON l.id_rastreio_origem = i.id_recepcao_item_rastreado "),
            QStringLiteral(" WHERE i.id_recepcao_item_rastreado = :id_rastreio_origem "),
            QStringLiteral("   AND NVL(i.ignorar_recepcao, 0) = 0 "),
            QStringLiteral(" GROUP BY r.id_recepcao_produto, r.data_recepcao, i.id_recepcao_item_rastreado, "),
            QStringLiteral("          i.codigo_unidade_medida ")};
}

// Per production order of the program table: the deboning weight of piece types configured as
// returns for the product and the table's company, minus the return weight already entered. For
// example, 50 weighed minus 20 entered gives 30. Both sides default to 0, and the highest balance
// comes first.
QStringList saldoRetornoMateriaPrima()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ o.id_ordem_producao, "),
            QStringLiteral("       NVL((SELECT SUM(pd.peso) "),
            QStringLiteral("              FROM orbis_pec.pesagem_desossa pd "),
            QStringLiteral("              JOIN orbis_ven.produto pp ON pp.sequencial_produto = pd.sequencial_produto "),
            QStringLiteral("             WHERE pd.id_ordem_producao = o.id_ordem_producao "),
            QStringLiteral("               AND pp.tipo_peca IN (SELECT pr.tipo_peca_retorno "),
            QStringLiteral("                                      FROM orbis_pcp.parametros_produto_retorno pr "),
            QStringLiteral("                                      JOIN orbis_pcp.parametros pa ON pa.id_parametros = pr.id_parametros "),
            QStringLiteral("                                     WHERE pr.sequencial_produto = :sequencial_produto "),
            QStringLiteral("                                       AND pa.codigo_empresa = t.codigo_empresa)), 0) "),
            QStringLiteral("     - NVL((SELECT SUM(er.peso_retorno) "),
            QStringLiteral("              FROM orbis_pcp.entrada_desossa_retorno er "),
            QStringLiteral("             WHERE er.id_ordem_producao = o.id_ordem_producao), 0) saldo_retorno "),
            QStringLiteral("  FROM orbis_pcp.ordem_producao o "),
            QStringLiteral("  JOIN orbis_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp "),
            QStringLiteral(" WHERE o.id_tabela_pcp = :id_tabela_pcp "),
            QStringLiteral(" ORDER BY SALDO_RETORNO DESC ")};
}

// Remaining pieces = heads × factor − (produced + group + composition), rounded to 2 places. With
// 10 heads, factor 2, 12 produced, 3 group and 1 composition, it gives 20 − 16 = 4. The factor
// defaults to 1. The named parameters appear more than once and take one value each.
QStringList pecasRestantesRastreabilidade()
{
    // Input heads as the station's traceability display counts them.
    QStringList texto{
        QStringLiteral("SELECT /*PRG# 8214*/ ROUND(x.cabecas * x.fator - (x.produzidas + x.grupo + x.composicao), 2) restante "),
        QStringLiteral("  FROM (SELECT NVL(it.fator_rastreabilidade_desossa, 1) fator, ")};
    // Placed inside the derived table x, where `it` and `p` are in scope as cabecasEntrada
    // requires. The next line gives it the alias cabecas that the outer SELECT reads.
    texto << cabecasEntrada();
    texto << QStringLiteral("               cabecas, ");
    // Group pieces are other products of the same group, each divided by its own item's factor
    // (taken as is when that factor is 0), then multiplied by this item's factor. Composition adds
    // the largest per-product sum of grouped boxes to the boxes of the group's composition
    // products.
    texto << QStringList{
        QStringLiteral("               NVL((SELECT SUM(l.quantidade) FROM orbis_pcp.lote_entrada l "),
        QStringLiteral("                     WHERE l.id_tabela_pcp = it.id_tabela_pcp "),
        QStringLiteral("                       AND l.sequencial_produto = p.sequencial_produto), 0) produzidas, "),
        QStringLiteral("               ROUND(NVL(it.fator_rastreabilidade_desossa, 1) * "),
        QStringLiteral("                     NVL((SELECT SUM(CASE WHEN NVL(io.fator_rastreabilidade_desossa, 1) = 0 THEN l.quantidade "),
        QStringLiteral("                                          ELSE l.quantidade / NVL(io.fator_rastreabilidade_desossa, 1) END) "),
        QStringLiteral("                            FROM orbis_pcp.lote_entrada l "),
        QStringLiteral("                            JOIN orbis_pcp.item_tabela_pcp io ON io.id_item_tabela_pcp = l.id_item_tabela_pcp "),
        QStringLiteral("                           WHERE l.id_tabela_pcp = it.id_tabela_pcp "),
        QStringLiteral("                             AND l.sequencial_produto IN (SELECT po.sequencial_produto FROM orbis_ven.produto po "),
        QStringLiteral("                                                           WHERE po.id_grupo = p.id_grupo "),
        QStringLiteral("                                                             AND po.sequencial_produto <> p.sequencial_produto)), 0), 2) grupo, "),
        // The grouped boxes are those of the item's order only (read through the
        // parameter, so the order's index serves; a correlation would group every box).
        QStringLiteral("               NVL((SELECT MAX(s.pecas) FROM (SELECT l.sequencial_produto, SUM(l.quantidade) pecas, fc.sequencial_produto produto_composto "),
        QStringLiteral("                                                FROM orbis_pcp.lote_entrada l "),
        QStringLiteral("                                                JOIN orbis_ven.produto pc ON pc.sequencial_produto = l.sequencial_produto "),
        QStringLiteral("                                                JOIN orbis_pcp.familia_composicao_produto fc ON fc.id_grupo = pc.id_grupo "),
        QStringLiteral("                                               WHERE l.id_tabela_pcp = (SELECT io2.id_tabela_pcp FROM orbis_pcp.item_tabela_pcp io2 "),
        QStringLiteral("                                                                         WHERE io2.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP) "),
        QStringLiteral("                                                 AND fc.sequencial_produto = (SELECT io3.sequencial_produto FROM orbis_pcp.item_tabela_pcp io3 "),
        QStringLiteral("                                                                               WHERE io3.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP) "),
        QStringLiteral("                                               GROUP BY l.sequencial_produto, fc.sequencial_produto) s "),
        QStringLiteral("                     WHERE s.produto_composto = p.sequencial_produto), 0) "),
        QStringLiteral("             + NVL((SELECT SUM(l.quantidade) FROM orbis_pcp.lote_entrada l "),
        QStringLiteral("                     WHERE l.id_tabela_pcp = it.id_tabela_pcp "),
        QStringLiteral("                       AND l.sequencial_produto IN (SELECT fc.sequencial_produto "),
        QStringLiteral("                                                      FROM orbis_pcp.familia_composicao_produto fc "),
        QStringLiteral("                                                     WHERE fc.id_grupo = p.id_grupo)), 0) composicao "),
        QStringLiteral("          FROM orbis_pcp.item_tabela_pcp it "),
        QStringLiteral("          JOIN orbis_ven.produto p ON p.sequencial_produto = it.sequencial_produto "),
        QStringLiteral("         WHERE it.id_item_tabela_pcp = :ID_ITEM_TABELA_PCP "),
        QStringLiteral("           AND p.codigo_produto = :CODIGO_PRODUTO) x ")};
    return texto;
}

// Production, validity and printed dates are truncated to the day. Slaughter and freezing dates
// are stored as bound, with any time they carry.
QStringList insereLoteEntrada()
{
    return {
        QStringLiteral(" INSERT INTO /*PRG #8214*/ orbis_pcp.lote_entrada "),
        QStringLiteral("   ( id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, "),
        QStringLiteral("     tipo_movimento, especie_movimento, id_parametro_lote, data_validade, quantidade, "),
        QStringLiteral("     tipo_embalagem, tara_total, tara_embalagem, tara_caixa, reimpressao, producao, "),
        QStringLiteral("     reprocessamento, id_tabela_pcp, id_item_tabela_pcp, id_idioma, data_impressa, "),
        QStringLiteral("     data_abate, data_congelamento, id_lote_anterior, sexo, codigo_sif, "),
        QStringLiteral("     ID_LOCAL_PRODUCAO, id_linha_producao, id_ordem_venda, id_pallet, NOME_TERMINAL, "),
        QStringLiteral("     peso_padrao_real, ID_PROCESSO, AGRUPARPROCESSO, UTILIZA_PROCESSO_PRODUCAO, "),
        QStringLiteral("     QTDE_VARA, ID_RECIPIENTE_INDUSTRIAL, TARA_TOTAL_VARA, PESO_RECIPIENTE, "),
        QStringLiteral("     ID_RECEPCAO_ORIGEM, ID_RASTREIO_ORIGEM ) "),
        QStringLiteral(" VALUES "),
        QStringLiteral("   ( :id_lote_entrada, :numero_caixa, trunc(:data_producao), :sequencial_produto, :peso, "),
        QStringLiteral("     :tipo_movimento, :especie_movimento, :id_parametro_lote, trunc(:data_validade), :quantidade, "),
        QStringLiteral("     :tipo_embalagem, :tara_total, :tara_embalagem, :tara_caixa, :reimpressao, :producao, "),
        QStringLiteral("     :reprocessamento, :id_tabela_pcp, :id_item_tabela_pcp, :id_idioma, trunc(:data_impressa), "),
        QStringLiteral("     :data_abate, :data_congelamento, :id_lote_anterior, :sexo, :codigo_sif, "),
        QStringLiteral("     :id_local_producao, :id_linha_producao, :id_ordem_venda, :id_pallet, :nome_terminal, "),
        QStringLiteral("     :peso_padrao_real, :id_processo, :agruparprocesso, :utiliza_processo_producao, "),
        QStringLiteral("     :qtde_vara, :id_recipiente_industrial, :tara_total_vara, :peso_recipiente, "),
        QStringLiteral("     :id_recepcao_origem, :id_rastreio_origem ) ")};
}

// The warehouse falls back to the material's warehouse. The left joins keep the box's row even
// when its product or material is not found, and the warehouse is then null unless the box has its
// own.
QStringList loteAnteriorReprocesso()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ l.id_lote_entrada, l.sequencial_produto, "),
            QStringLiteral("       nvl(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado, "),
            QStringLiteral("       l.numero_caixa, l.data_producao, l.peso, l.tipo_movimento, l.especie_movimento "),
            QStringLiteral("  FROM orbis_pcp.lote_entrada l "),
            QStringLiteral("  LEFT JOIN orbis_ven.produto p ON p.sequencial_produto = l.sequencial_produto "),
            QStringLiteral("  LEFT JOIN orbis_mat.material m ON m.codigo_material = p.codigo_material "),
            QStringLiteral(" WHERE l.id_lote_entrada = :id_lote_anterior ")};
}

// Flags the previous box as reprocessed and cancelled, then posts a current-account entry for it
// through the package, passing the box id twice. desfazReprocesso reverses both parts.
QStringList marcaLoteAnteriorReprocesso()
{
    return {QStringLiteral(" begin "),
            QStringLiteral("   update /*PRG #8214*/ orbis_pcp.lote_entrada "),
            QStringLiteral("      set REPROCESSAMENTO = 1, "),
            QStringLiteral("          CANCELADO = 1 "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada; "),
            QStringLiteral("   orbis_pcp.pkg_conta_corrente_lote.incluir(:id_lote_entrada, null, null, null, null, null, "),
            QStringLiteral("       :sequencial_produto, :codigo_almoxarifado, :numero_caixa, :data_producao, :peso, "),
            QStringLiteral("       :id_lote_entrada, :tipo_movimento, :especie_movimento, null, 'S', 0); "),
            QStringLiteral(" end; ")};
}

// One row with the next value of the automatic production sequence.
QStringList sequenciaProducaoAutomatica()
{
    return {QStringLiteral(" select orbis_pcp.sq_producao_automatica.nextval id_producao_automatica from dual")};
}

// Creation time and user come from the database session, not from parameters, and the automatic
// origin is always stored as 0.
QStringList insereProducaoAutomatica()
{
    return {QStringLiteral(" insert into /*PRG #8214*/ orbis_pcp.producao_automatica "),
            QStringLiteral("   ( id_producao_automatica, id_linha_producao, id_pre_etiqueta, id_lote_entrada, "),
            QStringLiteral("     data_producao, data_criacao, usuario_criacao, string_plc, mensagem_erro, "),
            QStringLiteral("     id_tabela_pcp, origem_automatica ) "),
            QStringLiteral(" values "),
            QStringLiteral("   ( :id_producao_automatica, :id_linha_producao, :id_pre_etiqueta, :id_lote_entrada, "),
            QStringLiteral("     :data_producao, sysdate, user, :string_plc, :mensagem_erro, "),
            QStringLiteral("     :id_tabela_pcp, 0 ) ")};
}

// The row's id parameter must be bound even when the update finds a row, because the block text
// contains it; it is used only on insert. An existing count of 5 with 3 new pieces becomes 8, and
// a null count is treated as 0.
QStringList gravaLoteAbate()
{
    // The row of this box and lot takes the pieces; without one, a new row is made.
    return {QStringLiteral(" begin "),
            QStringLiteral("   update/*prg #8214*/ orbis_pcp.lote_entrada_lote_abate "),
            QStringLiteral("      set quantidade_peca = nvl(quantidade_peca, 0) + :quantidade_peca "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada "),
            QStringLiteral("      and id_lote_abate = :id_lote_abate; "),
            QStringLiteral("   if sql%notfound then "),
            QStringLiteral("     insert into orbis_pcp.lote_entrada_lote_abate "),
            QStringLiteral("          ( quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate ) "),
            QStringLiteral("     values ( :quantidade_peca, :id_lote_entrada_lote_abate, :id_lote_entrada, :id_lote_abate ); "),
            QStringLiteral("   end if; "),
            QStringLiteral(" end; ")};
}

// The %1 in the kind test is replaced with the alias of each subquery (p, s, op), so one condition
// serves all three.
QStringList enderecaPrateleira()
{
    // Shelves of kind 'P' are the product's own, 'A' the mixed ones. When some shelf of
    // the kind has its last position taken, the shelves are full: the lowest free position
    // of each shelf, the first by aisle and shelf number. Otherwise the next level: a free
    // position one above the highest taken one of the kind (1 when none is taken).
    const QString tipo = QStringLiteral(
        "((:tipo_prateleira = 'P' AND %1.sequencial_produto = :sequencial_produto) "
        "OR (:tipo_prateleira = 'A' AND %1.sequencial_produto IS NULL))");
    // The box is looked up by number, taking its highest id. row_number picks a single position,
    // with ties broken by position id. When no position qualifies, the subquery gives null, the
    // update changes no row, and no error is raised.
    return {
        QStringLiteral(" begin "),
        QStringLiteral("   update /*PRG #8214*/ orbis_pcp.item_prateleira "),
        QStringLiteral("      set id_lote_entrada = (select max(l.id_lote_entrada) from orbis_pcp.lote_entrada l "),
        QStringLiteral("                              where l.numero_caixa = :numero_caixa) "),
        QStringLiteral("    where id_item_prateleira = ( "),
        QStringLiteral("     select c.id_item_prateleira from ( "),
        QStringLiteral("       select i.id_item_prateleira, "),
        QStringLiteral("              row_number() over (order by p.corredor, p.numero_prateleira, i.ordem, i.id_item_prateleira) n "),
        QStringLiteral("         from orbis_pcp.item_prateleira i "),
        QStringLiteral("         join orbis_pcp.prateleira p on p.id_prateleira = i.id_prateleira "),
        QStringLiteral("        where i.id_lote_entrada is null "),
        QStringLiteral("          and ") + tipo.arg(QStringLiteral("p")),
        QStringLiteral("          and (   (    exists (select 1 from orbis_pcp.prateleira s "),
        QStringLiteral("                                 join orbis_pcp.item_prateleira u on u.id_prateleira = s.id_prateleira "),
        QStringLiteral("                                where ") + tipo.arg(QStringLiteral("s")),
        QStringLiteral("                                  and u.id_lote_entrada is not null "),
        QStringLiteral("                                  and u.id_item_prateleira = (select max(v.id_item_prateleira) "),
        QStringLiteral("                                                                from orbis_pcp.item_prateleira v "),
        QStringLiteral("                                                               where v.id_prateleira = s.id_prateleira)) "),
        QStringLiteral("                   and i.ordem = (select min(f.ordem) from orbis_pcp.item_prateleira f "),
        QStringLiteral("                                   where f.id_prateleira = i.id_prateleira "),
        QStringLiteral("                                     and f.id_lote_entrada is null)) "),
        QStringLiteral("               or (not exists (select 1 from orbis_pcp.prateleira s "),
        QStringLiteral("                                 join orbis_pcp.item_prateleira u on u.id_prateleira = s.id_prateleira "),
        QStringLiteral("                                where ") + tipo.arg(QStringLiteral("s")),
        QStringLiteral("                                  and u.id_lote_entrada is not null "),
        QStringLiteral("                                  and u.id_item_prateleira = (select max(v.id_item_prateleira) "),
        QStringLiteral("                                                                from orbis_pcp.item_prateleira v "),
        QStringLiteral("                                                               where v.id_prateleira = s.id_prateleira)) "),
        QStringLiteral("                   and i.ordem = (select nvl(max(o.ordem), 0) + 1 "),
        QStringLiteral("                                    from orbis_pcp.item_prateleira o "),
        QStringLiteral("                                    join orbis_pcp.prateleira op on op.id_prateleira = o.id_prateleira "),
        QStringLiteral("                                   where o.id_lote_entrada is not null "),
        QStringLiteral("                                     and ") + tipo.arg(QStringLiteral("op")) + QStringLiteral("))) "),
        QStringLiteral("     ) c where c.n = 1); "),
        QStringLiteral(" end; ")};
}

// Wrapped in a block and run as a separate statement after the writes it closes.
QStringList commit()
{
    return {QStringLiteral(" begin "), QStringLiteral("   commit; "), QStringLiteral(" end; ")};
}

// Frees every shelf position that holds the box, whether there is one or several.
QStringList liberaPrateleira()
{
    return {QStringLiteral(" UPDATE /*PRG #8214*/ orbis_pcp.item_prateleira "),
            QStringLiteral("    SET id_lote_entrada = null "),
            QStringLiteral("  WHERE id_lote_entrada = :id_lote_entrada ")};
}

// The internal label rows are kept, only unlinked from the box, while its slaughter-lot and
// automatic production rows are deleted.
QStringList cancelaLoteEntrada()
{
    // The host's delete trigger keeps the box with the motive while the flag is 1. The
    // rows the job wrote for the box go first: they would be left pointing at no box (or,
    // under a foreign key, stop the delete). The flag goes back to 0 also when the delete
    // fails, so that no later delete on this session is taken for a cancelled label.
    return {QStringLiteral(" begin "),
            QStringLiteral("   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1; "),
            QStringLiteral("   orbis_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo; "),
            QStringLiteral("   delete /*PRG #8214*/ orbis_pcp.lote_entrada_lote_abate "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada; "),
            QStringLiteral("   delete /*PRG #8214*/ orbis_pcp.producao_automatica "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada; "),
            QStringLiteral("   update /*PRG #8214*/ orbis_pcp.etiqueta_interna "),
            QStringLiteral("      set id_lote_entrada = null "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada; "),
            QStringLiteral("   delete /*PRG #8214*/ orbis_pcp.lote_entrada "),
            QStringLiteral("    where id_lote_entrada = :id_lote_entrada; "),
            QStringLiteral("   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0; "),
            QStringLiteral(" exception "),
            QStringLiteral("   when others then "),
            QStringLiteral("     orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0; "),
            QStringLiteral("     raise; "),
            QStringLiteral(" end; ")};
}

QStringList desfazReprocesso()
{
    return {QStringLiteral(" begin "),
            QStringLiteral("   update /*PRG #8214*/ orbis_pcp.lote_entrada "),
            QStringLiteral("      set REPROCESSAMENTO = 0, "),
            QStringLiteral("          CANCELADO = 0 "),
            QStringLiteral("    where id_lote_entrada = :id_lote_anterior; "),
            QStringLiteral("   DELETE orbis_pcp.conta_corrente_lote cc "),
            QStringLiteral("    WHERE cc.id_conta_corrente_lote = "),
            QStringLiteral("          (SELECT MAX(c.id_conta_corrente_lote) "),
            QStringLiteral("             FROM orbis_pcp.conta_corrente_lote c "),
            QStringLiteral("            WHERE c.id_lote_entrada = :id_lote_anterior "),
            QStringLiteral("              AND c.data_criacao BETWEEN trunc(SYSDATE) AND (trunc(SYSDATE)+0.99999)); "),
            QStringLiteral(" end; ")};
}

} // namespace etq::labels::sql
