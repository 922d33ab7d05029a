#pragma once
// One station of the load run: logs in, then records boxes one after the other as the
// host's box recording writes them (a box id and number from the server's sequence, the
// LOTE_ENTRADA row and its stock movement through the host routine, one transaction per
// box), and reports every box number it committed.
#include <QString>
#include <QStringList>

namespace etq::load {

struct StationOptions {
    QString location;
    QString user;
    QString password;
    int station = 0;   // 1..N; names the workstation ("CARGA-01")
    int boxes = 0;
};

struct StationResult {
    QStringList committed;   // box numbers, in order
    int failed = 0;          // boxes whose recording failed (rolled back)
    QString error;           // the first failure's text
    double seconds = 0;
};

StationResult runStation(const StationOptions& options);

} // namespace etq::load
