/*
 * Maps any exception to the operator's text by testing the known error types in turn, each
 * supplying its own text. Any other exception falls back to what(), read as UTF-8.
 */
#include "labels/layout/ErroLayout.h"

#include "db/DbError.h"
#include "devices/SaidaImpressora.h"
#include "session/SessionError.h"

namespace etq::labels {

QString textoErro(const std::exception& erro)
{
    if (const auto* e = dynamic_cast<const ErroLayout*>(&erro))
        return e->texto();
    if (const auto* e = dynamic_cast<const db::DbError*>(&erro))
        return e->text();
    if (const auto* e = dynamic_cast<const session::SessionError*>(&erro))
        return e->text();
    if (const auto* e = dynamic_cast<const devices::ErroImpressao*>(&erro))
        return e->mensagem();
    return QString::fromUtf8(erro.what());
}

} // namespace etq::labels
