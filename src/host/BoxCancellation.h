#pragma once
// When a label job cannot print a box's label it deletes the box again, with the package
// variable V_CANCELANDO_IMPRESSAO set to 1 and the motive in V_MOTIVO_NAO_IMPRESSAO. The
// host keeps a record of every box deleted that way (LOTE_ENTRADA_NAO_IMPRESSO), as its
// delete trigger on LOTE_ENTRADA would.
#include "db/Connection.h"

#include <QVariant>

namespace etq::host {

inline constexpr const char* kCancelandoImpressao = "ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO";
inline constexpr const char* kMotivoNaoImpressao = "ORBIS_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO";

// Records the box with the motive when a cancellation is under way; does nothing otherwise.
// Runs before the box's row is deleted.
void recordCancelledBox(db::Connection& connection, const QVariant& idLoteEntrada);

// Makes every delete of a LOTE_ENTRADA row on this connection pass through
// recordCancelledBox first.
void installBoxCancellationLog(db::Connection& connection);

} // namespace etq::host
