/*
 * Builds the box values and times the three statements. Each measuring function opens a fresh
 * Query per iteration inside Latencias::mede, so the timing covers preparing, binding and running
 * the statement. Percentiles are reported once the benchmark loop ends.
 */
#include "support/CaixaDoJob.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "support/Latencias.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace etq::bench {

QString numeroCaixa(qint64 id)
{
    // Width 10, base 10, padded with '0': id 42 gives "0000000042".
    return QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0'));
}

const char* const kInsereCaixa =
    "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
    "CODIGO_PRODUTO, ID_LINHA_PRODUCAO, PESO_BRUTO, PESO_LIQUIDO, TARA, QUANTIDADE, DATA_PRODUCAO, "
    "DATA_VALIDADE, DATA_ABATE, LOTE, ID_PALLET, USUARIO, TERMINAL, SITUACAO, ORIGEM, OBSERVACAO) "
    "VALUES (:ID, :NUMERO_CAIXA, :ID_TABELA_PCP, :ID_ITEM, :CODIGO_PRODUTO, :ID_LINHA, :PESO_BRUTO, "
    ":PESO_LIQUIDO, :TARA, :QUANTIDADE, SYSDATE, TRUNC(SYSDATE) + :VALIDADE, :DATA_ABATE, :LOTE, NULL, "
    "USER, :TERMINAL, 'A', :ORIGEM, NULL)";

void vinculaCaixa(db::Query& q, qint64 id)
{
    q.setInteger(QStringLiteral("ID"), id);
    q.setText(QStringLiteral("NUMERO_CAIXA"), numeroCaixa(id));
    q.setFloat(QStringLiteral("ID_TABELA_PCP"), 4711);
    q.setFloat(QStringLiteral("ID_ITEM"), 3);
    q.setText(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("10025"));
    q.setFloat(QStringLiteral("ID_LINHA"), 2);
    // Weights vary with the last two digits of id: id 1234 gives 20.125 + 0.034 = 20.159 gross and
    // 19.534 net.
    q.setFloat(QStringLiteral("PESO_BRUTO"), 20.125 + double(id % 100) / 1000);
    q.setFloat(QStringLiteral("PESO_LIQUIDO"), 19.5 + double(id % 100) / 1000);
    q.setFloat(QStringLiteral("TARA"), 0.625);
    q.setInteger(QStringLiteral("QUANTIDADE"), 1);
    q.setInteger(QStringLiteral("VALIDADE"), 90);
    // Slaughter date, lot, terminal and origin are fixed, so boxes differ only in key, number and
    // weights.
    q.setDateTime(QStringLiteral("DATA_ABATE"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    q.setText(QStringLiteral("LOTE"), QStringLiteral("L240305"));
    q.setText(QStringLiteral("TERMINAL"), QStringLiteral("BALANCA01"));
    q.setText(QStringLiteral("ORIGEM"), QStringLiteral("PR"));
}

void medeProximoNumero(benchmark::State& state, db::Connection& c)
{
    Latencias lat;
    for (auto _ : state) {
        lat.mede([&] {
            db::Query q(c);
            q.setSql(QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL SEQUENCIAL FROM DUAL"));
            q.open();
            // DoNotOptimize keeps the fetched value from being discarded, so reading the field
            // stays part of the timed work.
            benchmark::DoNotOptimize(q.fieldByName(QStringLiteral("SEQUENCIAL")).asInteger());
        });
    }
    lat.relata(state);
}

void medeInsercaoCaixa(benchmark::State& state, db::Connection& c, qint64 (*proximaChave)())
{
    Latencias lat;
    for (auto _ : state) {
        // The key is drawn before mede, so the generator's own cost stays out of the latency.
        const qint64 id = proximaChave();
        lat.mede([&] {
            db::Query q(c);
            q.setSql(QString::fromLatin1(kInsereCaixa));
            vinculaCaixa(q, id);
            q.execSQL();
        });
    }
    lat.relata(state);
}

void medeBuscaPorNumero(benchmark::State& state, db::Connection& c, qint64 caixas)
{
    Latencias lat;
    // Fixed seed 42, so every run looks up the same sequence of ids.
    QRandomGenerator rng(42);
    for (auto _ : state) {
        // bounded yields 0..caixas-1, shifted to 1..caixas; with caixas 1000000 the ids range from
        // 1 to 1000000.
        const qint64 id = 1 + qint64(rng.bounded(quint64(caixas)));
        lat.mede([&] {
            db::Query q(c);
            q.setSql(QStringLiteral("SELECT L.ID_LOTE_ENTRADA, L.PESO_LIQUIDO, L.DATA_PRODUCAO, L.SITUACAO "
                                    "FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
            q.setText(QStringLiteral("NUMERO_CAIXA"), numeroCaixa(id));
            q.open();
            // A missing box marks the benchmark as failed, so the database must hold boxes
            // 1..caixas.
            if (q.isEmpty())
                state.SkipWithError("box not found");
        });
    }
    lat.relata(state);
}

} // namespace etq::bench
