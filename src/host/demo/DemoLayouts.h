#pragma once
// The demo plant's label layouts: per production line a classic layout (registers and
// fields around a data query) and a ZPL template layout. Both draw the same label.
#include "db/Connection.h"

namespace etq::host {

inline int demoClassicLayoutId(int line) { return line * 10 + 1; }
inline int demoZplLayoutId(int line) { return line * 10 + 2; }

// The label data query of one box: NUMERO_CAIXA is its only parameter.
QString demoLabelSql();

void createDemoLayouts(db::Connection& connection, int lineCount);

} // namespace etq::host
