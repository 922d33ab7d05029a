/*
 * Collects one duration per timed iteration in the chosen unit and turns the samples into
 * percentile counters at the end.
 */
#include "support/Latencias.h"

#include <algorithm>

namespace etq::bench {

void Latencias::anota(std::chrono::steady_clock::duration d)
{
    amostras_.push_back(unidade_ == Unidade::Milissegundos ? std::chrono::duration<double, std::milli>(d).count()
                                                           : std::chrono::duration<double, std::micro>(d).count());
}

void Latencias::relata(benchmark::State& state)
{
    if (amostras_.empty())
        return;
    std::sort(amostras_.begin(), amostras_.end());
    // Nearest rank is index p*size, capped at the last: 200 samples give index 100 for p50 and 198
    // for p99.
    auto em = [&](double p) { return amostras_[std::min(amostras_.size() - 1, size_t(p * double(amostras_.size())))]; };
    const std::string sufixo = unidade_ == Unidade::Milissegundos ? "_ms" : "_us";
    state.counters["p50" + sufixo] = em(0.50);
    state.counters["p99" + sufixo] = em(0.99);
}

} // namespace etq::bench
