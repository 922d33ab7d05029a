/*
 * Holds the weight state a script drives. aplica() parses one command and changes either the load
 * or the state, and proximoPeso() turns the current state into the next reading. Commands ignore
 * case and extra spaces, and a blank command is accepted and does nothing.
 */
#include "RoteiroPeso.h"

#include <QStringList>

#include <cmath>

namespace etq::scalesim {

bool RoteiroPeso::aplica(const QString& comando, QString* erro)
{
    const QStringList partes = comando.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return true;
    const QString verbo = partes.first().toLower();
    if (verbo == QLatin1String("w") && partes.size() == 2) {
        bool ok = false;
        const double v = partes.at(1).toDouble(&ok);
        // Rejects text that is not a number, "nan" or "inf", and anything beyond ±99999.
        if (!ok || !std::isfinite(v) || v < -99999 || v > 99999) {
            if (erro)
                *erro = QStringLiteral("bad weight: ") + partes.at(1);
            return false;
        }
        // Only the load changes: after "zero", a "w" alone still reads 0 until "moving" or
        // "stable" is given.
        carga_ = v;
        return true;
    }
    if (partes.size() == 1 && verbo == QLatin1String("moving")) {
        estado_ = Estado::Oscilando;
        return true;
    }
    if (partes.size() == 1 && verbo == QLatin1String("stable")) {
        estado_ = Estado::Estavel;
        return true;
    }
    if (partes.size() == 1 && verbo == QLatin1String("zero")) {
        estado_ = Estado::Zero;
        return true;
    }
    if (erro)
        *erro = QStringLiteral("unknown command: ") + comando.trimmed();
    return false;
}

double RoteiroPeso::proximoPeso()
{
    switch (estado_) {
    case Estado::Zero:
        return 0;
    case Estado::Estavel:
        return carga_;
    case Estado::Oscilando: {
        // Six offsets used in turn, no two consecutive ones equal. With a load of 10 the readings
        // run 10.137, 9.919, 10.052 and so on; passo_ carries on across state changes.
        static const double desvios[] = {0.137, -0.081, 0.052, -0.164, 0.023, -0.046};
        const double v = carga_ + desvios[passo_ % 6];
        ++passo_;
        return v;
    }
    }
    return 0;
}

} // namespace etq::scalesim
