#pragma once
// `etiquetas-host run --db DIR --user NAME [--password-stdin] [--modeless]
//                      [--language N] [--screens DIR]`
// The host's side of the module: log in to the database, write the session rows, load
// libetiquetas.so, hand it the connection (DBSync), open the station login
// (Ex_F_ImpressaoEtiquetasLogin) and release the module (LibExit).
namespace etq::host {

// Runs the command; argv[1] is "run". Returns the process exit code.
int runHost(int argc, char** argv);

} // namespace etq::host
