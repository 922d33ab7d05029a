// Product entry as the operator feels it: from leaving the product field to the order
// located and the product details loaded (the candidate orders, key set 9, the order list,
// the EAN and block checks, the second location after the checks, the details, the
// destination and order-state lookups), on a host database that has run for a year:
// 100 000 production orders (the last two days' still open, each with its start in the
// hours history), 300 000 order items over 400 products on four lines, 1 000 000 boxes.
// The host's production control is on, so every candidate order asks the host routines
// for its state.
//
// Reports p50 and p99 per product entry (microseconds). The database is built once into
// $ETQ_BENCH_PRODUTO_DIR (default <temp>/etq-produto-bench-v2) and reused by later runs;
// the name changes whenever the schema's indexes do, so that no run measures an old one.
#include "db/Connection.h"
#include "db/Database.h"
#include "db/OracleDate.h"
#include "db/Query.h"
#include "db/SqliteBackend.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/Schema.h"
#include "station/produto/LocalizacaoOrdem.h"
#include "station/produto/VerificacoesProduto.h"
#include "support/CaixasEmMassa.h"
#include "support/Latencias.h"

#include <QDateTime>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

using namespace etq;

namespace {

constexpr int kOrders = 100000;
constexpr int kItemsPerOrder = 3;
constexpr int kBoxes = 1000000;
constexpr int kLines = 4;
constexpr int kProductsPerLine = 100;
constexpr int kOrdersPerDay = 300;
constexpr int kOpenDays = 2;

// SQLite's own SQL for the bulk rows: one statement per table, all in one transaction.
void build(db::Connection& c)
{
    auto& sqlite = static_cast<db::SqliteBackend&>(c.backend());
    const double today = db::toDayNumber(QDateTime(QDate::currentDate(), QTime(0, 0)));
    const double now = db::toDayNumber(QDateTime::currentDateTime().addSecs(-3600));
    const int firstOpen = kOrders - kOpenDays * kOrdersPerDay + 1;
    auto run = [&](const QString& sql) {
        std::lock_guard<std::recursive_mutex> lock(c.lock());
        sqlite.executeNative(sql);
    };
    run(QStringLiteral("BEGIN"));
    run(QStringLiteral(
        "INSERT INTO ORBIS_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorifico');"
        "INSERT INTO ORBIS_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA, UTILIZA_CONTROLE_PRODUCAO) VALUES (1, 1, 1);"
        "INSERT INTO ORBIS_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, MERCADO_INTERNO, TIPO_DESTINO, "
        "  UTILIZA_CONTROLE_PECA, DATA_PRODUCAO_DATA_ABATE, LOTE_ABATE_TESTEIRA, EXIGE_ETIQUETA_INTERNA) "
        "  VALUES (1, 'Mercado interno', 1, 'D', 0, 0, 0, 0);"));
    const char* tipos = "DEMT";
    for (int l = 1; l <= kLines; ++l) {
        const QString tipo = QString(QLatin1Char(tipos[l - 1]));
        const QString origem = tipo == QLatin1String("D") ? QStringLiteral("P") : tipo;
        run(QStringLiteral("INSERT INTO ORBIS_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, "
                           "TIPO_PROCESSO, PERMITE_SELECIONAR_OP, INFORMAR_QTDE_PECAS) VALUES (%1, 1, 'Linha %1', 1, '%2', 1, 1);"
                           "INSERT INTO ORBIS_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (%1, 'Linha %1', '%3');")
                .arg(l).arg(tipo, origem));
    }
    run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO ORBIS_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) SELECT i, 'MATERIAL ' || i FROM n;")
            .arg(kLines * kProductsPerLine));
    run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO ORBIS_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL, "
        "  SEQUENCIAL_LINHA, ID_EMBALAGEM, PESO_BRUTO, PESO_LIQUIDO, QUANTIDADE_EMBALAGEM, DIAS_VALIDADE, "
        "  CALCULA_VALIDADE_SOBRE, PERMITE_PESO_PADRAO, EXIGE_ETIQUETA_INTERNA, UTILIZA_PRE_PESAGEM) "
        "SELECT i, 10000 + i, 'PRODUTO ' || i, i, 1 + (i - 1) / %2, 1, 20, 19.5, 4, 60, 'E', 0, 0, 0 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO ORBIS_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
        "SELECT i, i, '789' || substr('0000000000' || i, -10), 1, '13' FROM n;")
            .arg(kLines * kProductsPerLine)
            .arg(kProductsPerLine));
    // Orders: kOrdersPerDay a day going back a year, the newest kOpenDays days still open.
    run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO ORBIS_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, OPERACAO, "
        "  ORIGEM, SITUACAO, PRIORIDADE, DATA_PROGRAMACAO, LOTE_ABATE_ETIQUETA, PRODUCAO) "
        "SELECT i, 'Ordem ' || i, 1, 1 + i % %2, 'P', "
        "  CASE 1 + i % %2 WHEN 1 THEN 'P' WHEN 2 THEN 'E' WHEN 3 THEN 'M' ELSE 'T' END, "
        "  CASE WHEN i >= %3 THEN 'A' ELSE 'E' END, 1 + i % 7, %4 - (%1 - i) / %5, 0, 1 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, "
        "  DATA_INICIO, DATA_FIM, USUARIO) "
        "SELECT i, i, CASE WHEN i >= %3 THEN 'A' ELSE 'E' END, %4 - (%1 - i) / %5, "
        "  CASE WHEN i >= %3 THEN NULL ELSE %4 - (%1 - i) / %5 + 0.5 END, 'OPERADOR' FROM n;")
            .arg(kOrders)
            .arg(kLines)
            .arg(firstOpen)
            .arg(today, 0, 'f', 0)
            .arg(kOrdersPerDay));
    Q_UNUSED(now);
    // Items: three products of the order's line each; open on open orders, concluded on others.
    run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
        "INSERT INTO ORBIS_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO, "
        "  PRIORIDADE_PRODUCAO, QUANTIDADE_PRODUZIR, TOLERANCIA, TIPO_UNIDADE_MEDIDA, QTD_MINIMA_PECAS, "
        "  QTD_MAXIMA_PECAS, LIMITE_MINIMO_PESO, LIMITE_MAXIMO_PESO, PERCENTUAL_VARIACAO_EMBALAGEM, DIAS_VALIDADE) "
        "SELECT i + 1, 1 + i / %2, "
        "  ((1 + i / %2) % %3) * %4 + 1 + ((1 + i / %2) * 7 + (i % %2) * 13) % %4, "
        "  CASE WHEN 1 + i / %2 >= %5 THEN 'A' ELSE 'C' END, 1 + i % %2, 1000, 5, 'P', 1, 8, 0, 0, 30, 60 FROM n;")
            .arg(kOrders * kItemsPerOrder)
            .arg(kItemsPerOrder)
            .arg(kLines)
            .arg(kProductsPerLine)
            .arg(firstOpen));
    // Boxes spread over every item.
    bench::preencheCaixas(
        c, kBoxes,
        {{"ID_LOTE_ENTRADA", "n.i"}, {"NUMERO_CAIXA", "substr('000000000' || n.i, -10)"},
         {"ID_TABELA_PCP", "it.ID_TABELA_PCP"}, {"ID_ITEM_TABELA_PCP", "it.ID_ITEM_TABELA_PCP"},
         {"SEQUENCIAL_PRODUTO", "it.SEQUENCIAL_PRODUTO"}, {"ID_LINHA_PRODUCAO", "1"}, {"PESO", "20.125"},
         {"QUANTIDADE", "4"}, {"TARA_TOTAL", "0.6"}, {"PRODUCAO", "1"},
         {"DATA_PRODUCAO", QString::number(today, 'f', 0)}, {"CANCELADO", "0"}, {"ESTORNO", "0"},
         {"NOME_TERMINAL", "'BALANCA01'"}},
        QStringLiteral("JOIN ORBIS_PCP.ITEM_TABELA_PCP it ON it.ID_ITEM_TABELA_PCP = 1 + (n.i * 7919) % %1")
            .arg(kOrders * kItemsPerOrder));
    run(QStringLiteral("COMMIT"));
    run(QStringLiteral("ANALYZE"));
}

struct Fixture {
    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
    std::vector<QString> products;   // products of line 1 with open items
};

Fixture& fixture()
{
    static Fixture f = [] {
        Fixture fx;
        QString dir = qEnvironmentVariable("ETQ_BENCH_PRODUTO_DIR");
        if (dir.isEmpty())
            dir = QDir::temp().filePath(QStringLiteral("etq-produto-bench-v2"));
        const bool fresh = !QDir(dir).exists(QStringLiteral("ORBIS_PCP.db"));
        // Only creating makes a database; opening needs one that exists.
        fx.connection = fresh ? db::Connection::createEmbedded(dir) : db::Connection::openEmbedded(dir);
        if (fresh) {
            std::fprintf(stderr, "building %d orders and %d boxes in %s ...\n", kOrders, kBoxes, qPrintable(dir));
            host::createSchema(*fx.connection);
        }
        host::registerHostRoutines(*fx.connection);
        fx.connection->setUser(QStringLiteral("OPERADOR"));
        if (fresh)
            build(*fx.connection);
        fx.database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        fx.database->adopt(fx.connection.get());

        db::Query q(*fx.connection);
        q.setSql(QStringLiteral("SELECT DISTINCT P.CODIGO_PRODUTO FROM ORBIS_PCP.ITEM_TABELA_PCP I "
                                "JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP "
                                "JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                "WHERE T.SITUACAO = 'A' AND T.ID_LINHA_PRODUCAO = 1 AND I.SITUACAO = 'A' "
                                "ORDER BY 1"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            fx.products.push_back(q.field(0).asString());
        std::fprintf(stderr, "%zu products with open items on line 1\n", fx.products.size());
        return fx;
    }();
    return f;
}

station::ContextoProduto linha1()
{
    station::ContextoProduto c;
    c.empresa = 1;
    c.linha = 1;
    c.tipoProcesso = QStringLiteral("D");
    c.origemLogin = QStringLiteral("D");
    c.Origem = QStringLiteral("P");
    c.permiteSelecionarOp = 1;
    c.informarQtdePecas = 1;
    return c;
}

// One product entry's database work, as the product field's exit runs it for a product
// that differs from the last one.
void entradaProduto(station::LocalizacaoOrdem& l, station::DadosProduto& d, const QString& produto)
{
    const auto c = linha1();
    d.codigo_produto_new = produto;
    l.localiza(c, d, produto, produto, true);
    if (l.idOrdemAtual().isNull())
        throw std::runtime_error("no order located");
    benchmark::DoNotOptimize(station::produtoComEan(produto));
    benchmark::DoNotOptimize(station::produtoBloqueado(produto));
    l.localiza(c, d, produto, produto, true);
    if (!l.abreDetalhes(c, d, l.idOrdemAtual(), l.idItemAtual(), produto))
        throw std::runtime_error("no product details");
    benchmark::DoNotOptimize(station::situacaoOrdem(l.idOrdemAtual(), produto));
    benchmark::DoNotOptimize(station::destinoAbate(d.detalhes.ID_ORDEM_VENDA));
}

void BM_EntradaProduto(benchmark::State& state)
{
    Fixture& fx = fixture();
    if (fx.products.size() < 2) {
        state.SkipWithError("no open products");
        return;
    }
    station::LocalizacaoOrdem l;
    station::DadosProduto d;
    bench::Latencias lat;
    size_t i = 0;
    for (auto _ : state) {
        const QString produto = fx.products[i++ % fx.products.size()];
        try {
            lat.mede([&] { entradaProduto(l, d, produto); });
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    lat.relata(state);
}

// The same product entered again: the list is not rebuilt.
void BM_MesmoProdutoDeNovo(benchmark::State& state)
{
    Fixture& fx = fixture();
    station::LocalizacaoOrdem l;
    station::DadosProduto d;
    entradaProduto(l, d, fx.products.front());
    bench::Latencias lat;
    for (auto _ : state) {
        lat.mede([&] {
            const auto c = linha1();
            d.codigo_produto_new = fx.products.front();
            l.localiza(c, d, d.codigo_produto_new, d.codigo_produto_new, true);
        });
    }
    lat.relata(state);
}

// The same entry step by step: mean microseconds per step, to tell where time goes.
void BM_EntradaProdutoPorPasso(benchmark::State& state)
{
    Fixture& fx = fixture();
    station::LocalizacaoOrdem l;
    station::DadosProduto d;
    const auto c = linha1();
    const char* nomes[] = {"localiza1_us", "ean_us", "bloqueio_us", "localiza2_us", "detalhes_us",
                           "situacao_us", "destino_us"};
    std::vector<double> soma(std::size(nomes), 0);
    int n = 0;
    size_t i = 0;
    for (auto _ : state) {
        const QString produto = fx.products[i++ % fx.products.size()];
        auto t0 = std::chrono::steady_clock::now();
        auto marca = [&](int k) {
            const auto t1 = std::chrono::steady_clock::now();
            soma[size_t(k)] += std::chrono::duration<double, std::micro>(t1 - t0).count();
            t0 = t1;
        };
        d.codigo_produto_new = produto;
        l.localiza(c, d, produto, produto, true);
        marca(0);
        station::produtoComEan(produto);
        marca(1);
        station::produtoBloqueado(produto);
        marca(2);
        l.localiza(c, d, produto, produto, true);
        marca(3);
        l.abreDetalhes(c, d, l.idOrdemAtual(), l.idItemAtual(), produto);
        marca(4);
        station::situacaoOrdem(l.idOrdemAtual(), produto);
        marca(5);
        station::destinoAbate(d.detalhes.ID_ORDEM_VENDA);
        marca(6);
        ++n;
    }
    for (size_t k = 0; k < soma.size(); ++k)
        state.counters[nomes[k]] = soma[k] / std::max(n, 1);
}

} // namespace

BENCHMARK(BM_EntradaProdutoPorPasso)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_EntradaProduto)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_MesmoProdutoDeNovo)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
