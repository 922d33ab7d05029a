#pragma once
// EAN-13 (GTIN-13) codes as the station reads them from a product's box or a scanner:
// twelve digits and a check digit. A code whose check digit does not match was misread
// or mistyped, and must never name a product.
#include <QString>

#include <optional>

namespace etq::station {

struct Ean13 {
    QString codigo;        // the 13 digits
    QString prefixo;       // GS1 prefix (first three digits: the numbering organisation)
    QString corpo;         // digits 4 to 12: company and item reference
    int digito = 0;        // the check digit (13th)
};

// The check digit of twelve digits (weights 1, 3, 1, 3, ... from the left); nullopt when
// the text is not exactly twelve ASCII digits.
std::optional<int> digitoVerificadorEan13(const QString& dozeDigitos);

// The code's fields when the trimmed text is thirteen ASCII digits whose last one is
// their check digit; nullopt otherwise (wrong length, other characters, wrong digit).
std::optional<Ean13> leEan13(const QString& texto);

} // namespace etq::station
