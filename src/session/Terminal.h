#pragma once
// The name of this workstation, as the host's tables know it (PARAMETRO_BALANCA.ESTACAO,
// LOTE_ENTRADA.NOME_TERMINAL, ...): the same workstation must always give the same name.
#include <QString>

namespace etq::session {

// The remote-desktop client name ("ClientName" in the environment) when it is usable,
// else the computer name; in upper case.
QString NomeTerminal();

// The rule behind NomeTerminal, for given inputs.
QString EscolheNomeTerminal(const QString& clientName, const QString& computerName);

} // namespace etq::session
