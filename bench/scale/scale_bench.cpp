// Frames per second through each scale reading routine (items/s in the report), as
// the simulator streams them: a weighing of zero, moving and stable readings.
#include "ParametrosSimulador.h"
#include "QuadrosSimulador.h"

#include "devices/PacoteDados.h"
#include "devices/scale/Balanca.h"
#include "devices/scale/ContextoBalanca.h"
#include "devices/scale/LeituraBalanca.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <vector>

using namespace etq::devices;
using etq::scalesim::Protocolo;

namespace {

// One weighing cycle: empty scale, box put on (moving), settled, taken off.
std::vector<QByteArray> pesagem(Protocolo p)
{
    // Builds 13 frames in this order: 2 stable zeros, 4 moving readings, 6 stable readings at 8.5
    // and 1 moving reading at 4.2 as the box leaves.
    std::vector<QByteArray> q;
    for (double w : {0.0, 0.0})
        q.push_back(etq::scalesim::quadro(p, w, true));
    for (double w : {3.1, 7.9, 8.6, 8.45})
        q.push_back(etq::scalesim::quadro(p, w, false));
    // Six consecutive stable frames at the same weight give the reading a settled weight within
    // the cycle.
    for (int i = 0; i < 6; ++i)
        q.push_back(etq::scalesim::quadro(p, 8.5, true));
    q.push_back(etq::scalesim::quadro(p, 4.2, false));
    return q;
}

// Sets up a reading with active weighing, an open product, a 0.5 weight limit and minimum/maximum
// checks, configured for the given protocol's simulator parameters.
struct Estacao {
    explicit Estacao(Protocolo p, bool tcp = false)
    {
        ctx.vPesagemAtiva = true;
        ctx.vDescricaoProduto = QStringLiteral("COSTELA");
        ctx.vProdutoAberto = true;
        ctx.vLimitePeso = 0.5;
        ctx.vValidaPesoMinimoMaximo = true;
        leitura.parametroPeriferico = etq::scalesim::parametrosSimulador(p, tcp);
        leitura.NOME_MODELO_BALANCA = etq::scalesim::nomeModelo(p);
        // Runs after the parameters and model name are set, since it configures the scale object
        // from them.
        leitura.ConfiguraObjetoBalanca();
    }
    ContextoBalancaSimples ctx;
    // Holds a reference to ctx, which is declared first and therefore constructed before it.
    LeituraBalanca leitura{ctx};
};

void pacotesSeriais(benchmark::State& state, Protocolo p)
{
    Estacao e(p);
    std::vector<QString> quadros;
    // The Latin-1 conversion is done here, outside the timed loop.
    for (const QByteArray& q : pesagem(p))
        quadros.push_back(QString::fromLatin1(q));
    size_t i = 0;
    for (auto _ : state) {
        // Each iteration hands over one whole frame, cycling through the 13.
        e.leitura.ComDataPacketBalancaPacket(quadros[i]);
        if (++i == quadros.size())
            i = 0;
    }
    // One frame per iteration, so the items/s rate is frames per second.
    state.SetItemsProcessed(state.iterations());
}

void leiturasTcp(benchmark::State& state, Protocolo p)
{
    Estacao e(p, true);
    const std::vector<QByteArray> quadros = pesagem(p);
    size_t i = 0;
    for (auto _ : state) {
        // The TCP path takes the raw bytes, so no conversion happens per frame.
        e.leitura.ssClientBalancaRead(quadros[i]);
        if (++i == quadros.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole serial path: bytes cut into reads, the packet framer, then the routine.
void framerSerial(benchmark::State& state, Protocolo p)
{
    Estacao e(p);
    PacoteDados framer;
    // Packets are delimited by STX (0x02) and ETX (0x03), and the delimiters are kept in each
    // delivered packet.
    framer.setStringInicio(QStringLiteral("\x02"));
    framer.setStringFim(QStringLiteral("\x03"));
    framer.setIncluiStrings(true);
    e.leitura.anexaPacoteDados(&framer);
    QByteArray fluxo;
    for (const QByteArray& q : pesagem(p))
        fluxo += q;
    std::vector<QString> leituras;
    // Cutting the stream into 7-byte reads splits frames across reads, so the framer must join
    // pieces. The last read may be shorter.
    for (qsizetype k = 0; k < fluxo.size(); k += 7)
        leituras.push_back(QString::fromLatin1(fluxo.mid(k, 7)));
    // Counting frames per cycle times cycles keeps items/s comparable with the per-frame
    // benchmarks, though each iteration feeds a whole cycle.
    const auto quadrosPorCiclo = int64_t(pesagem(p).size());
    int64_t ciclos = 0;
    for (auto _ : state) {
        for (const QString& l : leituras)
            framer.recebe(l);
        ++ciclos;
    }
    state.SetItemsProcessed(ciclos * quadrosPorCiclo);
}

void BM_ProcessarString(benchmark::State& state)
{
    Estacao e(Protocolo::Generico);
    std::vector<QString> quadros;
    for (const QByteArray& q : pesagem(Protocolo::Generico))
        quadros.push_back(QString::fromLatin1(q));
    // Parses on the scale object directly, skipping the reading routine around it.
    TBalanca& b = e.leitura.objBalanca;
    size_t i = 0;
    for (auto _ : state) {
        b.processarString(quadros[i]);
        benchmark::DoNotOptimize(b.Peso());
        if (++i == quadros.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ArquivoPeso(benchmark::State& state)
{
    Estacao e(Protocolo::Toledo);
    const QString arquivo = QDir::tempPath() + QStringLiteral("/scale-bench-peso.txt");
    e.ctx.vArquivoBalanca = arquivo;
    e.ctx.vCodigoProduto = QStringLiteral("1");
    const QByteArray linha = etq::scalesim::linhaArquivoPeso(Protocolo::Toledo, 8.5);
    for (auto _ : state) {
        // Each iteration rewrites the weight file (WriteOnly truncates it) before the timer
        // routine reads it, so the file write is timed too.
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(linha);
        f.close();
        e.leitura.Timer2Timer();
    }
    state.SetItemsProcessed(state.iterations());
    // Removed only after the loop, so the file exists for every iteration.
    QFile::remove(arquivo);
}

} // namespace

BENCHMARK_CAPTURE(pacotesSeriais, generica, Protocolo::Generico);
BENCHMARK_CAPTURE(pacotesSeriais, toledo, Protocolo::Toledo);
BENCHMARK_CAPTURE(pacotesSeriais, lider, Protocolo::Lider);
BENCHMARK_CAPTURE(pacotesSeriais, libratek, Protocolo::Libratek);
BENCHMARK_CAPTURE(pacotesSeriais, digitron, Protocolo::Digitron);
BENCHMARK_CAPTURE(leiturasTcp, generica, Protocolo::Generico);
BENCHMARK_CAPTURE(leiturasTcp, toledo, Protocolo::Toledo);
BENCHMARK_CAPTURE(leiturasTcp, digitron, Protocolo::Digitron);
BENCHMARK_CAPTURE(framerSerial, generica, Protocolo::Generico);
BENCHMARK_CAPTURE(framerSerial, toledo, Protocolo::Toledo);
BENCHMARK(BM_ProcessarString);
BENCHMARK(BM_ArquivoPeso);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // the reading's timers need one
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
