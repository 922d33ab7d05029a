#pragma once
// What the product field collects while the operator types or a keyboard scanner types
// for them: the EAN-13 digits in EAN mode, and the digits of an internal label, either all
// digits of a plain scan or only those between "=" and "&" of a QR-style code.
#include <QString>

namespace etq::station {

struct CapturaCodigo {
    QString codigoEAN13Lido;               // EAN digits being read
    QString codigoProtudoEtiquetaInterna;  // digits collected for a 22-digit internal label
    bool v_lerQRCODE = false;              // QR capture running
    bool v_utilizaQRCODE = false;          // QR capture used since the field was entered

    // The field was entered: a new reading begins (the label buffer lives on until the
    // end of product entry).
    void entra();

    // One typed character. Returns false when the field must discard it (EAN mode takes
    // digits only).
    bool tecla(QChar c, bool modoEan);

    // Feeds a whole text as keys, as a keyboard scanner types it.
    void digita(const QString& texto, bool modoEan);
};

// The digits a text leaves in the internal-label buffer when typed into a freshly
// entered field outside EAN mode: every digit of a plain code, only the digits between
// "=" and "&" of a QR-style code.
QString digitosCapturados(const QString& texto);

} // namespace etq::station
