// The statements a label job runs for one box, one at a time through short-lived
// queries, on a file database that already holds a million boxes:
//   NEXTVAL of the box number, INSERT of the box row, SELECT of a box by its number.
// Every benchmark reports p50 and p99 latency per statement (microseconds).
//
// Beside each one runs its baseline (BM_Raw_...): the same statement sent straight to the
// SQLite C API, prepared once, on the same files with the same settings. The ratio of
// the two p50 values is what the database layer costs.
//
// The database is built once into $ETQ_BENCH_DB_DIR (default: <temp>/etq-db-bench-<rows>)
// and reused by later runs; $ETQ_BENCH_ROWS sets the size (default 1000000).
#include "db/Connection.h"
#include "db/Query.h"
#include "support/BancoDeBench.h"
#include "support/CaixaDoJob.h"
#include "support/CaixasEmMassa.h"
#include "support/Latencias.h"
#include "db/SqliteDeclaredSizes.h"

#include <QDateTime>
#include <cmath>
#include <QDir>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

using namespace etq::db;
namespace bench = etq::bench;

namespace {

struct Fixture {
    std::shared_ptr<Connection> connection;
    qint64 rows = 0;
};

Fixture& fixture()
{
    static Fixture f = [] {
        Fixture fx;
        fx.rows = etq::bench::caixasDesejadas();
        const bench::BancoDeBench banco = bench::abreBancoDeBench(QStringLiteral("etq-db-bench"), fx.rows);
        fx.connection = banco.conexao;
        Connection& c = *fx.connection;
        if (banco.novo) {
            c.executeScript(QStringLiteral(
                "CREATE TABLE ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA NUMBER(12) PRIMARY KEY, "
                "NUMERO_CAIXA VARCHAR2(20) NOT NULL, ID_TABELA_PCP NUMBER(12), ID_ITEM_TABELA_PCP NUMBER(12), "
                "CODIGO_PRODUTO VARCHAR2(20), ID_LINHA_PRODUCAO NUMBER(6), PESO_BRUTO NUMBER(12,3), "
                "PESO_LIQUIDO NUMBER(12,3), TARA NUMBER(12,3), QUANTIDADE NUMBER(6), DATA_PRODUCAO DATE, "
                "DATA_VALIDADE DATE, DATA_ABATE DATE, LOTE VARCHAR2(20), ID_PALLET NUMBER(12), "
                "USUARIO VARCHAR2(30), TERMINAL VARCHAR2(30), SITUACAO VARCHAR2(1), ORIGEM VARCHAR2(2), "
                "OBSERVACAO VARCHAR2(200));\n"
                "CREATE UNIQUE INDEX ORBIS_PCP.UX_LOTE_ENTRADA_CAIXA ON ORBIS_PCP.LOTE_ENTRADA (NUMERO_CAIXA);\n"));
            // The rows kInsereCaixa and vinculaCaixa() write; the dates SYSDATE, TRUNC(SYSDATE) + 90 and
            // 05/03/2024 (day 45356).
            bench::preencheCaixas(
                c, fx.rows,
                {{"ID_LOTE_ENTRADA", "n.i"}, {"NUMERO_CAIXA", "substr('0000000000' || n.i, -10)"},
                 {"ID_TABELA_PCP", "4711"}, {"ID_ITEM_TABELA_PCP", "3"}, {"CODIGO_PRODUTO", "'10025'"},
                 {"ID_LINHA_PRODUCAO", "2"}, {"PESO_BRUTO", "20.125 + (n.i % 100) / 1000.0"},
                 {"PESO_LIQUIDO", "19.5 + (n.i % 100) / 1000.0"}, {"TARA", "0.625"}, {"QUANTIDADE", "1"},
                 {"DATA_PRODUCAO", "ETQ_SYSDATE()"}, {"DATA_VALIDADE", "CAST(ETQ_SYSDATE() AS INTEGER) + 90"},
                 {"DATA_ABATE", "45356"}, {"LOTE", "'L240305'"}, {"ID_PALLET", "NULL"}, {"USUARIO", "ETQ_USER()"},
                 {"TERMINAL", "'BALANCA01'"}, {"SITUACAO", "'A'"}, {"ORIGEM", "'PR'"}, {"OBSERVACAO", "NULL"}});
            c.execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA START WITH %1").arg(fx.rows + 1));
        }
        return fx;
    }();
    return f;
}

// Records one latency per iteration and reports p50 and p99.
void BM_Nextval(benchmark::State& state) { bench::medeProximoNumero(state, *fixture().connection); }

// Keys of inserted boxes: above the sequence's range and every key the database holds
// (earlier runs included), then counted, so no two trial runs share one; they stay within
// the key column's NUMBER(12), as the database refuses a longer number.
qint64 nextInsertKey()
{
    static std::atomic<qint64> counter{[] {
        const ResultSet rs = fixture().connection->execute(
            QStringLiteral("SELECT NVL(MAX(ID_LOTE_ENTRADA), 0) FROM ORBIS_PCP.LOTE_ENTRADA"));
        return std::max<qint64>(rs.rows.front().front().toLongLong(), qint64(10000000000)) + 1;
    }()};
    return counter++;
}

void BM_InsertBox(benchmark::State& state) { bench::medeInsercaoCaixa(state, *fixture().connection, nextInsertKey); }

void BM_SelectByBoxNumber(benchmark::State& state)
{
    bench::medeBuscaPorNumero(state, *fixture().connection, fixture().rows);
}

// ------------------------------------------------------------ raw SQLite baseline

// The layer's files opened as the layer opens them (WAL, synchronous NORMAL, the schema
// attached under its name), with statements prepared once.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3* sequences = nullptr;
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
};

sqlite3* openRaw(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return db;
}

sqlite3_stmt* prepareRaw(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return s;
}

Raw& raw()
{
    static Raw r = [] {
        const QDir dir(fixture().connection->location());
        Raw x;
        x.db = openRaw(dir.filePath(QStringLiteral("main.db")));
        const QByteArray attach = "ATTACH DATABASE '" + dir.filePath(QStringLiteral("ORBIS_PCP.db")).toUtf8() +
                                  "' AS ORBIS_PCP; PRAGMA ORBIS_PCP.journal_mode = WAL; "
                                  "PRAGMA ORBIS_PCP.synchronous = NORMAL";
        sqlite3_exec(x.db, attach.constData(), nullptr, nullptr, nullptr);
        // The table's date triggers name the layer's text-to-date function; they fire only
        // for text, which the baseline never writes.
        sqlite3_create_function_v2(
            x.db, "ETQ_TEXT_TO_DATE", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_error(ctx, "not expected", -1); },
            nullptr, nullptr, nullptr);
        // The declared sizes' checks are part of the table: the baseline runs them as well.
        registerDeclaredSizeFunctions(x.db);
        x.sequences = openRaw(dir.filePath(QStringLiteral("sequences.sqlite")));
        x.next = prepareRaw(x.sequences,
                            "UPDATE ETQ_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE SCHEMA_NAME = ?1 "
                            "AND NAME = ?2 AND (MAX_VALUE IS NULL OR LAST_VALUE + INCREMENT_BY <= MAX_VALUE) "
                            "AND (MIN_VALUE IS NULL OR LAST_VALUE + INCREMENT_BY >= MIN_VALUE) RETURNING LAST_VALUE");
        x.insert = prepareRaw(
            x.db, "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, "
                  "ID_ITEM_TABELA_PCP, CODIGO_PRODUTO, ID_LINHA_PRODUCAO, PESO_BRUTO, PESO_LIQUIDO, TARA, QUANTIDADE, "
                  "DATA_PRODUCAO, DATA_VALIDADE, DATA_ABATE, LOTE, ID_PALLET, USUARIO, TERMINAL, SITUACAO, ORIGEM, "
                  "OBSERVACAO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, NULL, ?15, ?16, "
                  "'A', ?17, NULL)");
        x.select = prepareRaw(x.db, "SELECT L.ID_LOTE_ENTRADA, L.PESO_LIQUIDO, L.DATA_PRODUCAO, L.SITUACAO "
                                    "FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = ?1");
        return x;
    }();
    return r;
}

void bindText(sqlite3_stmt* s, int i, const char* text) { sqlite3_bind_text(s, i, text, -1, SQLITE_TRANSIENT); }

// Local time as a day number since 30/12/1899, the way the layer stores dates.
double rawNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return double(t + local.tm_gmtoff) / 86400.0 + 25569.0;
}

void BM_Raw_Nextval(benchmark::State& state)
{
    Raw& r = raw();
    etq::bench::Latencias lat;
    for (auto _ : state) {
        lat.mede([&] {
            bindText(r.next, 1, "ORBIS_PCP");
            bindText(r.next, 2, "SQ_NUMERO_CAIXA");
            if (sqlite3_step(r.next) != SQLITE_ROW)
                state.SkipWithError("no value");
            benchmark::DoNotOptimize(sqlite3_column_int64(r.next, 0));
            while (sqlite3_step(r.next) == SQLITE_ROW) {
            }
            sqlite3_reset(r.next);
        });
    }
    lat.relata(state);
}

void BM_Raw_InsertBox(benchmark::State& state)
{
    Raw& r = raw();
    etq::bench::Latencias lat;
    for (auto _ : state) {
        const qint64 id = nextInsertKey();
        lat.mede([&] {
            sqlite3_stmt* s = r.insert;
            const double now = rawNow();
            sqlite3_bind_int64(s, 1, id);
            bindText(s, 2, etq::bench::numeroCaixa(id).toUtf8().constData());
            sqlite3_bind_int64(s, 3, 4711);
            sqlite3_bind_int64(s, 4, 3);
            bindText(s, 5, "10025");
            sqlite3_bind_int64(s, 6, 2);
            sqlite3_bind_double(s, 7, 20.125 + double(id % 100) / 1000);
            sqlite3_bind_double(s, 8, 19.5 + double(id % 100) / 1000);
            sqlite3_bind_double(s, 9, 0.625);
            sqlite3_bind_int64(s, 10, 1);
            sqlite3_bind_double(s, 11, now);
            sqlite3_bind_double(s, 12, std::floor(now) + 90);
            sqlite3_bind_double(s, 13, 45356.0);
            bindText(s, 14, "L240305");
            bindText(s, 15, "BENCH");
            bindText(s, 16, "BALANCA01");
            bindText(s, 17, "PR");
            if (sqlite3_step(s) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(r.db));
            sqlite3_reset(s);
        });
    }
    lat.relata(state);
}

void BM_Raw_SelectByBoxNumber(benchmark::State& state)
{
    Fixture& fx = fixture();
    Raw& r = raw();
    etq::bench::Latencias lat;
    QRandomGenerator rng(42);
    for (auto _ : state) {
        const qint64 id = 1 + qint64(rng.bounded(quint64(fx.rows)));
        lat.mede([&] {
            sqlite3_stmt* s = r.select;
            bindText(s, 1, etq::bench::numeroCaixa(id).toUtf8().constData());
            int rows = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++rows;
                benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
                benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
                benchmark::DoNotOptimize(sqlite3_column_double(s, 2));
                benchmark::DoNotOptimize(sqlite3_column_text(s, 3));
            }
            sqlite3_reset(s);
            if (rows == 0)
                state.SkipWithError("box not found");
        });
    }
    lat.relata(state);
}

} // namespace

BENCHMARK(BM_Nextval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectByBoxNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_Nextval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_InsertBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raw_SelectByBoxNumber)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
