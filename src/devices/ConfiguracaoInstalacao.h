#pragma once
// The installation's settings file (session/ConfiguracaoInstalacao.h) as far as the
// devices need it: which device path stands behind a port name such as "COM3" or "LPT1".
// A workstation with a USB adapter, or a test with a pseudo-terminal, maps its own
// paths here; nothing about devices is fixed in code beyond the default serial map.
#include "session/ConfiguracaoInstalacao.h"

#include <QString>

namespace etq::devices {

// The settings file is the session's; device code may keep naming it from here.
using session::ArquivoConfiguracaoInstalacao;
using session::DefineArquivoConfiguracaoInstalacao;

// Device path behind a port name, from the [Portas] group of the settings
// (keys compared in upper case: "COM3=/dev/ttyUSB0"). Without an entry, "COM1" to
// "COM20" stand for /dev/ttyS0 to /dev/ttyS19; any other name has no device and the
// result is empty (so that a name read from the database never reaches an arbitrary path).
QString CaminhoDispositivoSerial(const QString& nomePorta);

// Device path configured for a printer port text, or empty when the installation maps
// none (the port text is then a file name). Only explicit entries count here.
QString CaminhoDispositivoImpressora(const QString& porta);

} // namespace etq::devices
