// printer-sim: a network label printer on loopback. See --help.
#include "PrinterSim.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace etq::printersim;

namespace {

// Usage errors exit with 2, the same code main returns when start() fails.
int fail(const QString& text)
{
    std::fprintf(stderr, "printer-sim: %s\n", qUtf8Printable(text));
    return 2;
}

// Accepts zero as well. The whole text must be an integer, so empty text or "12abc" fails, and the
// value must fall from 0 to max inclusive.
bool positive(const QString& text, qint64 max, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 0 && value <= max;
}

} // namespace

int main(int argc, char** argv)
{
    // Writing to a client that has closed its end would otherwise end the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Only a default: a platform chosen in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);   // previews need fonts, not a screen
    // A GUI application rather than a core one, since the label previews need fonts.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("printer-sim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Simulated network label printer (raw TCP, one job per connection, on loopback only).\n"
        "Every job is kept as DIR/job-NNNN.zpl with a PNG of each label (DIR/job-NNNN-label-NNN.png);\n"
        "one line is printed per label. The first line says where it listens: 'tcp HOST:PORT'.\n"
        "Stored graphics (~DG) stay in its memory from job to job, as on a printer."));
    p.addHelpOption();
    p.addOption({QStringLiteral("listen"), QStringLiteral("HOST:PORT to listen on (loopback; port 0: any free port). Default 127.0.0.1:9100."), QStringLiteral("host:port"), QStringLiteral("127.0.0.1:9100")});
    p.addOption({QStringLiteral("out"), QStringLiteral("Folder for jobs and previews (default printer-sim-out)."), QStringLiteral("dir"), QStringLiteral("printer-sim-out")});
    p.addOption({QStringLiteral("dpi"), QStringLiteral("Printhead resolution: 203, 300 or 600 (default 203)."), QStringLiteral("n"), QStringLiteral("203")});
    p.addOption({QStringLiteral("max-job-bytes"), QStringLiteral("Largest job accepted (default 16777216)."), QStringLiteral("n"), QStringLiteral("16777216")});
    p.addOption({QStringLiteral("max-clients"), QStringLiteral("Clients printing at once (default 8)."), QStringLiteral("n"), QStringLiteral("8")});
    p.addOption({QStringLiteral("idle-seconds"), QStringLiteral("A client silent this long ends its job (default 10)."), QStringLiteral("n"), QStringLiteral("10")});
    p.addOption({QStringLiteral("job-seconds"), QStringLiteral("Longest a job may take (default 120)."), QStringLiteral("n"), QStringLiteral("120")});
    p.addOption({QStringLiteral("jobs"), QStringLiteral("Stop after this many jobs."), QStringLiteral("n")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("Stop after this many seconds."), QStringLiteral("n")});
    p.process(app);

    Options o;
    const QString listen = p.value(QStringLiteral("listen"));
    // The last colon separates the port, so "[::1]:9100" splits correctly. A value with no colon,
    // or with nothing before it, is rejected.
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    qint64 v = 0;
    if (colon <= 0 || !positive(listen.mid(colon + 1), 65535, v))
        return fail(QStringLiteral("--listen takes HOST:PORT, e.g. 127.0.0.1:9100"));
    // Brackets are removed, so "[::1]" becomes "::1"; whether the address is loopback is checked
    // later by start().
    o.address = QHostAddress(listen.left(colon).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
    if (o.address.isNull())
        return fail(QStringLiteral("\"%1\" is not an address").arg(listen.left(colon)));
    o.port = quint16(v);
    o.outputDir = p.value(QStringLiteral("out"));
    // The number check runs first, then only three exact values pass; 250 fails even though it is
    // in range.
    if (!positive(p.value(QStringLiteral("dpi")), 600, v) || (v != 203 && v != 300 && v != 600))
        return fail(QStringLiteral("--dpi takes 203, 300 or 600"));
    o.dpi = int(v);
    // Each entry ties an option to its upper bound and to the variable that receives it.
    struct Bound { const char* name; qint64 max; qint64* target; } ;
    qint64 maxJob = 0, clients = 0, idle = 0, jobSecs = 0, jobs = 0, secs = 0;
    const Bound bounds[] = {{"max-job-bytes", 1LL << 30, &maxJob}, {"max-clients", 1000, &clients},
                            {"idle-seconds", 3600, &idle}, {"job-seconds", 86400, &jobSecs},
                            {"jobs", 1000000, &jobs}, {"seconds", 86400 * 365, &secs}};
    for (const Bound& b : bounds) {
        const QString name = QString::fromLatin1(b.name);
        // An empty value leaves the target at 0. This applies to --jobs and --seconds, which have
        // no default value.
        if (!p.value(name).isEmpty() && !positive(p.value(name), b.max, *b.target))
            return fail(QStringLiteral("--%1 takes a number from 0 to %2").arg(name).arg(b.max));
    }
    // Zero is raised to one: "--max-clients 0" allows one client, and "--max-job-bytes 0" allows
    // one byte.
    o.maxJobBytes = std::max<qint64>(1, maxJob);
    o.maxClients = int(std::max<qint64>(1, clients));
    o.idleSeconds = int(std::max<qint64>(1, idle));
    o.jobSeconds = int(std::max<qint64>(1, jobSecs));
    // These two stay at 0 when unset, which the simulator takes as running on.
    o.stopAfterJobs = int(jobs);
    o.stopAfterSeconds = int(secs);

    PrinterSim sim(o);
    // The code passed to finished becomes the return value of app.exec().
    QObject::connect(&sim, &PrinterSim::finished, &app, [](int code) { QCoreApplication::exit(code); });
    // start() has already printed its reason on stderr, so this returns without entering the event
    // loop.
    if (!sim.start())
        return 2;
    return app.exec();
}
