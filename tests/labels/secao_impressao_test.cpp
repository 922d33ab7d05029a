// The print lock: one job at a time, in the order the jobs took their turn.
#include "labels/job/SecaoImpressao.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace etq::labels;

TEST(SecaoImpressao, TurnosNaOrdemEmQueForamTomadosEUmDeCadaVez)
{
    // All six turns are reserved on this thread, 0 to 5, before any thread starts. The order of
    // the reserva() calls is what the order assertion checks.
    SecaoImpressao secao;
    std::vector<SecaoImpressao::Vez> vezes;
    for (int i = 0; i < 6; ++i)
        vezes.push_back(secao.reserva());

    std::mutex m;
    std::vector<int> ordem;
    int dentro = 0;
    int maximo = 0;
    std::vector<std::thread> threads;
    // Started in reverse order: the turns, not the threads, decide.
    for (int i = 5; i >= 0; --i) {
        // Each Vez is moved into its own thread, which waits on it and then releases it.
        threads.emplace_back([&, i, vez = std::move(vezes[i])]() mutable {
            vez.aguarda();
            {
                std::lock_guard t(m);
                // dentro counts the threads between aguarda and libera. maximo stays 1 only if no
                // two turns ever overlap, and the 5 ms sleep widens the window in which an overlap
                // would show.
                maximo = std::max(maximo, ++dentro);
                ordem.push_back(i);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                std::lock_guard t(m);
                --dentro;
            }
            vez.libera();
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ordem, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(maximo, 1);
    EXPECT_FALSE(secao.ocupada());
}

TEST(SecaoImpressao, UmaVezAbandonadaNaoBloqueiaAsSeguintes)
{
    SecaoImpressao secao;
    auto primeira = secao.reserva();
    auto abandonada = secao.reserva();
    auto terceira = secao.reserva();
    abandonada.libera();   // a job that never started
    primeira.aguarda();
    EXPECT_TRUE(secao.ocupada());
    primeira.libera();
    // If the abandoned turn still held its place, this wait would never return and join would hang
    // the test.
    std::thread t([&] { terceira.aguarda(); terceira.libera(); });
    t.join();
    EXPECT_FALSE(secao.ocupada());
}
