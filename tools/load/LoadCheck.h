#pragma once
// The check after a load run, from three sources that must agree: what each station says
// of its boxes, the labels that reached each station's printer, and the box rows in the
// database.
//   duplicates: a box number printed on more than one label, given to more than one box,
//               or held by more than one row;
//   lost:       a printed label or a recorded box whose number has no row;
//   incomplete: a row without the fields a box must carry (order, item, product, line,
//               weight, pieces, dates, terminal) or whose weight is not the one weighed,
//               a row of the run's boxes with no printed label, a label that does not
//               carry its box number.
#include "db/Connection.h"
#include "load/StationWorker.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace etq::load {

struct LoadFindings {
    int printed = 0;
    int duplicates = 0;
    int lost = 0;
    int incomplete = 0;
    QStringList examples;   // a few of the faults found, for the report
};

// `printedLabelFiles`: each station's printed-labels file (LabelCapture).
LoadFindings checkLoad(db::Connection& connection, const QVector<BoxOutcome>& boxes,
                       const QStringList& printedLabelFiles);

} // namespace etq::load
