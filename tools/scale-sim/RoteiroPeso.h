#pragma once
// The weight the simulated scale shows, driven by script commands:
//   w 12.345   the weight of the load (kg); shown once the scale is moving or stable
//   moving     the reading swings around the load and is not stable
//   stable     the reading settles on the load
//   zero       the load is taken off: stable at 0
//   sleep 500  (handled by the runner) wait that many milliseconds
//   quit       (handled by the runner) stop the simulator
#include <QString>

namespace etq::scalesim {

class RoteiroPeso {
public:
    enum class Estado { Zero, Oscilando, Estavel };

    // Applies one weight command; false (and a reason) when it is not one.
    bool aplica(const QString& comando, QString* erro = nullptr);

    // The reading of the next frame: a moving scale never repeats a weight twice in a
    // row, so that no repetition rule takes it for stable.
    double proximoPeso();
    bool estavel() const { return estado_ != Estado::Oscilando; }
    Estado estado() const { return estado_; }
    double carga() const { return carga_; }

private:
    Estado estado_ = Estado::Zero;
    double carga_ = 0;
    unsigned passo_ = 0;
};

} // namespace etq::scalesim
