// etiquetas-load: several stations recording boxes on one database at once, each station
// a process of its own, as on a plant's floor. Each station records its boxes through the
// label job and prints each label to a printer file of its own. Reports boxes per second
// and the machine's load average, then checks the stations' boxes, their printed labels
// and the database against each other (load/LoadCheck.h).
//
//   etiquetas-load --db LOCATION --user NAME --stations N --boxes M [--dir DIRECTORY]
//
// The printer files go to DIRECTORY (default: a temporary directory removed afterwards).
// The password comes from ETIQUETAS_LOAD_PASSWORD (never from the command line).
#include "db/Connection.h"
#include "db/DbError.h"
#include "host/HostRoutines.h"
#include "load/LoadCheck.h"
#include "load/StationWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int usage()
{
    print(stderr, QStringLiteral("usage: etiquetas-load --db LOCATION --user NAME --stations N --boxes M [--dir DIRECTORY]\n"
                                 "  the password is read from ETIQUETAS_LOAD_PASSWORD"));
    return 2;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2).replace(QLatin1Char(' '), QLatin1Char('/'));
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A station process: "READY" once logged in, then it waits for a line on standard input
// before the first box; then its boxes on standard output, one per line, and its time.
int runWorker(etq::load::StationOptions options)
{
    options.ready = [] {
        print(stdout, QStringLiteral("READY"));
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            throw std::runtime_error("the run ended before the first box");
    };
    try {
        const etq::load::StationResult r = etq::load::runStation(options);
        for (const auto& b : r.boxes)
            print(stdout, QStringLiteral("BOX %1 %2 %3 %4")
                              .arg(b.number.isEmpty() ? QStringLiteral("-") : b.number)
                              .arg(b.recorded ? 1 : 0)
                              .arg(b.printed ? 1 : 0)
                              .arg(b.weight, 0, 'f', 3));
        for (const QString& m : r.messages)
            print(stdout, QStringLiteral("MESSAGE ") + oneLine(m));
        print(stdout, QStringLiteral("SECONDS %1").arg(r.seconds, 0, 'f', 3));
        return 0;
    } catch (const std::exception& e) {
        print(stderr, QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString location, user, directory;
    int stations = 0, boxes = 0, worker = 0;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == QLatin1String("--db"))
            location = v;
        else if (a == QLatin1String("--user"))
            user = v;
        else if (a == QLatin1String("--stations"))
            stations = v.toInt();
        else if (a == QLatin1String("--boxes"))
            boxes = v.toInt();
        else if (a == QLatin1String("--dir"))
            directory = v;
        else if (a == QLatin1String("--worker"))
            worker = v.toInt();
        else
            return usage();
    }
    if (args.size() % 2 || location.isEmpty() || user.isEmpty() || boxes <= 0 || (worker <= 0 && stations <= 0))
        return usage();
    const QString password = qEnvironmentVariable("ETIQUETAS_LOAD_PASSWORD");

    if (worker > 0) {
        if (directory.isEmpty())
            return usage();
        return runWorker({location, user, password, worker, boxes, directory, {}});
    }

    std::unique_ptr<QTemporaryDir> temporary;
    if (directory.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("etiquetas-load-XXXXXX")));
        if (!temporary->isValid()) {
            print(stderr, QStringLiteral("cannot make a temporary directory: %1").arg(temporary->errorString()));
            return 1;
        }
        directory = temporary->path();
    } else if (!QDir().mkpath(directory)) {
        print(stderr, QStringLiteral("cannot make the directory %1").arg(directory));
        return 1;
    }

    // The stations log in and read their setup first; the clock starts once all are ready,
    // so that the logins (a password hash each on the file database) are timed apart.
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer clock;
    clock.start();
    for (int s = 1; s <= stations; ++s) {
        // A printer file from an earlier run in the same directory would count again.
        QFile::remove(etq::load::printedLabelsFile(directory, s));
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--db"), location, QStringLiteral("--user"), user, QStringLiteral("--boxes"),
                  QString::number(boxes), QStringLiteral("--worker"), QString::number(s), QStringLiteral("--dir"),
                  directory});
        running.push_back(std::move(p));
    }
    for (auto& p : running) {
        while (p->state() != QProcess::NotRunning && !p->canReadLine())
            p->waitForReadyRead(1000);
        if (p->canReadLine() && p->readLine().trimmed() != "READY")
            print(stderr, QStringLiteral("a station answered something else than READY"));
    }
    const double loginSeconds = clock.elapsed() / 1000.0;
    clock.restart();
    for (auto& p : running) {
        if (p->state() != QProcess::NotRunning)
            p->write("GO\n");
        p->closeWriteChannel();
    }
    QVector<etq::load::BoxOutcome> outcomes;
    QStringList messages;
    QStringList printedFiles;
    int failed = 0;
    bool ok = true;
    int s = 0;
    for (auto& p : running) {
        ++s;
        printedFiles << etq::load::printedLabelsFile(directory, s);
        p->waitForFinished(-1);
        const QString err = QString::fromUtf8(p->readAllStandardError()).trimmed();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            print(stderr, QStringLiteral("station %1 failed: %2").arg(s).arg(err));
            ok = false;
        }
        for (const QByteArray& raw : p->readAllStandardOutput().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            if (line.startsWith(QLatin1String("BOX "))) {
                const QStringList f = line.split(QLatin1Char(' '));
                if (f.size() != 5)
                    continue;
                etq::load::BoxOutcome b;
                b.number = f[1] == QLatin1String("-") ? QString() : f[1];
                b.recorded = f[2] == QLatin1String("1");
                b.printed = f[3] == QLatin1String("1");
                b.weight = f[4].toDouble();
                if (!b.recorded || !b.printed)
                    ++failed;
                outcomes.append(b);
            } else if (line.startsWith(QLatin1String("MESSAGE "))) {
                messages << QStringLiteral("station %1: %2").arg(s).arg(line.mid(8));
            }
        }
    }
    const double seconds = clock.elapsed() / 1000.0;
    const QString load = loadAverage();
    for (qsizetype i = 0; i < std::min<qsizetype>(messages.size(), 10); ++i)
        print(stderr, messages[i]);

    etq::load::LoadFindings findings;
    try {
        auto c = etq::db::Connection::open(location, user, password);
        etq::host::registerHostRoutines(*c);
        findings = etq::load::checkLoad(*c, outcomes, printedFiles);
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("cannot check the boxes: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    for (const QString& e : findings.examples)
        print(stderr, e);
    const int good = int(outcomes.size()) - failed;
    print(stdout, QStringLiteral("stations=%1 boxes=%2 failed=%3 printed=%4 seconds=%5 boxes_per_second=%6 "
                                 "duplicates=%7 lost=%8 incomplete=%9 load_average=%10 login_seconds=%11")
                      .arg(stations)
                      .arg(good)
                      .arg(failed + (stations * boxes - int(outcomes.size())))
                      .arg(findings.printed)
                      .arg(seconds, 0, 'f', 2)
                      .arg(good / std::max(seconds, 0.001), 0, 'f', 1)
                      .arg(findings.duplicates)
                      .arg(findings.lost)
                      .arg(findings.incomplete)
                      .arg(load)
                      .arg(loginSeconds, 0, 'f', 2));
    const bool clean = ok && failed == 0 && int(outcomes.size()) == stations * boxes && findings.duplicates == 0 &&
                       findings.lost == 0 && findings.incomplete == 0;
    return clean ? 0 : 1;
}
