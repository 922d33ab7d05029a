/*
 * Compares the server and workstation clocks against a fixed 3-hour tolerance. It also supplies
 * the workstation time, taken from a replaceable function or else the system clock.
 */
#include "module/RelogioServidor.h"

#include <mutex>

namespace etq::module {

namespace {
std::mutex g_mutex;
std::function<QDateTime()> g_relogio;
constexpr qint64 kToleranciaMs = 3LL * 60 * 60 * 1000;
} // namespace

bool RelogiosConferem(const QDateTime& servidor, const QDateTime& local)
{
    // Positive when the local clock is ahead: server 10:00:00 and local 13:00:01 give 10,801,000
    // ms, which is over the 10,800,000 limit.
    const qint64 diferenca = servidor.msecsTo(local);
    return diferenca <= kToleranciaMs && diferenca >= -kToleranciaMs;
}

void DefineRelogioLocal(std::function<QDateTime()> relogio)
{
    std::lock_guard lock(g_mutex);
    g_relogio = std::move(relogio);
}

QDateTime RelogioLocal()
{
    std::function<QDateTime()> relogio;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it, so a slow clock function never blocks
        // DefineRelogioLocal.
        relogio = g_relogio;
    }
    return relogio ? relogio() : QDateTime::currentDateTime();
}

} // namespace etq::module
