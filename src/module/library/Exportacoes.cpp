// The three functions libetiquetas.so exports to its host. Everything else in the library
// is hidden: the host links its own copy of the database layer, and the two must not bind
// to each other.
#include "module/Modulo.h"

#define ETQ_EXPORTA extern "C" __attribute__((visibility("default")))

// Adopts the host's open connection: the second argument is its etq::db::Connection*.
ETQ_EXPORTA void DBSync(void* ignorado1, void* conexao, void* ignorado3)
{
    etq::module::DBSync(ignorado1, conexao, ignorado3);
}

ETQ_EXPORTA void Ex_F_ImpressaoEtiquetasLogin(void* ignorado, bool modal)
{
    etq::module::Ex_F_ImpressaoEtiquetasLogin(ignorado, modal);
}

ETQ_EXPORTA void LibExit()
{
    etq::module::LibExit();
}
