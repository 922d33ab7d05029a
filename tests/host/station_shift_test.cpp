// A shift at the station, end to end, as a plant runs it: etiquetas-host init makes the demo
// plant, the scale simulator weighs the boxes over TCP, and etiquetas-host run logs the
// operator in and plays the demo shift off screen (one box of each of two products). The
// same shift runs on a file database and on a PostgreSQL server, and must record the same
// boxes and print the same labels on both.
#include "db/Connection.h"
#include "host/demo/DemoPlant.h"
#include "support/PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq;

namespace {

// The cluster's demo users, whose roles the server plant shares with every other test.
const QString kOperatorPassword = test::PgCluster::demoOperatorPassword();

QString program(const char* name)
{
    return QDir(QStringLiteral(ETQ_PROGRAM_DIR)).filePath(QLatin1String(name));
}

struct Outcome {
    int code = -1;
    QString output; // standard output and error together, in order
};

Outcome run(const char* name, const QStringList& args, const QString& workDir, const QProcessEnvironment& env,
            const QByteArray& input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(name), args);
    if (!p.waitForStarted(30000))
        return {-1, program(name) + QStringLiteral(": ") + p.errorString()};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(5000);
        return {-1, QString::fromUtf8(p.readAll()) + program(name) + QStringLiteral(": did not end")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// The scale simulator on a free loopback port: each box is put on the scale, settles and is
// taken off again, which arms the next weighing.
class Scale {
public:
    explicit Scale(const QStringList& weights)
    {
        QString script = QStringLiteral("w 0;moving;sleep 1000");
        for (const QString& w : weights)
            script += QStringLiteral(";w 0;moving;sleep 1500;w %1;moving;sleep 400;stable;sleep 4000").arg(w);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program("scale-sim"), {QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"),
                                              QStringLiteral("--script"), script, QStringLiteral("--seconds"),
                                              QStringLiteral("600")});
        static const QRegularExpression tcp(QStringLiteral("^tcp [0-9.]+:([0-9]+)"), QRegularExpression::MultilineOption);
        QString seen;
        while (port_ == 0 && process_.waitForReadyRead(10000)) {
            seen += QString::fromUtf8(process_.readAll());
            if (const auto m = tcp.match(seen); m.hasMatch())
                port_ = m.captured(1).toInt();
        }
    }
    ~Scale()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

enum class Where { FileDatabase, Server };

class StationShift : public ::testing::TestWithParam<Where> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env_.remove(QStringLiteral("DISPLAY"));
        env_.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env_.insert(QStringLiteral("ETQ_DEMO_SENHA_OPERADOR"), kOperatorPassword);
        env_.insert(QStringLiteral("ETQ_DEMO_SENHA_SUPERVISOR"), test::PgCluster::demoSupervisorPassword());
        if (GetParam() == Where::Server) {
            auto* cluster = test::PgCluster::instance();
            ASSERT_TRUE(cluster) << test::PgCluster::failure().toStdString();
            location_ = cluster->freshDatabase(QStringLiteral("etq_turno"));
        } else {
            location_ = tmp_.filePath(QStringLiteral("planta"));
        }
    }

    void TearDown() override
    {
        if (GetParam() == Where::Server && !location_.isEmpty())
            test::PgCluster::instance()->dropDatabase(location_);
    }

    // The demo plant, made by etiquetas-host as an administrator makes it; its printer file
    // is impressora.txt where init runs (a server) or in the database's folder (a file).
    void makePlant()
    {
        QProcessEnvironment env = env_;
        QString target = location_;
        if (GetParam() == Where::Server) {
            target += QStringLiteral(" user=") + test::PgCluster::adminUser();
            env.insert(QStringLiteral("PGPASSWORD"), test::PgCluster::instance()->adminPassword());
        }
        const Outcome init = run("etiquetas-host", {QStringLiteral("init"), target, QStringLiteral("--demo")},
                                 tmp_.path(), env);
        ASSERT_EQ(init.code, 0) << init.output.toStdString();
        printer_ = GetParam() == Where::Server ? tmp_.filePath(QStringLiteral("impressora.txt"))
                                               : QDir(location_).filePath(QStringLiteral("impressora.txt"));
    }

    std::shared_ptr<db::Connection> owner()
    {
        if (GetParam() == Where::Server)
            return test::PgCluster::instance()->connectAdmin(location_);
        return db::Connection::openEmbeddedAsOwner(location_);
    }

    QTemporaryDir tmp_;
    QProcessEnvironment env_;
    QString location_;
    QString printer_;
};

TEST_P(StationShift, TheOperatorWeighsTwoProductsAndEveryBoxIsRecordedWithItsLabel)
{
    makePlant();
    if (HasFatalFailure())
        return;
    // Every box weighs the same, so the shift may take any of them; the spare ones serve a
    // weighing the station refuses (the shift then weighs the box again) or one it missed.
    Scale scale(QStringList(12, QStringLiteral("20.000")));
    ASSERT_GT(scale.port(), 0) << "the scale simulator did not start";
    {
        auto c = owner();
        c->execute(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_BALANCA_ITEM SET IP_PORTA = :P WHERE IP_PORTA = :DEMO"),
                   {{QStringLiteral("P"), scale.port()}, {QStringLiteral("DEMO"), host::kDemoScalePort}});
        if (c->inTransaction())
            c->commit();
    }

    QProcessEnvironment env = env_;
    env.insert(QStringLiteral("ETQ_DEMO_TURNO"), QStringLiteral("1001:1,1002:1"));
    env.insert(QStringLiteral("ETQ_DEMO_IMPRESSORA"), printer_);
    env.insert(QStringLiteral("ETQ_DEMO_ETIQUETAS"), tmp_.filePath(QStringLiteral("etiquetas")));
    const Outcome shift = run("etiquetas-host",
                              {QStringLiteral("run"), QStringLiteral("--db"), location_, QStringLiteral("--user"),
                               QStringLiteral("operador"), QStringLiteral("--password-stdin"), QStringLiteral("--screens"),
                               tmp_.filePath(QStringLiteral("telas"))},
                              tmp_.path(), env, kOperatorPassword.toUtf8() + '\n');
    ASSERT_EQ(shift.code, 0) << shift.output.toStdString();
    EXPECT_TRUE(shift.output.contains(QStringLiteral("fim do turno: 2 caixa(s) com etiqueta"))) << shift.output.toStdString();

    // The boxes as the host's tables hold them: numbered in order, the product and net weight
    // of each (the gross weight less the demo products' tares, 0.860 and 0.940 kg).
    auto c = owner();
    QStringList boxes;
    for (const auto& row : c->execute(QStringLiteral(
                                          "SELECT L.NUMERO_CAIXA, P.CODIGO_PRODUTO, L.PESO, L.ID_ITEM_TABELA_PCP "
                                          "FROM ORBIS_PCP.LOTE_ENTRADA L JOIN ORBIS_VEN.PRODUTO P "
                                          "ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO ORDER BY L.ID_LOTE_ENTRADA"))
                               .rows) {
        EXPECT_FALSE(row[3].isNull()) << "a box without its order item";
        boxes << QStringLiteral("%1 %2 %3").arg(row[0].toString(), row[1].toString(),
                                                QString::number(row[2].toDouble(), 'f', 3));
    }
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("000000001 1001 19.140"), QStringLiteral("000000002 1002 19.060")}));

    // One label per box came out of the printer, each naming its box and weight.
    const QStringList labels = QDir(tmp_.filePath(QStringLiteral("etiquetas"))).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(labels.size(), 2) << labels.join(u' ').toStdString();
    const char* const expected[][2] = {{"000000001", "19,140"}, {"000000002", "19,060"}};
    for (int k = 0; k < 2; ++k) {
        QFile f(tmp_.filePath(QStringLiteral("etiquetas/") + labels[k]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString label = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(label.contains(QLatin1String(expected[k][0]))) << label.toStdString();
        EXPECT_TRUE(label.contains(QLatin1String(expected[k][1]))) << label.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Plants, StationShift, ::testing::Values(Where::FileDatabase, Where::Server),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             return info.param == Where::Server ? std::string("Server") : std::string("FileDatabase");
                         });

} // namespace
