#pragma once
// The workstation's devices as the station uses them: its name, the device parameters
// of the chosen scale, and whether it has serial devices at all.
#include "devices/ParametrizacaoPeriferico.h"

#include <QString>

namespace etq::station {

struct EstadoDispositivos {
    QString nomeTerminal;                              // NomeTerminal
    devices::TParametrizacaoPeriferico parametroPeriferico;   // of the chosen scale
    bool parametrizado = false;                        // the workstation has serial devices
    bool existemBalancas = false;                      // the scale list has rows
};

} // namespace etq::station
