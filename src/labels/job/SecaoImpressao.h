#pragma once
// The process-wide print lock: one label job at a time owns the printer port and the box
// numbers, so the labels of two jobs never interleave on the printer.
//
// Jobs take their turn when they are created (on the station's thread) and wait for it on
// their own thread, so jobs print in the order the operator started them: the box weighed
// first gets its label first. A turn that is never waited for (a job that could not start)
// is given back when its Vez is destroyed, so it never blocks the jobs behind it.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

namespace etq::labels {

class SecaoImpressao {
public:
    // The one lock of the process.
    static SecaoImpressao& instancia();

    // A place in the queue; movable, released (or given up) when destroyed.
    class Vez {
    public:
        Vez() = default;
        Vez(Vez&& outra) noexcept;
        Vez& operator=(Vez&& outra) noexcept;
        Vez(const Vez&) = delete;
        Vez& operator=(const Vez&) = delete;
        ~Vez();

        // Waits until every earlier turn has been released; the lock is then held.
        void aguarda();
        // Releases the lock (or gives the turn up when it was never taken).
        void libera();
        bool valida() const { return secao_ != nullptr; }

    private:
        friend class SecaoImpressao;
        Vez(SecaoImpressao* secao, std::uint64_t numero) : secao_(secao), numero_(numero) {}
        SecaoImpressao* secao_ = nullptr;
        std::uint64_t numero_ = 0;
    };

    // Takes the next place in the queue (does not wait).
    Vez reserva();

    // Whether a job holds the lock now (tests and diagnostics).
    bool ocupada() const;

    SecaoImpressao() = default;
    SecaoImpressao(const SecaoImpressao&) = delete;
    SecaoImpressao& operator=(const SecaoImpressao&) = delete;

private:
    void espera(std::uint64_t numero);
    void encerra(std::uint64_t numero);
    void avanca();   // skips turns given up before they came; lock held

    mutable std::mutex mutex_;
    std::condition_variable vez_;
    std::uint64_t proximo_ = 0;     // the next number to hand out
    std::uint64_t atendendo_ = 0;   // the number whose turn it is
    bool emUso_ = false;            // the turn `atendendo_` holds the lock
    std::set<std::uint64_t> desistencias_;
};

} // namespace etq::labels
