#pragma once
// The SQL of the traceability-pieces display (Q_Rastreabilidade), kept apart from the
// code that shows it.
#include <QStringList>

namespace etq::station::sql {

// For order item :ID_ITEM_TABELA_PCP of product :CODIGO_PRODUTO, with f the item's
// traceability factor (none or 0: 1): CABECAS (input heads), PRODUZIDAS (production boxes
// of the product in the order, pieces / f rounded up), GRUPO (pieces of the other products
// of the group booked on their own items, each over its item's factor, rounded up) and
// COMPOSICAO (composition pieces / f rounded up). Each is computed once; the figures shown
// are sums of them (a column used twice would have its subquery run twice).
QStringList rastreabilidade();

} // namespace etq::station::sql
