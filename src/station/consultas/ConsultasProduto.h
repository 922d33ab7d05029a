#pragma once
// The SQL of order location and product entry at the production station, kept apart from
// the workflow that runs it. Values always travel as named parameters; the only texts
// built with values inside are the product search's, whose company, line and process ids
// come from the station's own datasets, never from what the operator types.
//
// Key set 9 of ORBIS.CLAUSULA_IN holds the candidate orders of the last location.
#include <QString>
#include <QStringList>

namespace etq::station::sql {

// Candidate query A: active items of active orders of line :ID_LINHA_PRODUCAO for the
// product (block PRODUTO switched off: any product) and process :ID_PROCESSO (0 any),
// under the company's production control; orders programmed for :DATA_PRODUCAO first
// (ORDEM 1), then every other (ORDEM 2); then by order and item priority.
// Parameters: CODIGO_EMPRESA, CODIGO_PRODUTO (inside block PRODUTO), ID_LINHA_PRODUCAO,
// ID_PROCESSO, DATA_PRODUCAO.
QStringList ordemProducaoDefault();
inline const QString kBlocoProduto = QStringLiteral("PRODUTO");

// Candidate query B: active items of active orders of the line for the product that the
// line's shift may see, under the production control of the line's company.
// Parameters: ID_LINHA_PRODUCAO, CODIGO_PRODUTO, ID_PROCESSO.
QStringList prioridadeOP();

// The order list behind the order combo: every order of key set 9 programmed up to today
// and visible in its line's shift, by priority, with its item for :CODIGO_PRODUTO (all
// items where the line lets the operator choose, else the first by priority).
QStringList ordemProducao();

// The product details for an order item: the main input of weighing and labelling.
// Parameters: ORDEM_PRODUCAO, ID_ITEM_TABELA_PCP, CODIGO_PRODUTO, ORIGEM.
QStringList detalhesProduto();

// The product of an EAN of any company: CODIGO_PRODUTO for :CODIGO_BARRA.
QStringList codigoBarra();

// The product of an EAN-13 of company :CODIGO_EMPRESA: CODIGO_PRODUTO for :CODIGO_EAN.
QStringList produtoPorEan();

// The product's EAN rows with its pre-weighing flag (no row: the product has no EAN).
// Parameter: CODIGO_PRODUTO.
QStringList produtoComEan();

// The newest block history row of the product's material: TIPO ("B" blocked).
// Parameter: CODIGO_PRODUTO.
QStringList bloqueioProduto();

// The current order's situation and the first item (by priority) of the product in it:
// SITUACAO, OPERACAO, DATA_ABATE (now when null), IMPRIMIR_DATA_ABATE_REPROCESSO.
// Parameters: ID_TABELA_PCP, CODIGO_PRODUTO.
QStringList situacaoOrdem();

// A slaughter destination's switches (UTILIZA_CONTROLE_PECA, DATA_PRODUCAO_DATA_ABATE,
// LOTE_ABATE_TESTEIRA, EXIGE_ETIQUETA_INTERNA): the one of sales order :ID_ORDEM_VENDA.
QStringList destinoOrdemVenda();
// ... and the default domestic one (first with MERCADO_INTERNO = 1, TIPO_DESTINO "D").
QStringList destinoPadrao();

// Whether user :USUARIO may change the print date (PERMITE_ALTERAR_DATA_IMPRESSA).
QStringList permiteAlterarDataImpressa();

// Order and product of a production-order label. Parameters: ID_TABELA_PCP, ID_PROCESSO,
// TIPO_ETIQUETA, CODIGO_PRODUTO. Columns CODIGO_PRODUTO, ID_PROCESSO,
// POSSUI_PROCESSO_AGRUPADO, ID_TABELA_PCP.
QStringList buscaOP();

// The first product whose technical sheet consumes the material of product
// :CODIGO_PRODUTO (a grouped process produces it).
QStringList produtoFichaTecnica();

// Shelf positions of product :SEQUENCIAL_PRODUTO, by aisle, shelf, level and position.
QStringList verificaPrateleira();
// Free positions on the product's shelves.
QStringList prateleiraProduto();
// SEQUENCIAL_PRODUTO of product :CODIGO_PRODUTO.
QStringList sequencialProduto();

// An internal label recorded by the line, with the number of the box it already went
// into (NUMERO_CAIXA null when none). Parameter: CODIGO_BARRA.
QStringList etiquetaInterna();

// The statement of the product search: distinct products of the company's default order
// and of the line's orders, with their EAN and item priority, blocked products left
// out; restricted to the process when processo > 0.
QString pesquisaProduto(qint64 empresa, qint64 linha, qint64 processo);

} // namespace etq::station::sql
