#pragma once
// One station of the load run, a process of its own: logs in once, then records boxes one
// after the other through the label job, as the station starts it after each weighing
// (labels/job/TGeraEtiquetaTesteira): the station draws the box number, the job validates
// the box against its order, records it and prints its label through the item's layout
// to the station's printer port, a file of its own. The job's calls back to the station
// go to a station without a screen (RetornoSemTela): its messages are the failures.
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace etq::load {

struct StationOptions {
    QString location;
    QString user;
    QString password;
    int station = 0;     // 1..N; names the workstation ("CARGA-01") and its files
    int boxes = 0;
    QString directory;   // the run's directory: the station's printer port and printed labels
    // Called once the station has logged in and read its setup, before the first box; the
    // run starts its clock when every station got there.
    std::function<void()> ready;
};

// The files of station n in the run's directory.
QString printerPortFile(const QString& directory, int station);
QString printedLabelsFile(const QString& directory, int station);
QString terminalName(int station);

struct BoxOutcome {
    QString number;          // the box number the job used ("" when none could be drawn)
    bool recorded = false;   // the job recorded the box row
    bool printed = false;    // its label reached the printer port
    double weight = 0;       // the net weight the station weighed
};

struct StationResult {
    QVector<BoxOutcome> boxes;   // in order
    int failed = 0;              // boxes not both recorded and printed
    QStringList messages;        // what the job told the operator
    double seconds = 0;
};

StationResult runStation(const StationOptions& options);

} // namespace etq::load
