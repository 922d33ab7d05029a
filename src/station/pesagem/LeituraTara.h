#pragma once
// Reads what a box's tare is made of from the database (the tare query of the product,
// its order item and piece count; the line's trolley and hook tares), so the station's
// tare workflow only has to hand the values to calculaTaras and show the result.
#include "station/pesagem/CalculoTara.h"

#include <QString>
#include <QVariant>

namespace etq::station {

// The tare row; empty when the product is unknown.
std::optional<LinhaTara> lerLinhaTara(const QVariant& codigoProduto, const QVariant& idItemTabelaPcp,
                                      int quantidadePecas);

// What the product says of hanging equipment (from its details) and the company's own
// trolley and hook tares.
struct SuspensaoProduto {
    QString tipoClassificacao;       // "CCO": a carcass
    double taraCarretilha = 0;
    int utilizaGancheira = 0;
    double taraGancheira = 0;
};
EquipamentoSuspensao lerSuspensao(const SuspensaoProduto& produto, const QVariant& codigoEmpresa);

} // namespace etq::station
