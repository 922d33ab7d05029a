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

namespace {

void BM_BoxLabelPreview(benchmark::State& state)
{
    etq::labels::preview::PreviewOptions options;
    options.dpi = int(state.range(0));
    const QByteArray job = etq::test::boxLabelZpl(QStringLiteral("000123456789"));
    etq::labels::preview::renderZpl(job, options);   // fonts and glyph caches warm, as in a running station
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = etq::labels::preview::renderZpl(job, options);
        benchmark::DoNotOptimize(result);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (result.labels.size() != 1 || !result.problems.isEmpty())
            state.SkipWithError("the box label did not render cleanly");
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size() - 1) + 0.5))]; };
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = ms.back();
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
