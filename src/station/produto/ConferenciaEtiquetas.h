#pragma once
// The checks of the label conference: each internal label the operator scans for the next
// box is tried against the labels already read, the order item being produced and the
// internal labels recorded by the line, and is collected when it passes. Kept apart from
// the conference dialog so the checks run, and are tested, without a screen.
#include "station/codigos/EtiquetaInterna.h"

#include <QString>
#include <QVector>

#include <stdexcept>

namespace etq::station {

// A field of a 22-character internal label is not a number. The text is the conversion
// error the operator sees on the error form.
class ErroConversaoEtiquetaInterna : public std::runtime_error {
public:
    explicit ErroConversaoEtiquetaInterna(const QString& texto)
        : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const noexcept { return texto_; }

private:
    QString texto_;
};

// What became of one scanned code.
struct ResultadoConferencia {
    bool aceita = false;
    QString mensagem;          // the refusal the operator sees; empty when accepted
};

// The labels read for the next box (the station's qEtq), in the order they were read.
class ConferenciaEtiquetas {
public:
    // The order item every label must belong to (vIdItemTabelaPCP).
    double vIdItemTabelaPCP = 0;

    // Labels already read, appended as they are (the opener puts back the box's labels).
    void adiciona(const TEtiquetaInterna& etiqueta) { lidas_.append(etiqueta); }
    void limpa() { lidas_.clear(); }
    const QVector<TEtiquetaInterna>& lidas() const { return lidas_; }
    bool contem(const QString& codigo) const;

    // Checks the code (already trimmed, not empty) in the station's order and collects it
    // when it passes. Throws ErroConversaoEtiquetaInterna when a field of a 22-character
    // code is not a number; database errors propagate.
    ResultadoConferencia confere(const QString& codigo);

private:
    QVector<TEtiquetaInterna> lidas_;
};

} // namespace etq::station
