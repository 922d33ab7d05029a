#pragma once
// The label job's three hottest statements as the database benchmarks send them through
// the layer (short-lived queries, Oracle SQL): NEXTVAL of the box number, the box row's
// INSERT, SELECT of a box by its number. Every benchmark that measures them (on either
// backend) runs these same statements, so their figures compare.
#include <QString>

#include <benchmark/benchmark.h>

namespace etq::db {
class Connection;
class Query;
}

namespace etq::bench {

// The box number of box `id`: ten digits, zero-padded.
QString numeroCaixa(qint64 id);

// INSERT of one box into ORBIS_PCP.LOTE_ENTRADA (Oracle dialect, named parameters).
extern const char* const kInsereCaixa;

// Binds the values of box `id` to a query holding kInsereCaixa.
void vinculaCaixa(db::Query& q, qint64 id);

// Each iteration one statement, its latency reported as p50/p99 (microseconds).
void medeProximoNumero(benchmark::State& state, db::Connection& c);
// `proximaChave` gives each inserted box a key no other box has.
void medeInsercaoCaixa(benchmark::State& state, db::Connection& c, qint64 (*proximaChave)());
// Boxes 1..`caixas` are looked up in a fixed random order.
void medeBuscaPorNumero(benchmark::State& state, db::Connection& c, qint64 caixas);

} // namespace etq::bench
