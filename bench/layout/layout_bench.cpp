// How long one label takes to render, against the line's pace (a box every few seconds;
// the label job renders while the operator weighs the next one): the demo plant's
// classic layout (two statements around its data SQL) and its ZPL template, on an
// in-memory host database, and the template filling on its own.
#include "db/Connection.h"
#include "db/Database.h"
#include "host/HostRoutines.h"
#include "host/Schema.h"
#include "host/demo/DemoLayouts.h"
#include "host/demo/DemoPlant.h"
#include "labels/layout/CaixaGravada.h"
#include "labels/layout/RenderizaEtiqueta.h"
#include "labels/layout/TemplateZPL.h"
#include "session/Terminal.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace etq;

// An in-memory host database with the demo plant and one recorded box, built in this order:
// schema, routines, plant, box; the Database then adopts the connection under the name
// "Data_Base", which EtiquetaDaCaixa() and the renders are given, and only after that is the box's
// label read back.
struct Planta {
    Planta()
    {
        connection = db::Connection::openEmbedded(QStringLiteral(":memory:"));
        host::createSchema(*connection);
        host::registerHostRoutines(*connection);
        host::DemoPlantOptions options;
        options.workstation = session::NomeTerminal();
        options.printerFile = QStringLiteral("/dev/null");
        host::createDemoPlant(*connection, options);
        // Box '000000001' takes its product, order, item and line from item 1 of the demo plant,
        // weighing 12.345 with validity 60 days after production.
        connection->execute(QStringLiteral(
            "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP,"
            " ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, PESO, TARA_TOTAL, QUANTIDADE, DATA_PRODUCAO, DATA_VALIDADE, PRODUCAO) "
            "SELECT 1, '000000001', I.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.ID_LINHA_PRODUCAO,"
            " 12.345, 0.53, 3, SYSDATE, SYSDATE + 60, 1"
            "  FROM ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"
            " WHERE I.ID_ITEM_TABELA_PCP = 1"));
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->adopt(connection.get());
        etiqueta = *labels::EtiquetaDaCaixa(QStringLiteral("Data_Base"), QStringLiteral("000000001"));
    }
    // Runs at static teardown, disconnecting the Database before its connection is released.
    ~Planta() { database->disconnect(); }

    std::shared_ptr<db::Connection> connection;
    std::unique_ptr<db::Database> database;
    labels::TEtiqueta etiqueta;
};

// Built on first use, so the plant's setup falls outside every timed loop.
Planta& planta()
{
    static Planta p;
    return p;
}

void BM_LayoutClassico(benchmark::State& state)
{
    Planta& p = planta();
    for (auto _ : state) {
        auto r = labels::RenderizaEtiqueta(p.etiqueta, QStringLiteral("Data_Base"), host::demoClassicLayoutId(1));
        benchmark::DoNotOptimize(r.envios);
    }
}
BENCHMARK(BM_LayoutClassico)->Unit(benchmark::kMillisecond);

void BM_LayoutZpl(benchmark::State& state)
{
    Planta& p = planta();
    for (auto _ : state) {
        auto r = labels::RenderizaEtiqueta(p.etiqueta, QStringLiteral("Data_Base"), host::demoZplLayoutId(1),
                                           QStringLiteral("1"));
        benchmark::DoNotOptimize(r.envios);
    }
}
BENCHMARK(BM_LayoutZpl)->Unit(benchmark::kMillisecond);

// Twenty template lines, one per column: line i is placed at y = i * 40 (i = 3 gives ^FO30,120)
// and holds a <<COLUMN_i>> placeholder; each value carries a ^ and accented letters.
void BM_PreencheTemplate(benchmark::State& state)
{
    QString modelo;
    std::vector<db::FieldDef> colunas;
    std::vector<QVariant> linha;
    for (int i = 0; i < 20; ++i) {
        const QString nome = QStringLiteral("COLUNA_%1").arg(i);
        modelo += QStringLiteral("^FO30,%1^A0N,30,30^FD%2: <<%2>>^FS\n").arg(i * 40).arg(nome);
        colunas.push_back({nome, db::FieldKind::Text});
        linha.push_back(QStringLiteral("valor ^%1 com acentuação").arg(i));
    }
    // Only the filling is timed; the template, columns and row are made once above.
    for (auto _ : state)
        benchmark::DoNotOptimize(labels::PreencheTemplateZPL(modelo, colunas, linha));
}
BENCHMARK(BM_PreencheTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
