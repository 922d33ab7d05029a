// printer-sim, the real program, over real sockets on 127.0.0.1: jobs, several clients at
// once, clients that go away mid-job or stay silent, jobs over the size limit; after each
// of these it still prints the next job. Every wait is bounded.
#include "BoxLabelSample.h"
#include "PreviewTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::test;

namespace {

class PrinterSimTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (sim_.state() != QProcess::NotRunning) {
            sim_.kill();
            sim_.waitForFinished(5000);
        }
    }

    // Starts the simulator on a free loopback port; extra options as given.
    void start(const QStringList& extra = {})
    {
        ensureGuiApplication();
        ASSERT_TRUE(dir_.isValid());
        // The path comes from the ETQ_BUILD_DIR environment variable; if it is unset this is just
        // "/bin/printer-sim", which the next assertion then reports.
        const QString program = QString::fromLocal8Bit(qgetenv("ETQ_BUILD_DIR")) + QStringLiteral("/bin/printer-sim");
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        sim_.setProgram(program);
        sim_.setArguments(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--out"),
                                      dir_.path(), QStringLiteral("--seconds"), QStringLiteral("120")}
                          + extra);
        // Only standard output is read into output_, so keeping standard error on its own channel
        // keeps its text out of what waitForLine scans.
        sim_.setProcessChannelMode(QProcess::SeparateChannels);
        sim_.start();
        ASSERT_TRUE(sim_.waitForStarted(10000));
        // waitForLine returns the whole matching line, so the same pattern is matched again here
        // to capture the port; an empty string after a timeout fails the match and prints
        // everything collected.
        const QString first = waitForLine(QStringLiteral("^tcp 127\\.0\\.0\\.1:(\\d+)$"));
        const auto m = QRegularExpression(QStringLiteral("^tcp 127\\.0\\.0\\.1:(\\d+)$")).match(first);
        ASSERT_TRUE(m.hasMatch()) << output_.toStdString();
        port_ = quint16(m.captured(1).toUInt());
    }

    // The first line of the simulator's output matching `pattern`, waiting up to 20 s.
    QString waitForLine(const QString& pattern)
    {
        // Output is split on '\n' before matching, so ^ and $ in a pattern anchor to one simulator
        // line.
        const QRegularExpression re(pattern);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            // Every call scans all output gathered since start, not just new text, so a line
            // printed before the call is found at once; tests therefore wait for lines that name a
            // distinct job or label.
            const QStringList lines = output_.split(QLatin1Char('\n'));
            for (const QString& l : lines)
                if (re.match(l).hasMatch())
                    return l;
            // Stops early only when no data came within 200 ms and the process has ended;
            // otherwise it keeps reading until the 20 s bound.
            if (!sim_.waitForReadyRead(200) && sim_.state() == QProcess::NotRunning)
                break;
            output_ += QString::fromUtf8(sim_.readAllStandardOutput());
        }
        // An empty string means no line matched in time; callers assert on isEmpty.
        return QString();
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; the socket is returned even if the connection failed.
    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port_);
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }

    // Writes in pieces of at most 1 MiB (1 << 20 bytes), waiting up to 10 s for each piece to
    // drain before writing the next.
    void send(QTcpSocket& s, const QByteArray& bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 n = s.write(bytes.constData() + done, std::min<qint64>(bytes.size() - done, 1 << 20));
            ASSERT_GT(n, 0);
            done += n;
            // waitForBytesWritten can return false when nothing is left pending, so an empty write
            // buffer also counts as success.
            ASSERT_TRUE(s.waitForBytesWritten(10000) || s.bytesToWrite() == 0);
        }
        // Drains any bytes still buffered after the last piece, so the data has left the socket
        // before the caller closes it.
        while (s.bytesToWrite() > 0)
            ASSERT_TRUE(s.waitForBytesWritten(10000));
    }

    // One connection carries one whole job and is then closed gracefully, unlike the abort in
    // ClientGoneMidJobLeavesWhatItSentAndTheNextJobPrints.
    void sendJob(const QByteArray& bytes)
    {
        auto s = connectClient();
        send(*s, bytes);
        s->disconnectFromHost();
        // disconnectFromHost may already have completed, so the wait runs only while the socket is
        // not yet unconnected.
        if (s->state() != QAbstractSocket::UnconnectedState)
            s->waitForDisconnected(5000);
    }

    // Job numbers are zero-padded to four digits, e.g. job 1 is job-0001.zpl; a missing file gives
    // an empty array, which the refused-job test relies on.
    QByteArray kept(int job) const
    {
        QFile f(QDir(dir_.path()).filePath(QStringLiteral("job-%1.zpl").arg(job, 4, 10, QLatin1Char('0'))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Label numbers are padded to three digits, e.g. job 1 label 2 is job-0001-label-002.png; a
    // missing file gives a null image.
    QImage preview(int job, int label) const
    {
        return QImage(QDir(dir_.path()).filePath(QStringLiteral("job-%1-label-%2.png")
                                                     .arg(job, 4, 10, QLatin1Char('0'))
                                                     .arg(label, 3, 10, QLatin1Char('0'))));
    }

    // A QTemporaryDir removes itself on destruction by default, so each test starts with an empty
    // output folder.
    QTemporaryDir dir_;
    QProcess sim_;
    // Accumulated standard output of the simulator, also printed on failed assertions.
    QString output_;
    quint16 port_ = 0;
};

TEST_F(PrinterSimTest, KeepsTheJobAndAPreviewWhoseBarcodesDecode)
{
    start();
    const QByteArray job = boxLabelZpl(QStringLiteral("000123456789"));
    sendJob(job);
    // Kept bytes must equal the sent job exactly, so the simulator stores the stream unchanged.
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1 label 1: 812 x 1015 dots, 1 copy, ")).isEmpty()) << output_.toStdString();
    EXPECT_EQ(kept(1), job);
    const QImage png = preview(1, 1);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(decodedAs(png, "Code128"), "000123456789");
    // The sample's twelve digits 789123456789 decode with their computed check digit 5 appended.
    EXPECT_EQ(decodedAs(png, "EAN-13"), "7891234567895");
}

TEST_F(PrinterSimTest, SeveralClientsAtOnceEachKeepTheirOwnJob)
{
    start();
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    std::vector<QByteArray> jobs;
    // All three connect before any of them sends, so the simulator holds three open jobs at once.
    for (int i = 0; i < 3; ++i) {
        clients.push_back(connectClient());
        jobs.push_back(boxLabelZpl(QStringLiteral("CX%1").arg(i + 1, 6, 10, QLatin1Char('0'))));
    }
    ASSERT_FALSE(waitForLine(QStringLiteral("^jobs and previews in ")).isEmpty());
    // Interleaved halves: the printer must not mix one client's bytes into another's job.
    for (int i = 0; i < 3; ++i)
        send(*clients[size_t(i)], jobs[size_t(i)].left(jobs[size_t(i)].size() / 2));
    // The second halves go in reverse order, so jobs finish in a different order from the one in
    // which they connected.
    for (int i = 2; i >= 0; --i) {
        send(*clients[size_t(i)], jobs[size_t(i)].mid(jobs[size_t(i)].size() / 2));
        clients[size_t(i)]->disconnectFromHost();
    }
    for (int j = 1; j <= 3; ++j)
        ASSERT_FALSE(waitForLine(QStringLiteral("^job %1 label 1: ").arg(j)).isEmpty()) << output_.toStdString();
    // Jobs are numbered as the clients connected; each holds exactly one client's label.
    std::vector<std::string> boxes;
    for (int j = 1; j <= 3; ++j) {
        const QByteArray bytes = kept(j);
        // Each kept file must equal one client's whole job, which fails if halves from different
        // connections were joined.
        EXPECT_TRUE(std::find(jobs.begin(), jobs.end(), bytes) != jobs.end()) << "job " << j;
        boxes.push_back(decodedAs(preview(j, 1), "Code128"));
    }
    // Sorting compares only the set of box numbers, without tying a particular client to a
    // particular job number.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{"CX000001", "CX000002", "CX000003"}));
}

TEST_F(PrinterSimTest, ClientGoneMidJobLeavesWhatItSentAndTheNextJobPrints)
{
    start();
    const QByteArray whole = boxLabelZpl(QStringLiteral("000000000111"));
    // The first 400 bytes of a second label, an open label with no ^XZ.
    const QByteArray cut = boxLabelZpl(QStringLiteral("000000000222")).left(400);
    {
        auto s = connectClient();
        send(*s, whole + cut);
        // abort closes the connection at once with no graceful shutdown, so the job ends while its
        // second label is open.
        s->abort();   // gone without closing the job
    }
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1 label 2, \\^XZ: missing: the job ends inside this label")).isEmpty())
        << output_.toStdString();
    EXPECT_EQ(decodedAs(preview(1, 1), "Code128"), "000000000111");
    EXPECT_FALSE(preview(1, 2).isNull()) << "the cut label is drawn as far as it came";

    // A new connection after the aborted one must still become job 2 and print.
    sendJob(boxLabelZpl(QStringLiteral("000000000333")));
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 2 label 1: ")).isEmpty()) << output_.toStdString();
    EXPECT_EQ(decodedAs(preview(2, 1), "Code128"), "000000000333");
}

TEST_F(PrinterSimTest, SilentClientsAreEndedAfterTheIdleTime)
{
    // With one second of idle time allowed, the client below never closes and the simulator must
    // end the job itself.
    start({QStringLiteral("--idle-seconds"), QStringLiteral("1")});
    auto s = connectClient();
    send(*s, boxLabelZpl(QStringLiteral("000000000444")));
    // The client neither sends more nor closes: the printer ends the job itself.
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1: .*no data for 1 s; ended there")).isEmpty()) << output_.toStdString();
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1 label 1: ")).isEmpty());
    EXPECT_EQ(decodedAs(preview(1, 1), "Code128"), "000000000444");
}

TEST_F(PrinterSimTest, TenMegabyteJobIsPrintedAndAnOversizedOneRefused)
{
    start({QStringLiteral("--max-job-bytes"), QStringLiteral("12000000")});
    // 10 MB: a stored graphic of 5 000 000 bytes in plain hexadecimal, then a box label.
    QByteArray big = "~DGR:BIG.GRF,5000000,100,";
    big += QByteArray(10'000'000, 'F');
    big += boxLabelZpl(QStringLiteral("000000000555"));
    ASSERT_GT(big.size(), 10'000'000);
    sendJob(big);
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1 label 1: ")).isEmpty()) << output_.toStdString();
    // The whole 10 MB job is kept byte for byte.
    EXPECT_EQ(kept(1).size(), big.size());
    EXPECT_EQ(decodedAs(preview(1, 1), "Code128"), "000000000555");

    QByteArray tooBig = boxLabelZpl(QStringLiteral("000000000666"));
    // The label plus 12 500 000 spaces passes the 12 000 000-byte limit.
    tooBig += QByteArray(12'500'000, ' ');
    {
        auto s = connectClient();
        s->write(tooBig);
        // The printer closes the connection once the limit is passed; writing may then fail.
        QElapsedTimer clock;
        clock.start();
        // Waits until the simulator drops the connection or 20 s pass, whichever comes first.
        while (s->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 20000)
            s->waitForBytesWritten(200);
    }
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 2: more than 12000000 bytes; refused and discarded$")).isEmpty())
        << output_.toStdString();
    // A refused job leaves no kept file.
    EXPECT_TRUE(kept(2).isEmpty());

    // Numbering continues after the refused job, so this is job 3, and printing still works.
    sendJob(boxLabelZpl(QStringLiteral("000000000777")));
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 3 label 1: ")).isEmpty()) << output_.toStdString();
    EXPECT_EQ(decodedAs(preview(3, 1), "Code128"), "000000000777");
}

TEST_F(PrinterSimTest, ClientsBeyondTheLimitAreTurnedAway)
{
    start({QStringLiteral("--max-clients"), QStringLiteral("1")});
    auto first = connectClient();
    // "^XA" alone keeps the only allowed client busy with an open label.
    send(*first, "^XA");
    ASSERT_FALSE(waitForLine(QStringLiteral("^jobs and previews in ")).isEmpty());
    // A second client while the limit is reached must be named as refused.
    auto second = connectClient();
    ASSERT_FALSE(waitForLine(QStringLiteral("^refused a connection: 1 clients already printing$")).isEmpty())
        << output_.toStdString();
    // The first client finishes its label after the refusal, and it still prints.
    send(*first, "^FO50,50^A0N,40,40^FDok^FS^XZ");
    first->disconnectFromHost();
    ASSERT_FALSE(waitForLine(QStringLiteral("^job 1 label 1: ")).isEmpty()) << output_.toStdString();
}

TEST(PrinterSimAddress, RefusesToListenBeyondLoopback)
{
    const QString program = QString::fromLocal8Bit(qgetenv("ETQ_BUILD_DIR")) + QStringLiteral("/bin/printer-sim");
    QTemporaryDir dir;
    QProcess p;
    p.start(program, {QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0"), QStringLiteral("--out"), dir.path()});
    // Finishing within 10 s shows the simulator exits by itself instead of listening; exit code 2
    // and a "loopback only" message on standard error are required.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("loopback only"));
}

} // namespace
