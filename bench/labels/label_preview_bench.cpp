// A preview must never slow a station down: a typical box label (ten text fields, a Code 128
// and an EAN-13, two boxes) drawn at 203 and 300 dpi, with the 50th and 99th percentile of
// the time per label reported next to the mean (goal: p99 at most 10 ms at 203 dpi).
#include "labels/BoxLabelSample.h"
#include "labels/preview/ZplPreview.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <time.h>

namespace {

// CPU time of this thread: the work of one preview, whatever else the machine is doing.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_BoxLabelPreview(benchmark::State& state)
{
    etq::labels::preview::PreviewOptions options;
    options.dpi = int(state.range(0));
    const QByteArray job = etq::test::boxLabelZpl(QStringLiteral("000123456789"));
    etq::labels::preview::renderZpl(job, options);   // fonts and glyph caches warm, as in a running station
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        auto result = etq::labels::preview::renderZpl(job, options);
        benchmark::DoNotOptimize(result);
        cpu.push_back(threadCpuMs() - cpuStart);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (result.labels.size() != 1 || !result.problems.isEmpty())
            state.SkipWithError("the box label did not render cleanly");
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    auto pct = [](const std::vector<double>& v, double p) { return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))]; };
    // Wall-clock percentiles are what a station waits; on a shared machine they also hold
    // the time the thread waited for a core, which the CPU percentiles leave out.
    state.counters["p50_ms"] = pct(ms, 0.50);
    state.counters["p99_ms"] = pct(ms, 0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["cpu_p50_ms"] = pct(cpu, 0.50);
    state.counters["cpu_p99_ms"] = pct(cpu, 0.99);
}
BENCHMARK(BM_BoxLabelPreview)->Arg(203)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
