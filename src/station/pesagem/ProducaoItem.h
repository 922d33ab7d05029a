#pragma once
// What the weighing confirmation asks the database about the product and its order
// item, apart from the screen: the product's registered net weight (for standard
// weights), the production-date limit, whether an item is already concluded, and the
// conclusion of an item once it has produced its planned quantity.
#include "session/Peso.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace etq::station {

using session::Peso;

// The product's registered net weight (PESO_LIQUIDO); 0 when the product is missing or
// the query fails, as a standard weight of 0 keeps the box from being confirmed.
Peso PesoLiquidoPadrao(const QVariant& codigoProduto);

// The production-date limit in days of a company (DIAS_LIMITE_PRODUCAO, 0 when unset).
int diasLimiteProducao(const QVariant& codigoEmpresa);

// The dates a box may carry: today - n to today + n, both ends included.
struct JanelaDataProducao {
    QDate inicio;
    QDate fim;
    bool contem(const QDate& d) const { return d >= inicio && d <= fim; }
};
JanelaDataProducao janelaDataProducao(const QDate& hoje, int dias);

// The state of an order item ("C" concluded); empty when the item is unknown.
QString situacaoItem(const QVariant& idItemTabelaPcp);

// What VerificaQuantidadeProduzida needs to know of the product being produced.
struct ItemEmProducao {
    QVariant idItemTabelaPcp;
    QVariant codigoProduto;
    QString tipoUnidadeMedida;      // "U": counted in boxes, else weighed
    QVariant idTabelaPcp;           // the order; 0 or null: none
};

// Concludes the item (situacao 'C') when what its production boxes add up to (their
// weight, or their count for units) reaches its planned quantity, then asks the database
// to close the order when all its items are done. Returns true when the item was
// concluded here.
bool VerificaQuantidadeProduzida(const ItemEmProducao& item);

} // namespace etq::station
