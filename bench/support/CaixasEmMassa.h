#pragma once
// A benchmark database must look like a plant's after a year: a million boxes in
// LOTE_ENTRADA. Written row by row through the statement layer that takes minutes, so
// the benchmarks write them here in one native statement: a counter 1..N (`n.i` in the
// expressions) feeding one INSERT ... SELECT.
#include <QString>

#include <utility>
#include <vector>

namespace etq::db {
class Connection;
}

namespace etq::bench {

// Boxes a benchmark database holds: $ETQ_BENCH_ROWS, else 1 000 000.
qint64 caixasDesejadas();

// One column of the boxes and its value as an SQLite expression of `n.i`, the box's
// ordinal (1..N); columns of a joined table are named by the join's alias.
struct ColunaCaixa {
    QString coluna;
    QString valor;
};

// Writes `quantidade` boxes into ORBIS_PCP.LOTE_ENTRADA (the table must exist and the
// connection must be an embedded one). `juncao` is appended after "FROM n" (e.g. a JOIN
// that spreads the boxes over order items). Runs inside the caller's transaction when
// there is one, else as one statement of its own.
void preencheCaixas(db::Connection& conexao, qint64 quantidade, const std::vector<ColunaCaixa>& colunas,
                    const QString& juncao = {});

} // namespace etq::bench
