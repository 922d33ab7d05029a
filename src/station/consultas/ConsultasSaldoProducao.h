#pragma once
// The SQL of the production-balance pop-up.
#include <QStringList>

namespace etq::station::sql {

// Planned, produced and missing quantity of product :sequencial_produto in order
// :id_tabela_pcp, with the order's contract and customer.
QStringList saldoProducao();

} // namespace etq::station::sql
