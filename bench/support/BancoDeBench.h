#pragma once
// Filling a benchmark database with a million boxes takes a while, so each benchmark
// keeps its database between runs: in $ETQ_BENCH_DB_DIR, else <temp>/<name>-<boxes>.
// Opening it says whether it was just made (and must be filled) or found.
#include <QString>

#include <memory>

namespace etq::db {
class Connection;
}

namespace etq::bench {

struct BancoDeBench {
    std::shared_ptr<db::Connection> conexao;
    QString pasta;
    bool novo = false;   // just made: the caller fills it
};

// Opens the benchmark's database, making it when the folder holds none; a new one is
// announced on standard error with the number of boxes it will get.
BancoDeBench abreBancoDeBench(const QString& nome, qint64 caixas);

} // namespace etq::bench
