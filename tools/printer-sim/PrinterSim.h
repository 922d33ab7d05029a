#pragma once
// The simulated network label printer: a raw TCP port (as the spooler's socket backend and
// many plants reach a printer), one job per connection. Each job's bytes are kept in a
// folder with a preview PNG of every label, and one line per label is printed.
//
// Whatever a client does, the printer goes on accepting jobs: a connection is bounded in
// bytes, in idle time and in total time, the number of clients at once is bounded, and a
// client that goes away mid-job leaves a job of what it sent (its cut label listed as a
// problem). It listens on a loopback address only.
#include "labels/preview/ZplPreview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace etq::printersim {

struct Options {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 9100;
    QString outputDir = QStringLiteral("printer-sim-out");
    int dpi = 203;
    qint64 maxJobBytes = 16LL * 1024 * 1024;
    int maxClients = 8;
    int idleSeconds = 10;            // a client silent this long ends its job
    int jobSeconds = 120;            // no job takes longer
    int stopAfterJobs = 0;           // 0: run on
    int stopAfterSeconds = 0;        // 0: run on
};

class PrinterSim : public QObject {
    Q_OBJECT
public:
    explicit PrinterSim(const Options& options, QObject* parent = nullptr);
    ~PrinterSim() override;

    // Opens the port and prints "tcp HOST:PORT"; false (message on stderr) when it cannot.
    bool start();

signals:
    void finished(int exitCode);

private:
    struct Connection {
        int job = 0;
        QByteArray bytes;
        QElapsedTimer started;
        QTimer* idle = nullptr;
        bool refused = false;
    };
    void accept();
    void receive(QTcpSocket* socket);
    void endJob(QTcpSocket* socket, const QString& why);
    void saveJob(int job, const QByteArray& bytes, const QString& why);
    void checkStop();

    Options options_;
    QDir dir_;
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, Connection> connections_;
    labels::preview::PrinterMemory memory_;   // graphics and settings stay between jobs
    int nextJob_ = 1;
    int jobsDone_ = 0;
    QTimer* jobClock_ = nullptr;
};

void say(const QString& line);   // one line on standard output, flushed

} // namespace etq::printersim
