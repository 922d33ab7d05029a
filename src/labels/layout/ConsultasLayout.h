#pragma once
// The SQL of the label layouts: reading a layout, its fields and its ZPL templates on the
// job's side, and the station's questions about which layouts a box gets. Kept apart from
// the code that runs them so each statement can be read (and checked) on its own.
#include <QString>
#include <QStringList>

namespace etq::labels::sql {

// --- job side (tagged as the label job's statements)

// The layout header for :ID_LAYOUT, NOVO_LAYOUT read as 0 when null.
QStringList layoutCabecalho();
// The fields of layout :id_layout_exp with their register's order (ORDEM_REGISTRO) and FIXO,
// in register order, then field order.
QStringList layoutCampos();
// The data SQL and ZPL templates of ZPL layout :ID_LAYOUT.
QStringList layoutZpl();
// The printer resolution of this workstation (:codigo_empresa, :estacao).
QStringList resolucaoImpressora();

// The final statement of a classic layout: the select list (empty: one NULL column per
// data row) around the data SQL.
QString selectFinal(const QString& listaSelect, const QString& sqlDados);

// --- station side (tagged as the station's statements)

// Q_Layout_Ordem: the order item's layout (or its reprocess layout when
// :layout_reprocesso = 'S') for :codigo_produto in order :id_tabela_pcp.
QStringList layoutOrdem();
// Q_Layout: the layout of the product's material for :CODIGO_PRODUTO.
QStringList layoutMaterial();
// Q_Layout_Secundario: the order item's secondary layout and whether it is active.
QStringList layoutSecundario();
// Whether product :CODIGO_PRODUTO prints production labels.
QStringList imprimirEtiquetaProduto();
// Q_Processo: whether step :id_processo of line :id_linha_producao prints labels.
QStringList processoLinha();
// The slaughter destination of sales order :id_ordem_venda, and the default domestic one.
QStringList loteAbateDestinoOrdem();
QStringList loteAbateDestinoPadrao();

} // namespace etq::labels::sql
