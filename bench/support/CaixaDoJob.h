#pragma once
// The box row the database benchmarks insert, as the label job sends it: one statement
// text with named parameters and the values bound for box `id`. Every benchmark that
// measures the box INSERT (on either backend) inserts this same row, so their figures
// compare.
#include <QString>

namespace etq::db {
class Query;
}

namespace etq::bench {

// The box number of box `id`: ten digits, zero-padded.
QString numeroCaixa(qint64 id);

// INSERT of one box into ORBIS_PCP.LOTE_ENTRADA (Oracle dialect, named parameters).
extern const char* const kInsereCaixa;

// Binds the values of box `id` to a query holding kInsereCaixa.
void vinculaCaixa(db::Query& q, qint64 id);

} // namespace etq::bench
