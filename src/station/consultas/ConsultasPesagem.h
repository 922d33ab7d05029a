#pragma once
// The SQL of the weighing confirmation and of the box's tares. Kept apart from the
// workflows that run it, as each screen keeps its queries, so the statements can be
// read (and run in etiquetas-sql) as the database sees them.
#include <QStringList>

namespace etq::station::sql {

// --- Tares.
// The tare row of product :CODIGO_PRODUTO for order item :ID_ITEM_TABELA_PCP and
// :P_QTD_PC pieces (Q_Tara): packaging, plastic, the item's own tare, and the full
// packaging tare the database computes.
QStringList tara();
// Whether product :codigo_produto uses an industrial recipient, and its stick tare.
QStringList recipienteIndustrialProduto();
// The industrial recipients, by code (Q_RecipienteIndustrial).
QStringList recipientesIndustriais();
// Today's boxes of product :CODIGO_PRODUTO on line :ID_LINHA_PRODUCAO, newest first,
// with the recipient and sticks each was weighed on.
QStringList ultimoRecipienteDoDia();
// Whether user :USERNAME may label with standard weights.
QStringList usuarioPesoPadrao();

// --- Weighing confirmation.
// The production-date limit in days of company :CODIGO_EMPRESA (0 when unset).
QStringList diasLimiteProducao();
// The cap on the number of labels of one multiple-label run (0: none).
QStringList quantidadeMaximaEtiquetasMultiplas();
// The state ('C' concluded) of order item :ID_ITEM_TABELA_PCP.
QStringList situacaoItem();
// The product's registered net weight (PesoLiquidoPadrao) for :CODIGO_PRODUTO.
QStringList pesoLiquidoPadrao();
// What item :ID_ITEM_TABELA_PCP has produced: the weight of its production boxes and
// their count.
QStringList quantidadeProduzida();
// The item's planned quantity (NVL 0) for :ID_ITEM_TABELA_PCP and :CODIGO_PRODUTO.
QStringList quantidadeProduzir();
// Concludes item :ID_ITEM_TABELA_PCP of product :SEQUENCIAL_PRODUTO.
QStringList concluiItem();
// Closes order :id_tabela_pcp when the database finds its items done.
QStringList encerraOrdemProducao();

} // namespace etq::station::sql

namespace etq::station::sql {
// The trolley and hook tares of company :CODIGO_EMPRESA's production parameters.
QStringList tarasSuspensaoParametro();
} // namespace etq::station::sql
