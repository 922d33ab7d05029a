#pragma once
// Errors of label rendering, and the one way their texts are read back: the label job
// shows the text of whatever went wrong (a database error, a layout that cannot be
// rendered, a port that refused the label) to the operator, so every error type must
// give its own Portuguese text, not a translated or mangled copy.
#include <QString>

#include <exception>
#include <stdexcept>

namespace etq::labels {

// A layout that cannot be rendered as it stands. The text names the layout and, where
// one is to blame, the field.
class ErroLayout : public std::runtime_error {
public:
    explicit ErroLayout(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const noexcept { return texto_; }

private:
    QString texto_;
};

// The operator's text of any error this library can see.
QString textoErro(const std::exception& erro);

} // namespace etq::labels
