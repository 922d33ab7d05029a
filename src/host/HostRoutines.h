#pragma once
// The host's stored procedures, functions and package variables that the module calls,
// registered as C++ callables on a connection. Each does what the module relies on and
// what a host would plausibly do with its own tables.
#include "db/Connection.h"

namespace etq::host {

// Routines are per connection: register them on every connection that runs the module's
// SQL, once the schema exists (the delete log of LOTE_ENTRADA needs the table).
void registerHostRoutines(db::Connection& connection);

} // namespace etq::host
