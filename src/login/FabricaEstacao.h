#pragma once
// How the login opens the production station without depending on it: the station
// registers a factory, and a confirmed login creates the station through it (owned by the
// login form), shows it modally and destroys it when it closes. Without a registered
// factory a confirmed login closes at once, as it does after the station.
//
// The login knows the station only through this factory and the context it hands over
// (ContextoEstacao); the station arranges its own panels for the chosen line.
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace etq::login {

class ContextoEstacao;

// Creates the station form with `dono` as its parent; the context stays valid while the
// station runs.
using FabricaEstacao = std::function<QDialog*(ContextoEstacao& contexto, QWidget* dono)>;

void DefineFabricaEstacao(FabricaEstacao fabrica);
const FabricaEstacao& fabricaEstacao();

// The production station while it is open (module variable F_ImpressaoEtiquetas).
extern QPointer<QDialog> F_ImpressaoEtiquetas;

} // namespace etq::login
