// The label job's three hottest statements on both database backends in one run, through
// the database layer as the job sends them (short-lived queries, Oracle SQL translated),
// on a box table that already holds a million boxes:
//   NEXTVAL of the box number, INSERT of the box row, SELECT of a box by its number.
// Each benchmark reports p50 and p99 latency per statement (microseconds); the names say
// the backend: Sqlite/... is the embedded file database, Postgres/... the server.
//
// The file database is built once into $ETQ_BENCH_DB_DIR (default:
// <temp>/etq-db-backends-bench-<rows>) and reused. The server is the one named by
// $ETQ_BENCH_PG (a libpq location of a database; its administrator in
// $ETQ_BENCH_PG_USER / $ETQ_BENCH_PG_PASSWORD), else a private cluster started for the
// run (tests/support/PgCluster, stopped at exit); the server's table is built when it does
// not hold the boxes yet. $ETQ_BENCH_ROWS sets the number of boxes (default 1000000).
#include "db/Connection.h"
#include "db/Query.h"
#include "support/BancoDeBench.h"
#include "support/CaixaDoJob.h"
#include "support/CaixasEmMassa.h"
#include "support/Latencias.h"
#include "db/SqliteBackend.h"
#include "db/postgres/PgBackend.h"
#include "support/PgCluster.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace etq::db;

namespace {

const char* const kTable =
    "CREATE TABLE ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA NUMBER(18) PRIMARY KEY, "
    "NUMERO_CAIXA VARCHAR2(20) NOT NULL, ID_TABELA_PCP NUMBER(12), ID_ITEM_TABELA_PCP NUMBER(12), "
    "CODIGO_PRODUTO VARCHAR2(20), ID_LINHA_PRODUCAO NUMBER(6), PESO_BRUTO NUMBER(12,3), "
    "PESO_LIQUIDO NUMBER(12,3), TARA NUMBER(12,3), QUANTIDADE NUMBER(6), DATA_PRODUCAO DATE, "
    "DATA_VALIDADE DATE, DATA_ABATE DATE, LOTE VARCHAR2(20), ID_PALLET NUMBER(12), "
    "USUARIO VARCHAR2(30), TERMINAL VARCHAR2(30), SITUACAO VARCHAR2(1), ORIGEM VARCHAR2(2), "
    "OBSERVACAO VARCHAR2(200));\n"
    "CREATE UNIQUE INDEX ORBIS_PCP.UX_LOTE_ENTRADA_CAIXA ON ORBIS_PCP.LOTE_ENTRADA (NUMERO_CAIXA);\n";

// The million rows, written by each engine natively in one statement (the build is not
// what is measured); the same values vinculaCaixa() gives.
QString fillSqlite(qint64 rows)
{
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
               "CODIGO_PRODUTO, ID_LINHA_PRODUCAO, PESO_BRUTO, PESO_LIQUIDO, TARA, QUANTIDADE, LOTE, TERMINAL, "
               "SITUACAO, ORIGEM) "
               "SELECT i, substr('000000000' || i, -10, 10), 4711, 3, '10025', 2, 20.125 + (i % 100) / 1000.0, "
               "19.5 + (i % 100) / 1000.0, 0.625, 1, 'L240305', 'BALANCA01', 'A', 'PR' FROM n")
        .arg(rows);
}

QString fillPostgres(qint64 rows)
{
    return QStringLiteral(
               "INSERT INTO orbis_pcp.lote_entrada (id_lote_entrada, numero_caixa, id_tabela_pcp, id_item_tabela_pcp, "
               "codigo_produto, id_linha_producao, peso_bruto, peso_liquido, tara, quantidade, data_producao, lote, "
               "terminal, situacao, origem) "
               "SELECT i, lpad(i::text, 10, '0'), 4711, 3, '10025', 2, 20.125 + (i % 100) / 1000.0, "
               "19.5 + (i % 100) / 1000.0, 0.625, 1, localtimestamp(0), 'L240305', 'BALANCA01', 'A', 'PR' "
               "FROM generate_series(1, %1) i")
        .arg(rows);
}

struct Engine {
    std::shared_ptr<Connection> connection;
    qint64 rows = 0;
};

Engine& sqlite()
{
    static Engine b = [] {
        Engine x;
        x.rows = etq::bench::caixasDesejadas();
        const etq::bench::BancoDeBench banco = etq::bench::abreBancoDeBench(QStringLiteral("etq-db-backends-bench"), x.rows);
        x.connection = banco.conexao;
        if (banco.novo) {
            x.connection->executeScript(QString::fromLatin1(kTable));
            x.connection->execute(QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOTE_ENTRADA"));   // attached
            auto& native = dynamic_cast<SqliteBackend&>(x.connection->backend());
            std::lock_guard lock(x.connection->lock());
            native.executeNative(fillSqlite(x.rows));
            x.connection->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA START WITH %1").arg(x.rows + 1));
        }
        return x;
    }();
    return b;
}

Engine& postgres()
{
    static Engine b = [] {
        Engine x;
        x.rows = etq::bench::caixasDesejadas();
        QString location = qEnvironmentVariable("ETQ_BENCH_PG");
        if (location.isEmpty()) {
            auto* cluster = etq::test::PgCluster::instance();
            if (!cluster) {
                std::fprintf(stderr, "no PostgreSQL server: %s\n", qPrintable(etq::test::PgCluster::failure()));
                std::exit(1);
            }
            location = cluster->database(QStringLiteral("etq_bench_%1").arg(x.rows));
            x.connection = cluster->connectAdmin(location);
        } else {
            x.connection = Connection::open(location, qEnvironmentVariable("ETQ_BENCH_PG_USER"),
                                            qEnvironmentVariable("ETQ_BENCH_PG_PASSWORD"));
        }
        auto& native = dynamic_cast<PgBackend&>(x.connection->backend());
        std::lock_guard lock(x.connection->lock());
        const bool built = !native.queryNative(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n "
                                                              "ON n.oid = c.relnamespace WHERE n.nspname = 'orbis_pcp' "
                                                              "AND c.relname = 'sq_numero_caixa'"), {}).empty();
        if (!built) {
            std::fprintf(stderr, "building %lld boxes in %s ...\n", static_cast<long long>(x.rows),
                         qPrintable(location));
            native.executeNative(QStringLiteral("DROP SCHEMA IF EXISTS orbis_pcp CASCADE; CREATE SCHEMA orbis_pcp"));
            x.connection->executeScript(QString::fromLatin1(kTable));
            native.executeNative(fillPostgres(x.rows));
            native.executeNative(QStringLiteral("ANALYZE orbis_pcp.lote_entrada"));
            x.connection->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA START WITH %1").arg(x.rows + 1));
        }
        return x;
    }();
    return b;
}

// Keys of inserted boxes: far above the built ones and those of earlier runs.
qint64 nextInsertKey()
{
    static std::atomic<qint64> counter{(qint64(1) << 40) + QDateTime::currentMSecsSinceEpoch() * 1000};
    return counter++;
}

void nextval(benchmark::State& state, Engine& (*backend)())
{
    etq::bench::medeProximoNumero(state, *backend().connection);
}

void insertBox(benchmark::State& state, Engine& (*backend)())
{
    etq::bench::medeInsercaoCaixa(state, *backend().connection, nextInsertKey);
}

void selectByBoxNumber(benchmark::State& state, Engine& (*backend)())
{
    Engine& b = backend();
    etq::bench::medeBuscaPorNumero(state, *b.connection, b.rows);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, Engine& (*)()> backends[] = {{"Sqlite", &sqlite}, {"Postgres", &postgres}};
    for (const auto& [name, backend] : backends) {
        const QByteArray n(name);
        benchmark::RegisterBenchmark((n + "/Nextval").constData(), nextval, backend)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/InsertBox").constData(), insertBox, backend)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/SelectByBoxNumber").constData(), selectByBoxNumber, backend)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
