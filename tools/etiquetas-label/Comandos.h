#pragma once
// The subcommands of etiquetas-label. Each takes the arguments after its name and
// returns the program's exit status (0 done, 1 failed, 2 wrong arguments).
#include <QStringList>

namespace etq::tools {

// Renders a layout for a recorded box: what the printer port would receive.
int comandoRender(const QStringList& args);

} // namespace etq::tools
