#pragma once
// The parameter rows the host leaves in ORBIS.ORBIS_SESSION for the module.
#include <QString>

namespace etq::session {

// Reads the rows whose NAME begins with "*BDE*" in N_VALUE order and returns one line
// "NAME=C_VALUE" per row (the "*BDE*" marks removed from the name), each line ended by
// "\n"; then deletes those rows so that they are used once. No rows: an empty text (the
// delete still runs).
QString SincronizaParametrosSessao();

} // namespace etq::session
