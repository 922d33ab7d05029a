// Raw label jobs through a real CUPS scheduler. The test starts its own cupsd
// (configuration in a temporary directory, listening only on a private Unix socket)
// with queues whose device is socket://127.0.0.1:PORT, the way a network label
// printer is reached, and reads each job's bytes on that port.
#include "devices/ImpressoraSpooler.h"
#include "devices/SaidaImpressora.h"
#include "support/ScriptedOperator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <thread>

using namespace etq::devices;

namespace {

class Escalonador {
public:
    // Empty when the scheduler runs; otherwise why it cannot.
    QString inicia()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")))
            return QStringLiteral("cupsd is not installed (package cups-daemon)");
        if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/socket")))
            return QStringLiteral("the CUPS socket backend is not installed (package cups)");
        if (!dir_.isValid())
            return QStringLiteral("no temporary directory");
        // The scheduler's children run as another user and must reach the spool.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        for (const char* sub : {"spool", "tmp", "cache", "state", "log"})
            QDir(dir_.path()).mkdir(QLatin1String(sub));
        socket_ = dir_.filePath(QStringLiteral("cups.sock"));

        QString usuario = QStringLiteral("lp"), grupo = QStringLiteral("lp");
        if (::geteuid() != 0) {
            usuario = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
            grupo = QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name);
        }
        escreve(QStringLiteral("cupsd.conf"),
                QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                    .arg(socket_));
        escreve(QStringLiteral("cups-files.conf"),
                QStringLiteral("User %2\nGroup %3\nSystemGroup root\nServerRoot %1\nRequestRoot %1/spool\n"
                               "TempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                               "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                    .arg(dir_.path(), usuario, grupo));

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
        if (!cupsd_.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        QDeadlineTimer limite(15000);
        while (!QFileInfo::exists(socket_) && !limite.hasExpired() && !cupsd_.waitForFinished(50)) {
        }
        if (!QFileInfo::exists(socket_))
            return QStringLiteral("cupsd did not listen: ") + QString::fromLocal8Bit(cupsd_.readAll()) + log();

        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
        return {};
    }

    ~Escalonador()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(5000);
            }
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    // Empty when the queue was created; otherwise lpadmin's complaint.
    QString criaFila(const QString& nome, quint16 porta, bool padrao = false)
    {
        QStringList args{QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("socket://127.0.0.1:%1").arg(porta)};
        QString erro = lpadmin(args);
        if (erro.isEmpty() && padrao)
            erro = lpadmin({QStringLiteral("-d"), nome});
        return erro;
    }

    QString log() const
    {
        QFile f(dir_.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    }

private:
    void escreve(const QString& nome, const QString& texto)
    {
        QFile f(dir_.filePath(nome));
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
    }

    QString lpadmin(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("lpadmin"), args);
        if (!p.waitForFinished(30000))
            return QStringLiteral("lpadmin did not finish");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(p.readAll()) + log();
        return {};
    }

    QTemporaryDir dir_;
    QString socket_;
    QProcess cupsd_;
};

// The next job's bytes as the printer at that port receives them (bounded waits).
QByteArray recebeTrabalho(QTcpServer& impressora)
{
    if (!impressora.waitForNewConnection(60000))
        return QByteArray("<nenhum trabalho chegou>");
    std::unique_ptr<QTcpSocket> conexao(impressora.nextPendingConnection());
    QByteArray bytes;
    QDeadlineTimer limite(60000);
    while (!limite.hasExpired()) {
        bytes += conexao->readAll();
        if (!conexao->waitForReadyRead(int(qMax<qint64>(1, limite.remainingTime()))))
            break;   // the spooler closed the connection: the job is complete
    }
    bytes += conexao->readAll();
    return bytes;
}

class MensagensGravadas : public MensagemImpressao {
public:
    void mostraMensagemImpressao(const QString& texto, int, bool) override { textos << texto; }
    QStringList textos;
};

class SpoolerCupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        etq::test::ensureApplication();
        escalonador_ = new Escalonador;
        motivo_ = new QString(escalonador_->inicia());
        balcao_ = new QTcpServer;
        etiquetas_ = new QTcpServer;
        if (motivo_->isEmpty() && !(balcao_->listen(QHostAddress::LocalHost, 0) &&
                                    etiquetas_->listen(QHostAddress::LocalHost, 0)))
            *motivo_ = QStringLiteral("no listening port on 127.0.0.1");
        // The first queue in name order does not match "generic"; the default is "Balcao".
        if (motivo_->isEmpty())
            *motivo_ = escalonador_->criaFila(QStringLiteral("Balcao"), balcao_->serverPort(), true);
        if (motivo_->isEmpty())
            *motivo_ = escalonador_->criaFila(QStringLiteral("Etq_Generic_Linha1"), etiquetas_->serverPort());
    }
    static void TearDownTestSuite()
    {
        delete balcao_;
        delete etiquetas_;
        delete escalonador_;
        delete motivo_;
    }
    void SetUp() override
    {
        if (!motivo_->isEmpty())
            GTEST_SKIP() << "CUPS scheduler not available: " << motivo_->toStdString();
        DefineImpressoraAtual(QString());
    }

    static Escalonador* escalonador_;
    static QString* motivo_;
    static QTcpServer* balcao_;
    static QTcpServer* etiquetas_;
};

Escalonador* SpoolerCupsTest::escalonador_ = nullptr;
QString* SpoolerCupsTest::motivo_ = nullptr;
QTcpServer* SpoolerCupsTest::balcao_ = nullptr;
QTcpServer* SpoolerCupsTest::etiquetas_ = nullptr;

TEST_F(SpoolerCupsTest, TrabalhoRawChegaAImpressoraCertaEAFilaFicaCorrente)
{
    // No queue matches and none is current yet: the spooler's default gets the job.
    EnviaRawImpressora(QStringLiteral("ZEBRA-XYZ"), QStringLiteral("^XA^FDum^FS^XZ"));
    EXPECT_EQ(recebeTrabalho(*balcao_), QByteArray("^XA^FDum^FS^XZ"));
    EXPECT_EQ(ImpressoraAtual(), QString());

    // Port "Generic" for a classic label: the queue whose name contains it, in any case,
    // gets the joined lines as they are (UTF-8, no line end added).
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("etq.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("^XA\r\n^FDPe\xe7" "a^FS\r\n^XZ\r\n");
    }
    MensagensGravadas mensagens;
    EXPECT_EQ(ImprimePorta(mensagens, arquivo, QStringLiteral("Generic")), 0);
    EXPECT_EQ(recebeTrabalho(*etiquetas_), QByteArray("^XA^FDPe\xc3\xa7" "a^FS^XZ"));
    EXPECT_EQ(ImpressoraAtual(), QStringLiteral("Etq_Generic_Linha1"));
    EXPECT_TRUE(mensagens.textos.isEmpty());

    // A fragment nobody matches keeps the current printer.
    EnviaRawImpressora(QStringLiteral("nenhuma"), QStringLiteral("segundo"));
    EXPECT_EQ(recebeTrabalho(*etiquetas_), QByteArray("segundo"));

    // Text labels to "GENERIC" look for "Generic" themselves.
    DefineImpressoraAtual(QStringLiteral("Balcao"));
    EnviaTextoImpressora(QStringLiteral("^XA^FDCoração^FS^XZ"), QStringLiteral("generic"));
    EXPECT_EQ(recebeTrabalho(*etiquetas_), QByteArray("^XA^FDCora\xc3\xa7\xc3\xa3o^FS^XZ"));
}

TEST_F(SpoolerCupsTest, CanalDeTextoImprimeNaImpressoraCorrente)
{
    DefineImpressoraAtual(QStringLiteral("Etq_Generic_Linha1"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("etq.txt"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LINHA 1\r\nLINHA 2\r\n");
    }
    // Label jobs print from their own thread.
    MensagensGravadas mensagens;
    int resultado = -1;
    std::thread job([&] { resultado = ImprimePorta(mensagens, arquivo, QStringLiteral("TSPRN")); });
    job.join();
    if (resultado != 0 && mensagens.textos == QStringList{QStringLiteral("Problemas ao abrir a porta TSPRN da impressora !")})
        GTEST_SKIP() << "Qt's CUPS print support does not see the test's scheduler";
    EXPECT_EQ(resultado, 0);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << qPrintable(mensagens.textos.join('|'));
    // What reaches the queue is the printed page, as the print system renders it.
    const QByteArray trabalho = recebeTrabalho(*etiquetas_);
    EXPECT_TRUE(trabalho.startsWith("%PDF") || trabalho.startsWith("%!PS")) << trabalho.left(40).toStdString();
}

} // namespace
