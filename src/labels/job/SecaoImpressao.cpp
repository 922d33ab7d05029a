/*
 * Implements a ticket queue. reserva hands out increasing numbers, and espera blocks until its
 * number is being served and no one holds the lock. encerra moves on to the next number, skipping
 * numbers whose Vez was given up before its turn. Vez is the move-only ticket that reaches encerra
 * once, from libera or its destructor.
 */
#include "labels/job/SecaoImpressao.h"

#include <utility>

namespace etq::labels {

SecaoImpressao& SecaoImpressao::instancia()
{
    static SecaoImpressao secao;
    return secao;
}

SecaoImpressao::Vez SecaoImpressao::reserva()
{
    std::lock_guard trava(mutex_);
    return Vez(this, proximo_++);
}

bool SecaoImpressao::ocupada() const
{
    std::lock_guard trava(mutex_);
    return emUso_;
}

void SecaoImpressao::espera(std::uint64_t numero)
{
    std::unique_lock trava(mutex_);
    // Both conditions are needed: the number must be the one served, and that turn must not
    // already be taken.
    vez_.wait(trava, [&] { return atendendo_ == numero && !emUso_; });
    emUso_ = true;
}

void SecaoImpressao::encerra(std::uint64_t numero)
{
    {
        std::lock_guard trava(mutex_);
        if (atendendo_ == numero) {
            emUso_ = false;
            ++atendendo_;
            avanca();
        } else {
            // Given up before its turn came: skipped when the queue reaches it.
            desistencias_.insert(numero);
        }
    }
    // Notified after the mutex is dropped; every waiter wakes and checks its own number against
    // atendendo_.
    vez_.notify_all();
}

void SecaoImpressao::avanca()
{
    // Example: when turn 3 ends while 4 and 5 were already given up, atendendo_ moves on to 6.
    for (auto it = desistencias_.find(atendendo_); it != desistencias_.end();
         it = desistencias_.find(atendendo_)) {
        desistencias_.erase(it);
        ++atendendo_;
    }
}

SecaoImpressao::Vez::Vez(Vez&& outra) noexcept
    : secao_(std::exchange(outra.secao_, nullptr)), numero_(outra.numero_)
{
}

SecaoImpressao::Vez& SecaoImpressao::Vez::operator=(Vez&& outra) noexcept
{
    if (this != &outra) {
        libera();
        secao_ = std::exchange(outra.secao_, nullptr);
        numero_ = outra.numero_;
    }
    return *this;
}

SecaoImpressao::Vez::~Vez() { libera(); }

void SecaoImpressao::Vez::aguarda()
{
    if (secao_)
        secao_->espera(numero_);
}

void SecaoImpressao::Vez::libera()
{
    if (secao_)
        std::exchange(secao_, nullptr)->encerra(numero_);
}

} // namespace etq::labels
