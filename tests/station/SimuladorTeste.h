#pragma once
// scale-sim as a child process of a station test: a scale over TCP or a pseudo-terminal,
// or a serial barcode reader. Its first line says where it listens; commands go to its
// standard input.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace etq::test {

class SimuladorTeste {
public:
    explicit SimuladorTeste(QStringList args)
    {
        args << QStringLiteral("--interval") << QStringLiteral("20") << QStringLiteral("--seconds")
             << QStringLiteral("120") << QStringLiteral("--stdin");
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(caminho(), args);
        if (!processo_.waitForStarted(10000))
            return;
        QTest::qWaitFor([&] { return processo_.canReadLine() || processo_.state() == QProcess::NotRunning; }, 10000);
        if (processo_.canReadLine())
            endereco_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    ~SimuladorTeste()
    {
        processo_.closeWriteChannel();
        if (!processo_.waitForFinished(5000))
            processo_.kill();
        processo_.waitForFinished(5000);
    }

    bool pronto() const { return !endereco_.isEmpty(); }
    quint16 porta() const { return quint16(endereco_.section(QLatin1Char(':'), -1).toUInt()); }
    QString caminhoPty() const { return endereco_.section(QLatin1Char(' '), 1); }
    void comanda(const char* linhas) { processo_.write(linhas); }

    static QString caminho()
    {
        const QByteArray build = qgetenv("ETQ_BUILD_DIR");
        if (!build.isEmpty())
            return QString::fromLocal8Bit(build) + QStringLiteral("/bin/scale-sim");
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/scale-sim");
    }

    // Containers without /dev/ptmx cannot run the serial cases.
    static bool ptyDisponivel()
    {
        const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

private:
    QProcess processo_;
    QString endereco_;
};

} // namespace etq::test
