#pragma once
// The production-order label: the label a previous stage (or the planning office) puts on
// a batch, read into the station's order-label field to select the order and its product.
// "OP" + 9-digit order id + product code is a label of an earlier stage; any other text is
// an order id.
#include <QString>

#include <optional>

namespace etq::station {

struct EtiquetaOrdem {
    QString tipo;             // first two characters ("OP": a label of an earlier stage)
    QString idTexto;          // the order id as read
    QString codigoProduto;    // characters 12 to the end
    std::optional<qint64> id; // the order id as a number, when it is one (at most 18 digits)
};

// Reads a trimmed, non-empty label text; nullopt for an empty one.
std::optional<EtiquetaOrdem> leEtiquetaOrdem(const QString& texto);

} // namespace etq::station
