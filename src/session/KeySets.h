#pragma once
// Numbered key sets in ORBIS.CLAUSULA_IN: a caller empties its set, inserts one row per
// value, then runs a query whose condition is an IN over the set's NUMERO, DATA or
// CARACTER column. Sets in use: 0 (login's process types), 1, 88 and 99 (graphics
// dialog), 9 (candidate orders).
#include <QVariant>

namespace etq::session {

// Empties a key set.
void ApagaClausulaIn(int chave);

// Adds one value to a key set: numbers go to NUMERO, dates to DATA, texts to CARACTER.
// Any other kind (null included) raises SessionError "Tipo de dado inválido!" and
// inserts nothing.
void InsereClausulaIn(int chave, const QVariant& dado);

} // namespace etq::session
