#pragma once
// The subcommands of etiquetas-label, one file each. Each takes the arguments after its
// name and returns the program's exit code.
#include <QStringList>

namespace etq::labeltool {

// preview FILE [-o OUT.png] [--dpi N]: one PNG per label of a printer job.
int preview(const QStringList& args);

// render --db DIR ... (--box NUMBER | --item ID): what a layout prints for a box, byte for
// byte as the printer port would receive it.
int render(const QStringList& args);

} // namespace etq::labeltool
