// The host on a PostgreSQL server, in the tests' private cluster: etiquetas-host init makes
// the plant (schema, routines, box trigger, roles, demo), logins are the server's own,
// sequences serve several processes at once, and a lost connection is reported and reopened.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/postgres/PgBackend.h"
#include "host/HostInit.h"
#include "host/HostRoutines.h"
#include "support/PgCluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq;

namespace {

// Read once, when the program starts, and shared by every test and by the child processes given
// them through the environment.
const QString kOperatorPassword = test::PgCluster::demoOperatorPassword();
const QString kSupervisorPassword = test::PgCluster::demoSupervisorPassword();

// Full path of a built program, inside the directory named by the ETQ_PROGRAM_DIR macro.
QString program(const char* name)
{
    return QDir(QStringLiteral(ETQ_PROGRAM_DIR)).filePath(QLatin1String(name));
}

class ServerPlant : public ::testing::Test {
protected:
    // One demo plant for the program, made by the first test that needs it (test programs
    // of one run may ask at the same time: an advisory lock lets one make it).
    static QString plant()
    {
        auto* cluster = test::PgCluster::instance();
        // With no cluster, the location is empty; SetUp then fails the test before it is used.
        if (!cluster)
            return {};
        const QString location = cluster->database(QStringLiteral("etq_plant"));
        auto admin = cluster->connectAdmin(location);
        // The admin connection's backend is used as PostgreSQL directly, for the advisory lock and
        // the catalog query.
        auto* pg = dynamic_cast<db::PgBackend*>(&admin->backend());
        // Holds the connection's own lock so that nothing else uses the admin connection between
        // the lock, the check and the unlock.
        std::lock_guard lock(admin->lock());
        // The advisory lock is held across both the check and the init. A second program waiting
        // here sees the orbis_pcp schema once the first is done, and skips the init.
        pg->executeNative(QStringLiteral("SELECT pg_advisory_lock(764303)"));
        // The existence of the orbis_pcp schema is the sign that the plant has already been made.
        const bool made = !pg->queryNative(QStringLiteral("SELECT 1 FROM information_schema.schemata "
                                                          "WHERE schema_name = 'orbis_pcp'"), {}).empty();
        if (!made) {
            host::InitOptions options;
            // The admin user and password are added to the location as connection-string keywords,
            // so init runs as the administrator.
            options.directory = location + QStringLiteral(" user=") + test::PgCluster::adminUser() +
                                QStringLiteral(" password=") + cluster->adminPassword();
            options.demo = true;
            options.passwords = {kOperatorPassword, kSupervisorPassword};
            options.workstation = QStringLiteral("ESTACAO-PG");
            host::initDatabase(options);
        }
        pg->executeNative(QStringLiteral("SELECT pg_advisory_unlock(764303)"));
        return location;
    }

    void SetUp() override
    {
        if (!test::PgCluster::instance())
            FAIL() << test::PgCluster::failure().toStdString();
        // FAIL() ends SetUp with a fatal failure, which makes gtest skip the test body, so plant()
        // is only reached when a cluster exists.
        location = plant();
    }

    std::shared_ptr<db::Connection> operador()
    {
        // The login name is given in lower case; the tests below expect user() to report it in
        // upper case.
        auto c = db::Connection::open(location, QStringLiteral("operador"), kOperatorPassword);
        // The host routines are registered on every operator connection, since the routine calls
        // in these tests need them.
        host::registerHostRoutines(*c);
        return c;
    }

    static QVariant scalar(db::Connection& c, const QString& sql, const QVector<db::Param>& params = {})
    {
        const db::ResultSet rs = c.execute(sql, params);
        // Returns the first column of the first row. With no row, it returns the text "<no row>",
        // so a failed comparison prints that instead of an empty value.
        return rs.rows.empty() ? QVariant(QStringLiteral("<no row>")) : rs.rows.front().front();
    }

    QString location;
};

TEST_F(ServerPlant, DemoPlantIsMadeWithItsRoutinesAndTheOperatorWorksInIt)
{
    auto c = operador();
    EXPECT_EQ(c->user(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));
    EXPECT_GT(scalar(*c, QStringLiteral("SELECT COUNT(*) N FROM ORBIS_PCP.TABELA_PCP")).toLongLong(), 0);
    EXPECT_GT(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LINHA_PRODUCAO L "
                                        "WHERE ORBIS.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1")).toLongLong(), 0);
    // The session's company: the user's default until the host sets one.
    const qint64 empresa = scalar(*c, QStringLiteral("SELECT ORBIS.PKG_ORBIS.GET_EMPRESA EMPRESA FROM DUAL")).toLongLong();
    EXPECT_GT(empresa, 0);
    // 77 need not be a company the user has: SET_EMPRESA is expected to take it as given.
    c->execute(QStringLiteral("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:E); END;"), {{QStringLiteral("E"), 77}});
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT ORBIS.PKG_ORBIS.GET_EMPRESA FROM DUAL")).toLongLong(), 77);
    // The data module's role is a real role the user is a member of; USER stays the user.
    c->execute(QStringLiteral("SET ROLE ORBIS_USER IDENTIFIED BY qualquer"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));
    EXPECT_GT(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_VEN.PRODUTO")).toLongLong(), 0);
    // ROWNUM as a bound on the rows is carried, and inside OR through the session's counter
    // (which the operator's role may use), over one table or a join; what the translation
    // cannot carry (ROWNUM read by an aggregate over a join) fails naming the construct.
    EXPECT_EQ(c->execute(QStringLiteral("SELECT ID_TABELA_PCP FROM ORBIS_PCP.TABELA_PCP WHERE ROWNUM = 1")).rows.size(), 1u);
    EXPECT_EQ(c->execute(QStringLiteral("SELECT ID_TABELA_PCP FROM ORBIS_PCP.TABELA_PCP WHERE ROWNUM = 1 OR ID_TABELA_PCP = 0"))
                  .rows.size(),
              1u);
    EXPECT_EQ(c->execute(QStringLiteral("SELECT T.ID_TABELA_PCP FROM ORBIS_PCP.TABELA_PCP T, ORBIS_PCP.ITEM_TABELA_PCP I "
                                        "WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP AND (ROWNUM = 1 OR T.ID_TABELA_PCP = 0)"))
                  .rows.size(),
              1u);
    try {
        c->execute(QStringLiteral("SELECT MAX(ROWNUM) FROM ORBIS_PCP.TABELA_PCP T, ORBIS_PCP.ITEM_TABELA_PCP I "
                                  "WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP"));
        // Reached only if the statement ran, which must not happen for ROWNUM inside an aggregate
        // over a join.
        ADD_FAILURE() << "ROWNUM ran";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("ROWNUM"))) << e.text().toStdString();
    }
}

TEST_F(ServerPlant, TheServerRefusesAWrongPasswordAndAnUnknownUserAlike)
{
    // A wrong password for a real user and an unknown user must give the same error, so a login
    // cannot tell which of the two it met.
    for (const auto& [user, password] : {std::pair{QStringLiteral("operador"), QStringLiteral("senha-errada-123")},
                                         std::pair{QStringLiteral("ninguem"), QStringLiteral("senha-errada-123")}}) {
        try {
            db::Connection::open(location, user, password);
            ADD_FAILURE() << "login accepted for " << user.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-01017"))) << e.text().toStdString();
            // The password tried must never appear in the error text.
            EXPECT_FALSE(e.text().contains(password));
        }
    }
    // An upper-case login works just as a lower-case one does.
    auto c = db::Connection::open(location, QStringLiteral("SUPERVISOR"), kSupervisorPassword);
    EXPECT_EQ(c->user(), QStringLiteral("SUPERVISOR"));
}

TEST_F(ServerPlant, ARoleWithoutTheHostsGrantsIsRefusedByTheServer)
{
    auto* cluster = test::PgCluster::instance();
    auto admin = cluster->connectAdmin(location);
    auto* pg = dynamic_cast<db::PgBackend*>(&admin->backend());
    {
        std::lock_guard lock(admin->lock());
        // The role is made only if it does not exist, so the test can run again on a plant kept
        // from earlier runs.
        pg->executeNative(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'VISITANTE') "
                                         "THEN CREATE ROLE \"VISITANTE\" LOGIN; END IF; END $$"));
        // The password is hashed by the backend and quoted as a literal before it goes into ALTER
        // ROLE.
        pg->executeNative(QStringLiteral("ALTER ROLE \"VISITANTE\" PASSWORD %1")
                              .arg(pg->quoteLiteral(pg->encryptPassword(QStringLiteral("VISITANTE"),
                                                                        QStringLiteral("senha-visitante")))));
    }
    // The login succeeds: only the host's grants are missing, so the refusal comes on the first
    // read.
    auto c = db::Connection::open(location, QStringLiteral("visitante"), QStringLiteral("senha-visitante"));
    try {
        c->execute(QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOTE_ENTRADA"));
        ADD_FAILURE() << "read without grants";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-01031"))) << e.text().toStdString();
    }
}

TEST_F(ServerPlant, TheBoxTriggerRecordsABoxDeletedWithItsMotiveAndNoOtherDelete)
{
    auto c = operador();
    const qint64 order = scalar(*c, QStringLiteral("SELECT MIN(ID_TABELA_PCP) FROM ORBIS_PCP.TABELA_PCP")).toLongLong();
    // Draws the id from the box sequence and inserts a box weighing 8.5 into the smallest order,
    // returning the id.
    auto newBox = [&](const QString& number) {
        const qint64 id = scalar(*c, QStringLiteral("SELECT ORBIS_PCP.SQ_LOTE_ENTRADA.NEXTVAL FROM DUAL")).toLongLong();
        c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, PESO, "
                                  "DATA_PRODUCAO) VALUES (:ID, :N, :O, 8.5, SYSDATE)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("N"), number}, {QStringLiteral("O"), order}});
        return id;
    };
    const qint64 cancelled = newBox(QStringLiteral("T-CANCELADA"));
    const qint64 ordinary = newBox(QStringLiteral("T-COMUM"));
    // The box is deleted while the package's cancelling flag is 1 and its motive is set, and the
    // flag is set back to 0 afterwards. The other box is deleted with no flag.
    c->execute(QStringLiteral(
                   " BEGIN \n"
                   "   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1; \n"
                   "   orbis_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo; \n"
                   "   delete orbis_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada; \n"
                   "   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0; \n"
                   " EXCEPTION \n"
                   "   WHEN OTHERS THEN \n"
                   "     RAISE; \n"
                   " END; "),
               {{QStringLiteral("motivo"), QStringLiteral("04-Falha na impressão")},
                {QStringLiteral("id_lote_entrada"), double(cancelled)}});
    c->execute(QStringLiteral("DELETE ORBIS_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :ID"),
               {{QStringLiteral("ID"), ordinary}});
    const db::ResultSet rs = c->execute(QStringLiteral(
        "SELECT ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, MOTIVO, USUARIO_EXCLUSAO FROM ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO "
        "WHERE ID_LOTE_ENTRADA IN (:A, :B)"), {{QStringLiteral("A"), cancelled}, {QStringLiteral("B"), ordinary}});
    // Only the box deleted with the flag is recorded, with its number, its weight of 8.5, the
    // motive and the deleting user.
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toLongLong(), cancelled);
    EXPECT_EQ(rs.rows[0][1].toString(), QStringLiteral("T-CANCELADA"));
    EXPECT_DOUBLE_EQ(rs.rows[0][2].toDouble(), 8.5);
    EXPECT_EQ(rs.rows[0][3].toString(), QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(rs.rows[0][4].toString(), QStringLiteral("OPERADOR"));
}

TEST_F(ServerPlant, AConnectionLostMidSessionIsReportedThenReopened)
{
    auto c = operador();
    // The server pid of this session identifies the backend that the admin will end, and makes the
    // inserted row unique to this run.
    const qint64 pid = scalar(*c, QStringLiteral("SELECT pg_backend_pid() FROM DUAL")).toLongLong();
    // The insert is left uncommitted, so the reopened session must not see it.
    c->startTransaction();
    c->execute(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN (CHAVE, NUMERO) VALUES (4242, :P)"), {{QStringLiteral("P"), pid}});
    auto admin = test::PgCluster::instance()->connectAdmin(location);
    // pg_terminate_backend takes an integer pid, hence the cast of the bound value.
    scalar(*admin, QStringLiteral("SELECT pg_terminate_backend(CAST(:P AS INTEGER)) FROM DUAL"), {{QStringLiteral("P"), pid}});
    try {
        c->execute(QStringLiteral("SELECT COUNT(*) FROM ORBIS.CLAUSULA_IN"));
        ADD_FAILURE() << "no error on a dead connection";
    } catch (const db::DbError& e) {
        // Ending the session must give the error code for a lost connection, not a generic one,
        // and the message must not carry the password.
        EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-03113"))) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(kOperatorPassword));
    }
    // The next statement reopens the session; the unfinished transaction is gone, not half-applied.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 4242 AND NUMERO = :P"),
                     {{QStringLiteral("P"), pid}}).toLongLong(), 0);
    // The connection no longer counts itself as inside a transaction after the reopen.
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));
}

TEST_F(ServerPlant, SequencesDrawnByFourProcessesAtOnceNeverRepeat)
{
    // 4 processes × 250 draws = 1000 values, all of which must be distinct.
    const int processes = 4;
    const int draws = 250;
    QString script;
    for (int i = 0; i < draws; ++i)
        script += QStringLiteral("SELECT ORBIS_PCP.SQ_LOTE_ENTRADA.NEXTVAL N FROM DUAL;\n");
    // The script file is named after this program's pid so that test programs running at the same
    // time do not overwrite each other's file.
    const QString file = QDir::temp().filePath(QStringLiteral("etq-seq-%1.sql").arg(QCoreApplication::applicationPid()));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child processes get the operator password from the environment, not from their command
    // line.
    env.insert(QStringLiteral("ETIQUETAS_SQL_PASSWORD"), kOperatorPassword);
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < processes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(program("etiquetas-sql"), {QStringLiteral("--db"), location, QStringLiteral("--user"),
                                            QStringLiteral("operador"), QStringLiteral("-f"), file});
        running.push_back(std::move(p));
    }
    QSet<qint64> seen;
    int total = 0;
    for (auto& p : running) {
        // Each process gets up to 120000 ms (two minutes) to finish.
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            bool ok = false;
            // Only lines that parse as integers count, so headers and blank lines are skipped.
            const qint64 v = line.trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            ++total;
            seen.insert(v);
        }
    }
    QFile::remove(file);
    EXPECT_EQ(total, processes * draws);
    EXPECT_EQ(seen.size(), processes * draws) << "a number was drawn twice";
}

TEST_F(ServerPlant, UserAddOnTheServerMakesALoginRoleFromThePasswordOnStandardInput)
{
    // The server's administrator runs it; libpq reads the administrator's password from PGPASSWORD.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), test::PgCluster::instance()->adminPassword());
    p.setProcessEnvironment(env);
    p.start(program("etiquetas-host"), {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("balanceiro"),
                                        QStringLiteral("--db"), location + QStringLiteral(" user=") +
                                            test::PgCluster::adminUser()});
    ASSERT_TRUE(p.waitForStarted(30000));
    // The new role's password goes on standard input, ended by a newline; closing the channel
    // tells the program that input is over.
    p.write("senha-balanca\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() != 0) {
        // A non-zero exit is accepted only with ORA-01920; any other error fails the test.
        ASSERT_TRUE(err.contains(QLatin1String("ORA-01920"))) << err.toStdString(); // made by an earlier run
    }
    // Whether the role was made now or by an earlier run, the password given must open a session
    // that can read the plant.
    auto c = db::Connection::open(location, QStringLiteral("balanceiro"), QStringLiteral("senha-balanca"));
    EXPECT_EQ(c->user(), QStringLiteral("BALANCEIRO"));
    EXPECT_GT(scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LINHA_PRODUCAO")).toLongLong(), 0);
}

} // namespace

namespace {

TEST_F(ServerPlant, EightStationsRecordBoxesWithoutADuplicateALossOrAnIncompleteBox)
{
    // Eight station processes, each recording its boxes through the label job and printing
    // each label to a printer file of its own.
    auto c = operador();
    const QString boxesOfTheLoad =
        QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOTE_ENTRADA WHERE NOME_TERMINAL LIKE 'CARGA-%'");
    // The plant is shared with other tests and runs, so only the increase in CARGA- rows since
    // this count is checked.
    const qint64 before = scalar(*c, boxesOfTheLoad).toLongLong();
    QTemporaryDir printers;
    ASSERT_TRUE(printers.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ETIQUETAS_LOAD_PASSWORD"), kOperatorPassword);
    p.setProcessEnvironment(env);
    // 8 stations × 25 boxes each = 200 boxes. Each station writes its labels to its own files
    // under the temporary directory.
    p.start(program("etiquetas-load"), {QStringLiteral("--db"), location, QStringLiteral("--user"),
                                        QStringLiteral("operador"), QStringLiteral("--stations"), QStringLiteral("8"),
                                        QStringLiteral("--boxes"), QStringLiteral("25"), QStringLiteral("--dir"),
                                        printers.path()});
    ASSERT_TRUE(p.waitForFinished(240000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    // The program's summary line must report all 200 boxes printed and none failed; the second
    // line reports no fault found by its own check.
    EXPECT_TRUE(out.contains(QLatin1String("stations=8 boxes=200 failed=0 printed=200 "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("duplicates=0 lost=0 incomplete=0"))) << out.toStdString();
    // The database and the printers agree: 200 new rows, 25 labels on each station's printer,
    // no box number twice.
    EXPECT_EQ(scalar(*c, boxesOfTheLoad).toLongLong() - before, 200);
    for (int station = 1; station <= 8; ++station) {
        QFile labels(QDir(printers.path()).filePath(QStringLiteral("station-0%1.labels").arg(station)));
        ASSERT_TRUE(labels.open(QIODevice::ReadOnly)) << station;
        // Each labels file holds one line per printed box, so 25 newlines per station.
        EXPECT_EQ(labels.readAll().count('\n'), 25) << station;
        EXPECT_TRUE(QFile::exists(QDir(printers.path()).filePath(QStringLiteral("station-0%1.prn").arg(station))));
    }
    // Counted over the whole table, not only this load, so a number repeated by any earlier run
    // fails too.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT NUMERO_CAIXA) FROM ORBIS_PCP.LOTE_ENTRADA"))
                  .toLongLong(), 0);
}

} // namespace
