#pragma once
// The SQL of the traceability-pieces display (Q_Rastreabilidade), kept apart from the
// code that shows it.
#include <QStringList>

namespace etq::station::sql {

// For order item :ID_ITEM_TABELA_PCP of product :CODIGO_PRODUTO, with f the item's
// traceability factor (none or 0: 1): PECAS_TOTAIS (input heads), PRODUZIDAS (production
// boxes of the product in the order, pieces / f rounded up), PRODUZIDAS_GRUPO (pieces of
// the other products of the group booked on their own items, each over its item's factor,
// rounded up; plus the composition pieces / f rounded up) and RESTANTE (heads less all of
// them), two decimals.
QStringList rastreabilidade();

} // namespace etq::station::sql
