/*
 * Maps the host's language numbers to names and reads the LANGUAGE parameter; numbers outside the
 * list pass through unchanged.
 */
#include "module/Idiomas.h"

namespace etq::module {

QStringList DespachanteIdiomas::idiomas()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

QString DespachanteIdiomas::nomeIdiomaAtivo() const
{
    const QStringList todos = idiomas();
    // Number 2 picks index 1, "Spanish"; 0 or 4 give an empty name.
    return ativo_ >= 1 && ativo_ <= todos.size() ? todos.at(ativo_ - 1) : QString();
}

int NumeroIdioma(const QString& valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok ? n : 1;
}

} // namespace etq::module
