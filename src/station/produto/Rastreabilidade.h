#pragma once
// The traceability-pieces figures of an order item (Q_Rastreabilidade): how many heads of
// raw material went into the order and how many pieces were made of them, so the operator
// sees what is left. Shown while piece-traceability control applies to the chosen order.
#include <QString>
#include <QVariant>

#include <optional>

namespace etq::station {

struct PecasRastreabilidade {
    double pecasTotais = 0;        // "Peças Totais": input heads
    double produzidas = 0;         // "Produzidas"
    double produzidasGrupo = 0;    // "Produzidas Grupo": the group's and the composition's
    double restante = 0;           // "Restante"
};

// Opens the figures for order item `idItemTabelaPcp` of product `codigoProduto`. Nothing
// when there is no such item, or when the database fails (the display is then empty; the
// failure is logged, never shown).
std::optional<PecasRastreabilidade> buscaRastreabilidade(const QString& codigoProduto, const QVariant& idItemTabelaPcp);

} // namespace etq::station
