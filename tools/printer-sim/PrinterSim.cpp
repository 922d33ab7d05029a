/*
 * Runs the simulated printer: start() checks the address, creates the output folder and listens,
 * and accept() then gives each admitted socket a Connection entry in connections_, keyed by the
 * socket. receive() appends the socket's bytes to that entry. The job ends when the client
 * disconnects, stays idle, runs past the job time or sends too many bytes. Each of these paths
 * goes through endJob(), which removes the entry, drops the socket and passes the bytes to
 * saveJob(). saveJob() stores the raw job and renders its labels with memory_ shared across jobs,
 * and checkStop() decides after each ended job whether to emit finished.
 */
#include "PrinterSim.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace etq::printersim {

namespace lp = etq::labels::preview;

// Flushes after each line so that a process reading through a pipe sees every line, including the
// first "tcp HOST:PORT" line, as soon as it is printed.
void say(const QString& line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

PrinterSim::PrinterSim(const Options& options, QObject* parent) : QObject(parent), options_(options) {}

PrinterSim::~PrinterSim() = default;

bool PrinterSim::start()
{
    // Checked before anything is created, so a non-loopback address leaves no folder and no server
    // behind.
    if (!options_.address.isLoopback()) {
        std::fprintf(stderr, "printer-sim: %s is not a loopback address; the simulator listens on loopback only\n",
                     qUtf8Printable(options_.address.toString()));
        return false;
    }
    if (!QDir().mkpath(options_.outputDir)) {
        std::fprintf(stderr, "printer-sim: cannot create %s\n", qUtf8Printable(options_.outputDir));
        return false;
    }
    // Set only after mkpath succeeded; every job and preview path in saveJob() is built from it.
    dir_ = QDir(options_.outputDir);
    server_ = new QTcpServer(this);
    // This bounds only connections queued but not yet taken; accept() applies the same count again
    // to the clients already printing.
    server_->setMaxPendingConnections(options_.maxClients);
    // With port 0 the system picks a free port, and serverPort() in the line printed below shows
    // the one actually bound.
    if (!server_->listen(options_.address, options_.port)) {
        std::fprintf(stderr, "printer-sim: cannot listen on %s:%u: %s\n", qUtf8Printable(options_.address.toString()),
                     unsigned(options_.port), qUtf8Printable(server_->errorString()));
        return false;
    }
    connect(server_, &QTcpServer::newConnection, this, &PrinterSim::accept);
    say(QStringLiteral("tcp %1:%2").arg(server_->serverAddress().toString()).arg(server_->serverPort()));
    say(QStringLiteral("jobs and previews in %1").arg(dir_.absolutePath()));

    // Jobs that run too long are ended by a clock of their own.
    jobClock_ = new QTimer(this);
    jobClock_->setInterval(500);
    connect(jobClock_, &QTimer::timeout, this, [this] {
        // Overdue sockets are gathered first because endJob() erases from connections_, which
        // would break the running iteration. With jobSeconds 120, a job older than 120000 ms ends
        // at the next 500 ms tick.
        QList<QTcpSocket*> overdue;
        for (auto it = connections_.begin(); it != connections_.end(); ++it)
            if (it->started.elapsed() > qint64(options_.jobSeconds) * 1000)
                overdue.append(it.key());
        for (QTcpSocket* s : overdue)
            endJob(s, QStringLiteral("longer than %1 s; ended there").arg(options_.jobSeconds));
    });
    jobClock_->start();
    // Unlike checkStop(), this stop does not wait for open connections to end.
    if (options_.stopAfterSeconds > 0)
        QTimer::singleShot(options_.stopAfterSeconds * 1000, this, [this] {
            say(QStringLiteral("stopping after %1 s").arg(options_.stopAfterSeconds));
            emit finished(0);
        });
    return true;
}

void PrinterSim::accept()
{
    // Loops until no connection is pending, because one newConnection signal can stand for several
    // sockets.
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        // With maxClients 8, a ninth client at once is aborted here and gets no job number, so
        // kept and ended jobs use consecutive numbers.
        if (connections_.size() >= options_.maxClients) {
            say(QStringLiteral("refused a connection: %1 clients already printing").arg(options_.maxClients));
            s->abort();
            s->deleteLater();
            continue;
        }
        Connection c;
        c.job = nextJob_++;
        c.started.start();
        // Parented to the socket, so the timer is deleted along with it.
        c.idle = new QTimer(s);
        c.idle->setSingleShot(true);
        c.idle->setInterval(options_.idleSeconds * 1000);
        // endJob() looks the socket up first, so a timeout for a job that has already ended does
        // nothing.
        connect(c.idle, &QTimer::timeout, this, [this, s] {
            endJob(s, QStringLiteral("no data for %1 s; ended there").arg(options_.idleSeconds));
        });
        c.idle->start();
        connections_.insert(s, c);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { receive(s); });
        // Bytes that arrived together with the close are read before the job ends; the empty
        // reason makes the log line carry no note.
        connect(s, &QTcpSocket::disconnected, this, [this, s] { receive(s); endJob(s, QString()); });
    }
}

void PrinterSim::receive(QTcpSocket* s)
{
    auto it = connections_.find(s);
    // A socket that already ended its job is no longer in the map, so late signals are ignored.
    if (it == connections_.end())
        return;
    // Each arrival of data restarts the idle countdown.
    it->idle->start();
    while (s->bytesAvailable() > 0) {
        const qint64 room = options_.maxJobBytes - it->bytes.size();
        // Reads at most one byte beyond the room left, which is enough to detect the overflow
        // without reading the rest. Example: with a limit of 10, 8 bytes held and 5 available,
        // room is 2, 3 bytes are read, and 3 > 2 refuses the job.
        const QByteArray chunk = s->read(std::min<qint64>(s->bytesAvailable(), std::max<qint64>(room, 0) + 1));
        if (chunk.size() > room) {
            // The refused flag makes endJob() print only the reason and store no file.
            it->refused = true;
            endJob(s, QStringLiteral("more than %1 bytes; refused and discarded").arg(options_.maxJobBytes));
            return;
        }
        it->bytes += chunk;
    }
}

void PrinterSim::endJob(QTcpSocket* s, const QString& why)
{
    auto it = connections_.find(s);
    if (it == connections_.end())
        return;
    // The entry is copied and erased before the socket is aborted, so any re-entry into endJob()
    // for this socket finds nothing. Disconnecting this object's handlers first keeps abort() from
    // running receive() again.
    const Connection c = *it;
    connections_.erase(it);
    s->disconnect(this);
    s->abort();
    // Deferred deletion, since this can run inside one of the socket's own signals.
    s->deleteLater();
    if (c.refused) {
        say(QStringLiteral("job %1: %2").arg(c.job).arg(why));
    } else if (c.bytes.isEmpty()) {
        say(QStringLiteral("job %1: no data%2").arg(c.job).arg(why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    } else {
        saveJob(c.job, c.bytes, why);
    }
    // Refused and empty jobs count toward stopAfterJobs as well.
    ++jobsDone_;
    checkStop();
}

void PrinterSim::saveJob(int job, const QByteArray& bytes, const QString& why)
{
    // Job 7 gives "job-0007"; a job number above 9999 simply grows wider, as in "job-12345".
    const QString stem = QStringLiteral("job-%1").arg(job, 4, 10, QLatin1Char('0'));
    const QString raw = dir_.filePath(stem + QStringLiteral(".zpl"));
    QFile f(raw);
    // A failed write is reported, but the labels are still rendered from the bytes in memory.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        say(QStringLiteral("job %1: cannot keep its bytes in %2: %3").arg(job).arg(raw, f.errorString()));
    f.close();
    say(QStringLiteral("job %1: %2 bytes in %3%4").arg(job).arg(bytes.size()).arg(raw)
            .arg(why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));

    lp::PreviewOptions o;
    o.dpi = options_.dpi;
    int labels = 0;
    // The callback runs once per rendered label. memory_ is passed so that graphics stored by
    // earlier jobs remain available here.
    const lp::PreviewResult result = lp::renderZpl(bytes, o, &memory_, [&](lp::RenderedLabel&& label) {
        ++labels;
        // Label 3 of job 7 becomes "job-0007-label-003.png".
        const QString png = dir_.filePath(QStringLiteral("%1-label-%2.png").arg(stem).arg(label.number, 3, 10, QLatin1Char('0')));
        QString error;
        if (!lp::saveLabelPng(label.image, o.dpi, png, &error)) {
            say(QStringLiteral("job %1 label %2: cannot write %3: %4").arg(job).arg(label.number).arg(png, error));
            // Returning skips only this label's report line; the label has already been counted.
            return;
        }
        say(QStringLiteral("job %1 label %2: %3 x %4 dots, %5 %6, %7")
                .arg(job).arg(label.number).arg(label.image.width()).arg(label.image.height())
                .arg(label.quantity).arg(label.quantity == 1 ? QStringLiteral("copy") : QStringLiteral("copies"))
                .arg(png));
    });
    for (const QString& p : result.problems)
        say(QStringLiteral("job %1 %2").arg(job).arg(p));
    // Counts callbacks, so a job whose PNGs all failed to write does not print this line.
    if (labels == 0)
        say(QStringLiteral("job %1: no label in it").arg(job));
}

void PrinterSim::checkStop()
{
    // Example: with stopAfterJobs 2, when the second job ends while another client is still
    // connected, the simulator waits. Once that job ends too, finished is emitted.
    if (options_.stopAfterJobs > 0 && jobsDone_ >= options_.stopAfterJobs && connections_.isEmpty()) {
        say(QStringLiteral("stopping after %1 job(s)").arg(jobsDone_));
        emit finished(0);
    }
}

} // namespace etq::printersim
