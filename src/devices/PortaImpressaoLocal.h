#pragma once
// The graphics sender's own printer port, kept in ".\PORT.INI" of the process's
// current directory as the single line "[PORTA] " + port (no line end). The port
// dialog TF_PortaImpressao shows and stores it through these routines.
#include <QString>

namespace etq::devices {

// ".\PORT.INI" as a path in the current directory.
QString ArquivoPortaImpressaoLocal();

// The stored port: the file's first line from its eighth character on, trimmed;
// empty when the file does not exist.
QString LePortaImpressaoLocal();

// Replaces the file with "[PORTA] " + port. False when it cannot be written.
bool GravaPortaImpressaoLocal(const QString& porta);

// The dialog's "OK": with no port chosen, shows the error box "A porta de impressão
// não foi selecionada!" and returns false (the dialog stays); otherwise stores the port
// and returns true (the dialog closes).
bool ConfirmaPortaImpressao(const QString& porta);

} // namespace etq::devices
