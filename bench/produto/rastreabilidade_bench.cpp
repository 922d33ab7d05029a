// The traceability-pieces queries on a large order: the station's display (opened after
// product entry and after every label) and the label job's remaining-pieces check (run
// for every label under piece control). File database of 1 000 000 boxes over 100 orders
// of 40 products on an offal line; each order has 200 deboning weighings of its group's
// raw material and 300 carcass weighings of its slaughter day. Reports p50 and p99 (ms).
//
// The database is built once into $ETQ_BENCH_DB_DIR (default: <temp>/etq-rastreabilidade-bench-<rows>)
// and reused; $ETQ_BENCH_ROWS sets the number of boxes (default 1000000).
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqliteBackend.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/Schema.h"
#include "labels/recording/ConsultasGravacao.h"
#include "station/produto/Rastreabilidade.h"
#include "support/BancoDeBench.h"
#include "support/CaixasEmMassa.h"
#include "support/Latencias.h"

#include <QDate>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace etq;

namespace {

// Item ids follow the layout (order − 1) × kProdutos + product, so the 100 orders of 40 products
// give 4 000 items. For example, product 1 of order 37 is item 36 × 40 + 1 = 1441.
constexpr int kOrdens = 100, kProdutos = 40;

// Sends the SQL straight to SQLite's own executor under the connection's lock, so a single call
// can carry a whole bulk insert. The dynamic_cast throws std::bad_cast if the connection has any
// other backend.
void nativo(db::Connection& c, const QString& sql)
{
    auto& sqlite = dynamic_cast<db::SqliteBackend&>(c.backend());
    std::lock_guard trava(c.lock());
    sqlite.executeNative(sql);
}

// Called only for a database that was just created. `caixas` is the number of box rows written to
// LOTE_ENTRADA.
void criaPlanta(db::Connection& c, qint64 caixas)
{
    host::createSchema(c);
    using host::insertRow;
    insertRow(c, "ORBIS_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 1}, {"CODIGO_EMPRESA", 1}, {"TIPO_PROCESSO", "M"}});
    insertRow(c, "ORBIS_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 2}, {"CODIGO_EMPRESA", 1}, {"TIPO_PROCESSO", "D"}});
    // The single slaughter destination has piece control on, which is what brings the traceability
    // figures into play.
    insertRow(c, "ORBIS_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 1}, {"MERCADO_INTERNO", 1}, {"TIPO_DESTINO", "D"},
                                             {"UTILIZA_CONTROLE_PECA", 1}, {"MODELO_RASTREABILIDADE", "S"}});
    // Products 1..40 in groups 1..4; product 41 is the raw material of group 1; group 2
    // counts for product 1.
    for (int p = 1; p <= kProdutos + 1; ++p)
        insertRow(c, "ORBIS_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", p}, {"CODIGO_PRODUTO", 1000 + p},
                                           {"ID_GRUPO", p <= kProdutos ? 1 + (p - 1) % 4 : 99}});
    insertRow(c, "ORBIS_PCP.GRUPO_MATERIA_PRIMA", {{"ID_GRUPO_MATERIA_PRIMA", 1}, {"ID_GRUPO", 1}, {"SEQUENCIAL_PRODUTO", kProdutos + 1}});
    insertRow(c, "ORBIS_PCP.FAMILIA_COMPOSICAO_PRODUTO", {{"ID_FAMILIA_COMPOSICAO_PRODUTO", 1}, {"SEQUENCIAL_PRODUTO", 1}, {"ID_GRUPO", 2}});
    const QDate inicio(2026, 1, 1);
    // Order o takes the same id in all four tables and has its day o days after the start. Its
    // slaughter date is that same day, so every join by id or by day meets exactly one row.
    for (int o = 1; o <= kOrdens; ++o) {
        const QDateTime dia(inicio.addDays(o), QTime(0, 0));
        insertRow(c, "ORBIS_PCP.TABELA_PCP", {{"ID_TABELA_PCP", o}, {"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 1},
                                              {"SITUACAO", "A"}, {"DATA_PROGRAMACAO", dia}});
        insertRow(c, "ORBIS_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", o}, {"ID_TABELA_PCP", o}, {"ID_LINHA_PRODUCAO", 2},
                                                  {"SEQUENCIAL_PRODUTO", kProdutos + 1}});
        insertRow(c, "ORBIS_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", o}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dia}});
        insertRow(c, "ORBIS_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", o}, {"NUMERO_LOTE", o}, {"ID_ORDEM_COMPRA_GADO", o}});
    }
    // Row i goes to order 1 + (i − 1) / 40 with product 1 + (i − 1) % 40. For example, i = 1441
    // gives order 37 and product 1.
    nativo(c, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO ORBIS_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                             "SITUACAO, FATOR_RASTREABILIDADE_DESOSSA) "
                             "SELECT i, 1 + (i - 1) / %2, 1 + (i - 1) % %2, 'A', 1 FROM n")
                  .arg(kOrdens * kProdutos)
                  .arg(kProdutos));
    // The 20 000 deboning weighings go round-robin over the 100 production orders, giving 200
    // each, all of raw material product 41.
    nativo(c, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO ORBIS_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO, PESO) "
                             "SELECT i, 1 + (i - 1) % %2, %3, 110 FROM n")
                  .arg(kOrdens * 200)
                  .arg(kOrdens)
                  .arg(kProdutos + 1));
    // The 30 000 slaughter records go round-robin over the lots, giving 300 per lot.
    nativo(c, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO ORBIS_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) "
                             "SELECT i, 1 + (i - 1) % %2 FROM n")
                  .arg(kOrdens * 300)
                  .arg(kOrdens));
    // Carcass weighing i belongs to record i. Every fifth one gets 'NR', so 60 of each lot's 300
    // do.
    nativo(c, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO ORBIS_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_REGISTRO_ABATE, PESO, RESULTADO_CLASSIFICACAO) "
                             "SELECT i, i, 250, CASE WHEN i % 5 = 0 THEN 'NR' ELSE 'EX' END FROM n")
                  .arg(kOrdens * 300));
    // Boxes: order o, product p, booked on the item of that product in that order.
    nativo(c, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, "
                             "ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, PRODUCAO, REIMPRESSAO, REPROCESSAMENTO) "
                             "SELECT i, 'B' || printf('%09d', i), 1 + i % %2, 10, 1, 1 + i % %3, "
                             "(i % %3) * %2 + 1 + i % %2, 1, 1, 0, 0 FROM n")
                  .arg(caixas)
                  .arg(kProdutos)
                  .arg(kOrdens));
}

// The Database adopting the connection lives as long as the fixture. The station search and the
// job's Query below are given no connection of their own.
struct Fixture {
    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
};

Fixture& fixture()
{
    // Built on the first call only and never destroyed, so both benchmarks share one open database
    // for the whole process.
    static Fixture* f = [] {
        auto* fx = new Fixture;
        const qint64 rows = etq::bench::caixasDesejadas();
        const etq::bench::BancoDeBench banco = etq::bench::abreBancoDeBench(QStringLiteral("etq-rastreabilidade-bench"), rows);
        fx->connection = banco.conexao;
        // Only a newly made database gets the plant. A reused one is taken as already built.
        if (banco.novo) {
            criaPlanta(*fx->connection, rows);
        }
        // The host routines are registered on every open, whether the database is new or reused.
        host::registerHostRoutines(*fx->connection);
        fx->database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        fx->database->adopt(fx->connection.get());
        return fx;
    }();
    return *f;
}

// Item of product 1 in order 37 (about 10 000 boxes of the order, 250 of the product).
constexpr qint64 kItem = 36 * kProdutos + 1;

void BM_RastreabilidadeEstacao(benchmark::State& state)
{
    // Called before the timed loop so that building or opening the database is never part of a
    // measured iteration.
    fixture();
    etq::bench::Latencias lat(etq::bench::Latencias::Unidade::Milissegundos);
    for (auto _ : state) {
        lat.mede([&] {
            // "1001" is the CODIGO_PRODUTO of product 1 (1000 + p). kItem = 36 × 40 + 1 = 1441 is
            // that product's item in order 37.
            const auto r = station::buscaRastreabilidade(QStringLiteral("1001"), kItem);
            if (!r)
                state.SkipWithError("no traceability figures");
            benchmark::DoNotOptimize(r);
        });
    }
    lat.relata(state);
}

void BM_PecasRestantesJob(benchmark::State& state)
{
    fixture();
    etq::bench::Latencias lat(etq::bench::Latencias::Unidade::Milissegundos);
    for (auto _ : state) {
        lat.mede([&] {
            // A fresh Query each iteration puts setting the SQL, binding and opening inside the
            // measured time.
            db::Query q;
            q.setSql(labels::sql::pecasRestantesRastreabilidade());
            // The product code is bound as text and the item id as a numeric parameter.
            q.setText(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("1001"));
            q.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), kItem);
            q.open();
            // Reading the first field as a float makes the fetch of the result part of the timing.
            benchmark::DoNotOptimize(q.field(0).asFloat());
        });
    }
    lat.relata(state);
}

} // namespace

// A fixed 200 iterations per benchmark keeps the p50/p99 sample the same size from run to run.
BENCHMARK(BM_RastreabilidadeEstacao)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PecasRestantesJob)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
