/*
 * Keeps the single registered station factory in a static created on first use, plus the pointer
 * to the open station.
 */
#include "login/FabricaEstacao.h"

#include <QDialog>

namespace etq::login {

namespace {
FabricaEstacao& fabrica()
{
    static FabricaEstacao f;
    return f;
}
} // namespace

QPointer<QDialog> F_ImpressaoEtiquetas;

void DefineFabricaEstacao(FabricaEstacao f) { fabrica() = std::move(f); }

const FabricaEstacao& fabricaEstacao() { return fabrica(); }

} // namespace etq::login
