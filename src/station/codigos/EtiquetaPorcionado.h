#pragma once
// The barcode a portioning line prints on each portioned product: the product, its
// weights, its pieces and its production date in fixed positions after an "F". Reading
// it names the product and carries the weights onto the box without the scale.
#include <QDateTime>
#include <QString>

#include <stdexcept>
#include <variant>

namespace etq::station {

// Values read from a portioned-product barcode.
struct TEtiquetaPorcionado {
    qint32 codigoProduto = 0;
    double pesoBruto = 0.0;     // kg
    double pesoLiquido = 0.0;   // kg
    qint32 quantidadePeca = 0;
    QDateTime dataProducao;
};

// The length a portioned barcode needs (after trimming); characters after it are ignored.
inline constexpr int kTamanhoEtiquetaPorcionado = 32;

// A product field text names a portioned product when it begins with "F".
bool ehEtiquetaPorcionado(const QString& texto);

// A field of the barcode is not a number, or its date is not a date. The text is the
// conversion error the operator sees on the error form.
class ErroConversaoPorcionado : public std::runtime_error {
public:
    explicit ErroConversaoPorcionado(const QString& texto)
        : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const noexcept { return texto_; }

private:
    QString texto_;
};

// Reads the barcode (positions from 1): 1 "F"; 2-9 product code; 10-15 gross weight in
// grams; 16-21 net weight in grams; 22-24 pieces; 25-26 day, 27-28 month, 29-32 year.
// Returns false (nothing read) when the trimmed text is shorter than 32 characters;
// throws ErroConversaoPorcionado when a field is not a number or the date is not a date.
bool leEtiquetaPorcionado(const QString& texto, TEtiquetaPorcionado& etiqueta);

} // namespace etq::station
