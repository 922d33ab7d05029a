#pragma once
// Internal labels: the 22-digit label an automatic line sticks on each piece before it is
// boxed. Digits 11 to 18 are the product; a product that requires them is boxed only with
// its pieces' labels read.
#include <QString>

#include <optional>

namespace etq::station {

inline constexpr int kTamanhoEtiquetaInterna = 22;

// One internal label read for the next box.
struct TEtiquetaInterna {
    double ID = 0;
    double CODIGO_PRODUTO = 0;
    QString CODIGO_BARRA;
};

// The collected digits are an internal label when there are exactly 22 of them.
bool ehEtiquetaInterna(const QString& buffer);

// The product of a 22-character label: characters 11 to 18 as a number; nullopt when the
// text is not a label or those characters are not digits.
std::optional<qint64> produtoEtiquetaInterna(const QString& buffer);

} // namespace etq::station
