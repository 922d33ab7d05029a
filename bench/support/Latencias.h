#pragma once
// Benchmarks that care about the slow cases (the operator waits for each one) time every
// iteration themselves and report the median and the 99th percentile as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace etq::bench {

class Latencias {
public:
    enum class Unidade { Microssegundos, Milissegundos };
    explicit Latencias(Unidade unidade = Unidade::Microssegundos) : unidade_(unidade) {}

    template <typename F>
    void mede(F&& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        anota(std::chrono::steady_clock::now() - t0);
    }
    void anota(std::chrono::steady_clock::duration d);

    // Counters "p50_us"/"p99_us" (or "_ms"), by the nearest rank.
    void relata(benchmark::State& state);

private:
    Unidade unidade_;
    std::vector<double> amostras_;
};

} // namespace etq::bench
