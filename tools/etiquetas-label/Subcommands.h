#pragma once
// The subcommands of etiquetas-label, one file each. Each takes the arguments after its
// name and returns the program's exit code.
#include <QStringList>

namespace etq::labeltool {

// preview FILE [-o OUT.png] [--dpi N]: one PNG per label of a printer job.
int preview(const QStringList& args);

} // namespace etq::labeltool
