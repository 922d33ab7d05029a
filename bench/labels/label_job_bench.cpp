// One ordinary label job from start to end, as the station starts it after a weighing:
// a new box number, the validation of the box against its order, the box row recorded,
// a classic layout rendered for it and written to the printer port (a file). The
// database is a file database whose LOTE_ENTRADA already holds a million boxes.
// Reports p50 and p99 per job (milliseconds); the second benchmark starts two jobs at
// once, which queue at the print lock, and reports the time until both have ended.
//
// The database is built once into $ETQ_BENCH_DB_DIR (default: <temp>/etq-label-bench-<rows>)
// and reused; $ETQ_BENCH_ROWS sets the number of boxes (default 1000000).
#include "db/Connection.h"
#include "db/Database.h"
#include "devices/ConfiguracaoInstalacao.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/Schema.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "support/BancoDeBench.h"
#include "support/CaixasEmMassa.h"
#include "support/Latencias.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace etq;

namespace {

// Ids of the one company, line, product, lot parameter, order, item and layout that caixaComum()
// points every job at; each must match a row criaPlanta() inserts, and the order and item ids pick
// the first of the hundred orders.
constexpr qint64 kEmpresa = 1, kLinha = 1, kProduto = 1, kLote = 1, kOrdem = 1, kItem = 1, kLayout = 1;

// Builds the host schema, the smallest plant a job can validate and print against, the bulk of
// boxes and a restarted box sequence; fixture() calls it only when the bench database is new, so a
// reused database keeps what an earlier run built.
void criaPlanta(db::Connection& c, qint64 caixas)
{
    host::createSchema(c);
    using host::insertRow;
    insertRow(c, "ORBIS_FIS.EMPRESA", {{"CODIGO_EMPRESA", kEmpresa}, {"RAZAO_SOCIAL", "Empresa"}, {"SIF", "1234"}});
    insertRow(c, "ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA",
              {{"ID_PARAMETRO_NUMERO_ETIQUETA", 1}, {"CODIGO_EMPRESA", kEmpresa}, {"IMPRIME_EMPRESA", 0}});
    insertRow(c, "ORBIS_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", kLinha}, {"CODIGO_EMPRESA", kEmpresa},
                                              {"ATIVA", 1}, {"TIPO_PROCESSO", "D"}, {"CODIGO_FABRICA", "001"}});
    insertRow(c, "ORBIS_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", kProduto}, {"CODIGO_PRODUTO", 1001}});
    insertRow(c, "ORBIS_PCP.PARAMETRO_LOTE", {{"ID_PARAMETRO_LOTE", kLote}, {"CODIGO_EMPRESA", kEmpresa},
                                              {"NUMERO_LOTE", 101}, {"OPERACAO", "PR"}});
    // A hundred orders, each with one item of the same id; every item plans 1e9 units against none
    // produced, far more than the jobs of any run add.
    for (qint64 o = 1; o <= 100; ++o) {
        insertRow(c, "ORBIS_PCP.TABELA_PCP", {{"ID_TABELA_PCP", o}, {"CODIGO_EMPRESA", kEmpresa},
                                              {"ID_LINHA_PRODUCAO", kLinha}, {"SITUACAO", "A"}});
        insertRow(c, "ORBIS_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", o}, {"ID_TABELA_PCP", o},
                                                   {"SEQUENCIAL_PRODUTO", kProduto}, {"SITUACAO", "A"},
                                                   {"QUANTIDADE_PRODUZIR", 1e9}, {"QUANTIDADE_PRODUZIDA", 0}});
    }
    // A classic layout (NOVO_LAYOUT 0) whose SQL reads the box back by :NUMERO_CAIXA; its single
    // record holds the fields below.
    insertRow(c, "ORBIS_VEN.LAYOUT_EXP", {{"ID_LAYOUT_EXP", kLayout}, {"DESCRICAO", "Caixa"}, {"ATIVO", 1},
                                          {"NOVO_LAYOUT", 0},
                                          {"SQL", "SELECT L.NUMERO_CAIXA, L.PESO, L.DATA_VALIDADE FROM ORBIS_PCP.LOTE_ENTRADA L "
                                                  "WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"}});
    insertRow(c, "ORBIS_VEN.LAYOUT_EXP_REGISTRO", {{"ID_LAYOUT_EXP_REGISTRO", 1}, {"ID_LAYOUT_EXP", kLayout},
                                                   {"ORDEM", 1}, {"FIXO", 0}});
    // Each row is type, content, format and an unused fourth slot: "C" rows are fixed ZPL text
    // that together open with ^XA and close with ^XZ, and the "V" rows name the three columns the
    // layout's SQL returns, two of them with a format.
    const char* campos[][4] = {{"C", "^XA^FO50,50^FD", nullptr, nullptr}, {"V", "NUMERO_CAIXA", nullptr, nullptr},
                               {"C", "^FS^FO50,100^FD", nullptr, nullptr}, {"V", "PESO", "990D000", nullptr},
                               {"C", "^FS^FO50,150^FD", nullptr, nullptr}, {"V", "DATA_VALIDADE", "DD/MM/YYYY", nullptr},
                               {"C", "^FS^XZ", nullptr, nullptr}};
    // Counts from 1 and serves as both the field's id and its ORDER, so the seven fields are
    // written in the order of the array.
    int ordem = 0;
    for (const auto& campo : campos) {
        ++ordem;
        QVariantMap row{{"ID_LAYOUT_EXP_CAMPO", ordem}, {"ID_LAYOUT_EXP_REGISTRO", 1}, {"ORDEM", ordem},
                        {"TIPO", campo[0]}, {"CONTEUDO", campo[1]}, {"NOME", campo[1]}, {"ELIMINA_ESPACO_VAZIO", 0}};
        // FORMATO is set only where the array gives one; the other fields leave the column out of
        // the row.
        if (campo[2])
            row.insert("FORMATO", campo[2]);
        insertRow(c, "ORBIS_VEN.LAYOUT_EXP_CAMPO", row);
    }

    // The million boxes, spread over the hundred orders.
    bench::preencheCaixas(c, caixas,
                          {{"ID_LOTE_ENTRADA", "n.i"}, {"NUMERO_CAIXA", "'B' || printf('%09d', n.i)"},
                           {"SEQUENCIAL_PRODUTO", "1"}, {"PESO", "10 + (n.i % 1000) / 100.0"}, {"QUANTIDADE", "1"},
                           {"ID_TABELA_PCP", "1 + n.i % 100"}, {"ID_ITEM_TABELA_PCP", "1 + n.i % 100"},
                           {"ID_LINHA_PRODUCAO", "1"}, {"PRODUCAO", "1"}, {"REIMPRESSAO", "0"},
                           {"REPROCESSAMENTO", "0"}});
    // The sequence is dropped and made again so that new ids start just past the built boxes: with
    // 1000000 boxes the first job gets 1000001, clear of ids 1 to 1000000.
    c.execute(QStringLiteral("DROP SEQUENCE ORBIS_PCP.SQ_LOTE_ENTRADA"));
    c.execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_LOTE_ENTRADA START WITH %1").arg(caixas + 1));
}

// State the benchmarks share: the connection, the Database that adopts it, and a temporary
// directory that holds the settings file, the label directory and the printer file.
struct Fixture {
    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
    QTemporaryDir labels;
};

Fixture& fixture()
{
    // Allocated once and never deleted, so its members are not torn down at exit.
    static Fixture* f = [] {
        auto* fx = new Fixture;
        const qint64 rows = bench::caixasDesejadas();
        const bench::BancoDeBench banco = bench::abreBancoDeBench(QStringLiteral("etq-label-bench"), rows);
        fx->connection = banco.conexao;
        if (banco.novo) {
            criaPlanta(*fx->connection, rows);
        }
        // Runs on every start, for a reused database as well as a new one.
        host::registerHostRoutines(*fx->connection);
        fx->database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        fx->database->adopt(fx->connection.get());
        const QString ini = fx->labels.filePath(QStringLiteral("etiquetas.ini"));
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Etiquetas/Diretorio"), fx->labels.filePath(QStringLiteral("labels")));
        }
        devices::DefineArquivoConfiguracaoInstalacao(ini);
        return fx;
    }();
    return *f;
}

// One ordinary box with every step switched on: box row, validation against order 1, weight and
// tare checks and one label; both benchmarks send this same description on every iteration.
labels::TEtiqueta caixaComum()
{
    labels::TEtiqueta e;
    e.geraLoteEntrada = true;
    e.validaTesteira = true;
    e.imprimeTesteira = true;
    e.validaPeso = true;
    e.validaTara = true;
    e.qtdEtiquetas = 1;
    e.origemProcessoLinha = QStringLiteral("D");
    e.operacaoProcessoTela = QStringLiteral("PR");
    e.sequencialProduto = kProduto;
    e.codigoProduto = QStringLiteral("1001");
    e.qtdPC = 1;
    e.tara = 0.5;
    e.pesoLiquido = 19.875;
    // Dates start at midnight today; validity is 90 days later.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = hoje;
    e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(90);
    e.producao = 1;
    e.tipoMovimento = 1;
    e.especieMovimento = QStringLiteral("PRD");
    e.numeroLote = 101;
    e.idParametroLote = kLote;
    e.tipoEmbalagem = 1;
    e.idTabelaPcp = double(kOrdem);
    e.idItemTabelaPcp = double(kItem);
    e.idLinhaProducao = kLinha;
    e.idLayoutImpressao = kLayout;
    e.nomeTerminal = QStringLiteral("BALANCA01");
    // The printer port is a file in the temporary directory, which is new in each process, so a
    // file found after the loop was written by this run.
    e.portaImpressora = fixture().labels.filePath(QStringLiteral("impressora.txt"));
    return e;
}

// fixture() is called before the loop so the database build and setup stay outside the timing;
// every iteration times one job from creation to its end. Messages collect in the shared retorno,
// and both checks run after the loop, so a failure marks the whole benchmark and not one
// iteration.
void BM_JobDeUmaEtiqueta(benchmark::State& state)
{
    fixture();
    const labels::TEtiqueta e = caixaComum();
    auto retorno = std::make_shared<labels::RetornoSemTela>();
    bench::Latencias lat(bench::Latencias::Unidade::Milissegundos);
    for (auto _ : state) {
        lat.mede([&] {
            auto job = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, retorno);
            job->aguardaTermino();
        });
    }
    lat.relata(state);
    if (!QFile::exists(e.portaImpressora))
        state.SkipWithError("no label reached the printer");
    if (!retorno->mensagens().isEmpty())
        state.SkipWithError(qPrintable(retorno->mensagens().first()));
}
// Fixed iteration count and wall-clock time, since the benchmark thread mostly waits in
// aguardaTermino().
BENCHMARK(BM_JobDeUmaEtiqueta)->Unit(benchmark::kMillisecond)->Iterations(500)->UseRealTime();

// Both jobs are created before either is waited for, so they overlap; the time recorded is until
// the later of the two has ended.
void BM_DoisJobsDisputandoATrava(benchmark::State& state)
{
    fixture();
    const labels::TEtiqueta e = caixaComum();
    auto retorno = std::make_shared<labels::RetornoSemTela>();
    bench::Latencias lat(bench::Latencias::Unidade::Milissegundos);
    for (auto _ : state) {
        lat.mede([&] {
            auto a = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, retorno);
            auto b = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, retorno);
            a->aguardaTermino();
            b->aguardaTermino();
        });
    }
    lat.relata(state);
    if (!QFile::exists(e.portaImpressora))
        state.SkipWithError("no label reached the printer");
    if (!retorno->mensagens().isEmpty())
        state.SkipWithError(qPrintable(retorno->mensagens().first()));
}
// 250 iterations of two jobs, 500 jobs in all, the same number as the single-job benchmark.
BENCHMARK(BM_DoisJobsDisputandoATrava)->Unit(benchmark::kMillisecond)->Iterations(250)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
