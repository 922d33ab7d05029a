/*
 * Runs one station process and names its files. runStation writes the station's installation file,
 * opens one connection, registers the host routines and adopts it as the "Data_Base" database,
 * reads the setup, signals ready, then runs the label job once per box, collecting each outcome,
 * and disconnects at the end.
 */
#include "load/StationWorker.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "devices/ConfiguracaoInstalacao.h"
#include "host/HostRoutines.h"
#include "labels/RetornoEstacao.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "load/LabelCapture.h"
#include "load/StationRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

namespace etq::load {

QString printerPortFile(const QString& directory, int station)
{
    // Station numbers are zero-padded to at least two digits: station 3 uses station-03.prn,
    // station 123 uses station-123.prn.
    return QDir(directory).filePath(QStringLiteral("station-%1.prn").arg(station, 2, 10, QLatin1Char('0')));
}

QString printedLabelsFile(const QString& directory, int station)
{
    return QDir(directory).filePath(QStringLiteral("station-%1.labels").arg(station, 2, 10, QLatin1Char('0')));
}

QString terminalName(int station)
{
    return QStringLiteral("CARGA-%1").arg(station, 2, 10, QLatin1Char('0'));
}

StationResult runStation(const StationOptions& options)
{
    StationResult result;
    const QDir run(options.directory);
    const QString tag = QStringLiteral("station-%1").arg(options.station, 2, 10, QLatin1Char('0'));
    // The station's installation file: its label files go to a folder of its own.
    const QString ini = run.filePath(tag + QStringLiteral(".ini"));
    {
        // The block closes the QSettings so the value is written to the file before the
        // installation configuration is pointed at it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Etiquetas/Diretorio"), run.filePath(tag + QStringLiteral("-files")));
    }
    devices::DefineArquivoConfiguracaoInstalacao(ini);

    // One session for the whole run, as a station keeps its login.
    auto connection = db::Connection::open(options.location, options.user, options.password);
    host::registerHostRoutines(*connection);
    // The queries of readStationSetup and of the job run on this database, so it must adopt the
    // connection first.
    db::Database database(QStringLiteral("Data_Base"));
    database.adopt(connection.get());

    const StationSetup setup = readStationSetup();
    const QString port = printerPortFile(options.directory, options.station);
    auto printer = std::make_shared<LabelCapture>(printedLabelsFile(options.directory, options.station));
    auto station = std::make_shared<labels::RetornoSemTela>();
    const QString terminal = terminalName(options.station);

    // The callback comes after login and setup, so neither counts in the timed boxes.
    if (options.ready)
        options.ready();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < options.boxes; ++i) {
        BoxOutcome box;
        try {
            // The number is stored before the job so that a throw after drawing still reports it;
            // it is replaced by the number the job used.
            const labels::TEtiqueta record = recordForBox(setup, terminal, port, i);
            box.number = record.numeroCaixa;
            box.weight = record.pesoLiquido;
            const int printedBefore = printer->printed();
            auto job = labels::TGeraEtiquetaTesteira::CriarEtq(record, false, station, printer);
            job->aguardaTermino();
            const labels::TEtiqueta done = job->etiqueta();
            box.number = done.numeroCaixa;
            box.recorded = done.idLoteEntradaGerado.isValid() && !done.idLoteEntradaGerado.isNull();
            // A box counts as printed only if the capture counter grew during its own job.
            box.printed = printer->printed() > printedBefore;
        } catch (const std::exception& e) {
            result.messages << QString::fromUtf8(e.what());
        }
        if (!box.recorded || !box.printed)
            ++result.failed;
        result.boxes.append(box);
    }
    result.seconds = clock.elapsed() / 1000.0;
    result.messages << station->mensagens();
    database.disconnect();
    return result;
}

} // namespace etq::load
