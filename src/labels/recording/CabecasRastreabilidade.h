#pragma once
// Input heads of piece traceability: how many heads of raw material went into an order's
// production. The station's traceability display and the label job's remaining-pieces
// check count them the same way, so both use this one expression.
#include <QStringList>

namespace etq::labels::sql {

// A scalar SQL expression (parenthesised) for the query it is placed in, whose FROM
// names the order item as `it` (ORBIS_PCP.ITEM_TABELA_PCP) and its product as `p`
// (ORBIS_VEN.PRODUTO). It adds:
//  - the deboning weighings of the order's production orders on deboning lines ('D')
//    whose product is a raw material of the product's group;
//  - on an offal line ('M'), the carcass weighings of the cattle slaughtered on the order's
//    programmed day for the order's company, each counted once when its classification
//    result is accepted by the destination of the item's sales order (model 'N': "EX" or
//    "NR"; models 'S' and 'B': "EX"), or, for an item without sales order, by a default
//    domestic destination.
QStringList cabecasEntrada();

} // namespace etq::labels::sql
