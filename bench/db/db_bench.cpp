// The statements a label job runs for one box, one at a time through short-lived
// queries, on a file database that already holds a million boxes:
//   NEXTVAL of the box number, INSERT of the box row, SELECT of a box by its number.
// Every benchmark reports p50 and p99 latency per statement (microseconds).
//
// The database is built once into $ETQ_BENCH_DB_DIR (default: <temp>/etq-db-bench-<rows>)
// and reused by later runs; $ETQ_BENCH_ROWS sets the size (default 1000000).
#include "db/Connection.h"
#include "db/Query.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace etq::db;

namespace {

qint64 rowsWanted()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("ETQ_BENCH_ROWS").toLongLong(&ok);
    return ok && n > 0 ? n : 1000000;
}

QString boxNumber(qint64 i)
{
    return QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
}

const char* const kInsert =
    "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
    "CODIGO_PRODUTO, ID_LINHA_PRODUCAO, PESO_BRUTO, PESO_LIQUIDO, TARA, QUANTIDADE, DATA_PRODUCAO, "
    "DATA_VALIDADE, DATA_ABATE, LOTE, ID_PALLET, USUARIO, TERMINAL, SITUACAO, ORIGEM, OBSERVACAO) "
    "VALUES (:ID, :NUMERO_CAIXA, :ID_TABELA_PCP, :ID_ITEM, :CODIGO_PRODUTO, :ID_LINHA, :PESO_BRUTO, "
    ":PESO_LIQUIDO, :TARA, :QUANTIDADE, SYSDATE, TRUNC(SYSDATE) + :VALIDADE, :DATA_ABATE, :LOTE, NULL, "
    "USER, :TERMINAL, 'A', :ORIGEM, NULL)";

void bindBox(Query& q, qint64 id)
{
    q.setInteger(QStringLiteral("ID"), id);
    q.setText(QStringLiteral("NUMERO_CAIXA"), boxNumber(id));
    q.setFloat(QStringLiteral("ID_TABELA_PCP"), 4711);
    q.setFloat(QStringLiteral("ID_ITEM"), 3);
    q.setText(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("10025"));
    q.setFloat(QStringLiteral("ID_LINHA"), 2);
    q.setFloat(QStringLiteral("PESO_BRUTO"), 20.125 + double(id % 100) / 1000);
    q.setFloat(QStringLiteral("PESO_LIQUIDO"), 19.5 + double(id % 100) / 1000);
    q.setFloat(QStringLiteral("TARA"), 0.625);
    q.setInteger(QStringLiteral("QUANTIDADE"), 1);
    q.setInteger(QStringLiteral("VALIDADE"), 90);
    q.setDateTime(QStringLiteral("DATA_ABATE"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    q.setText(QStringLiteral("LOTE"), QStringLiteral("L240305"));
    q.setText(QStringLiteral("TERMINAL"), QStringLiteral("BALANCA01"));
    q.setText(QStringLiteral("ORIGEM"), QStringLiteral("PR"));
}

struct Fixture {
    std::shared_ptr<Connection> connection;
    qint64 rows = 0;
};

Fixture& fixture()
{
    static Fixture f = [] {
        Fixture fx;
        fx.rows = rowsWanted();
        QString dir = qEnvironmentVariable("ETQ_BENCH_DB_DIR");
        if (dir.isEmpty())
            dir = QDir::temp().filePath(QStringLiteral("etq-db-bench-%1").arg(fx.rows));
        const bool fresh = !QDir(dir).exists(QStringLiteral("ORBIS_PCP.db"));
        fx.connection = fresh ? Connection::createEmbedded(dir) : Connection::openEmbedded(dir);
        Connection& c = *fx.connection;
        if (fresh) {
            std::fprintf(stderr, "building %lld boxes in %s ...\n", static_cast<long long>(fx.rows),
                         qPrintable(dir));
            c.executeScript(QStringLiteral(
                "CREATE TABLE ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA NUMBER(12) PRIMARY KEY, "
                "NUMERO_CAIXA VARCHAR2(20) NOT NULL, ID_TABELA_PCP NUMBER(12), ID_ITEM_TABELA_PCP NUMBER(12), "
                "CODIGO_PRODUTO VARCHAR2(20), ID_LINHA_PRODUCAO NUMBER(6), PESO_BRUTO NUMBER(12,3), "
                "PESO_LIQUIDO NUMBER(12,3), TARA NUMBER(12,3), QUANTIDADE NUMBER(6), DATA_PRODUCAO DATE, "
                "DATA_VALIDADE DATE, DATA_ABATE DATE, LOTE VARCHAR2(20), ID_PALLET NUMBER(12), "
                "USUARIO VARCHAR2(30), TERMINAL VARCHAR2(30), SITUACAO VARCHAR2(1), ORIGEM VARCHAR2(2), "
                "OBSERVACAO VARCHAR2(200));\n"
                "CREATE UNIQUE INDEX ORBIS_PCP.UX_LOTE_ENTRADA_CAIXA ON ORBIS_PCP.LOTE_ENTRADA (NUMERO_CAIXA);\n"));
            c.startTransaction();
            Query ins(c);
            ins.setSql(QString::fromLatin1(kInsert));
            for (qint64 i = 1; i <= fx.rows; ++i) {
                bindBox(ins, i);
                ins.execSQL();
            }
            c.commit();
            c.execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA START WITH %1").arg(fx.rows + 1));
        }
        return fx;
    }();
    return f;
}

// Records one latency per iteration and reports p50 and p99.
class Latencies {
public:
    template <typename F>
    void time(F&& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        samples_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }

    void report(benchmark::State& state)
    {
        if (samples_.empty())
            return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [&](double p) { return samples_[std::min(samples_.size() - 1, size_t(p * double(samples_.size())))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
    }

private:
    std::vector<double> samples_;
};

void BM_Nextval(benchmark::State& state)
{
    Connection& c = *fixture().connection;
    Latencies lat;
    for (auto _ : state) {
        lat.time([&] {
            Query q(c);
            q.setSql(QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL SEQUENCIAL FROM DUAL"));
            q.open();
            benchmark::DoNotOptimize(q.fieldByName(QStringLiteral("SEQUENCIAL")).asInteger());
        });
    }
    lat.report(state);
}

void BM_InsertBox(benchmark::State& state)
{
    Connection& c = *fixture().connection;
    Latencies lat;
    static qint64 next = 0;
    if (next == 0)
        next = qint64(1) << 40; // far above the sequence: never collides with other runs' keys
    const qint64 runBase = next + QDateTime::currentMSecsSinceEpoch() * 1000;
    qint64 i = 0;
    for (auto _ : state) {
        const qint64 id = runBase + i++;
        lat.time([&] {
            Query q(c);
            q.setSql(QString::fromLatin1(kInsert));
            bindBox(q, id);
            q.execSQL();
        });
    }
    lat.report(state);
}

void BM_SelectByBoxNumber(benchmark::State& state)
{
    Fixture& fx = fixture();
    Connection& c = *fx.connection;
    Latencies lat;
    QRandomGenerator rng(42);
    for (auto _ : state) {
        const qint64 id = 1 + qint64(rng.bounded(quint64(fx.rows)));
        lat.time([&] {
            Query q(c);
            q.setSql(QStringLiteral("SELECT L.ID_LOTE_ENTRADA, L.PESO_LIQUIDO, L.DATA_PRODUCAO, L.SITUACAO "
                                    "FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
            q.setText(QStringLiteral("NUMERO_CAIXA"), boxNumber(id));
            q.open();
            if (q.isEmpty())
                state.SkipWithError("box not found");
        });
    }
    lat.report(state);
}

} // namespace

BENCHMARK(BM_Nextval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectByBoxNumber)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
