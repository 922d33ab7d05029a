// Several stations on one database directory: a writer waits for another's transaction,
// up to a bounded time, then fails with a clear error instead of SQLite's bare one.
#include "DbTestSupport.h"

#include "db/DbError.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// Path of the etiquetas-sql command-line tool. It comes from ETQ_SQL_TOOL when the build defines
// it, otherwise from the ETQ_BUILD_DIR environment variable. With that variable unset, the path is
// /bin/etiquetas-sql.
QString sqlTool()
{
#ifdef ETQ_SQL_TOOL
    return QStringLiteral(ETQ_SQL_TOOL);
#else
    return qEnvironmentVariable("ETQ_BUILD_DIR") + QStringLiteral("/bin/etiquetas-sql");
#endif
}

// One database directory with a CAIXA table. first is the connection that created it and holds the
// locks in the tests, and boxes() counts rows through it.
struct Station {
    QTemporaryDir dir;
    std::shared_ptr<Connection> first;
    Station()
    {
        first = Connection::createEmbedded(dir.path());
        first->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER)"));
    }
    int boxes() { return test::scalar(*first, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(); }
};

TEST(DbBusy, AWriterThatWaitsTooLongGetsResourceBusyNamingTheDatabase)
{
    Station s;
    auto second = Connection::openEmbedded(s.dir.path());
    // The error text must carry this 200 ms and the directory path.
    second->setBusyTimeout(200);
    s.first->startTransaction();
    s.first->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (1)"));
    // A plain INSERT and the same insert inside a block must both fail the same way: ORA-00054,
    // never SQLite's database is locked.
    for (const QString& sql : {QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (2)"),
                               QStringLiteral("BEGIN INSERT INTO ORBIS_PCP.CAIXA VALUES (2); END;")}) {
        try {
            second->execute(sql);
            ADD_FAILURE() << "written while another transaction holds the lock: " << sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-00054"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("200 ms"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(s.dir.path())) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("database is locked")));
        }
    }
    // A startTransaction that cannot get the lock throws and leaves no half-open transaction.
    EXPECT_THROW(second->startTransaction(), DbError);
    EXPECT_FALSE(second->inTransaction());
    // Reading does not wait.
    EXPECT_EQ(test::scalar(*second, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 0);
    // After the commit the lock is free, so the block's insert succeeds and the table holds rows 1
    // and 2.
    s.first->commit();
    second->execute(QStringLiteral("BEGIN INSERT INTO ORBIS_PCP.CAIXA VALUES (2); END;"));
    EXPECT_EQ(s.boxes(), 2);
}

TEST(DbBusy, ATransactionStartsAsAWriterAndWaitsForTheOtherStation)
{
    // The other station reads first and writes later in its transaction: it must hold the
    // write lock from the start, or its write would fail at once on a stale snapshot.
    Station s;
    auto second = Connection::openEmbedded(s.dir.path());
    second->startTransaction();
    EXPECT_EQ(test::scalar(*second, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 0);
    auto third = Connection::openEmbedded(s.dir.path());
    third->setBusyTimeout(100);
    // third is refused even though second has only read so far, because second holds the lock from
    // startTransaction.
    EXPECT_THROW(third->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (9)")), DbError);
    // second's own write needs no wait, and its commit leaves exactly one row.
    second->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (1)"));
    second->commit();
    EXPECT_EQ(s.boxes(), 1);
}

TEST(DbBusy, AnotherProcessWaitsForTheTransactionThenWrites)
{
    Station s;
    s.first->startTransaction();
    s.first->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (1)"));

    // Waits too briefly: the clear error, nothing written.
    QProcess impatient;
    // Runs the tool as a separate process with a 300 ms wait while first still holds its
    // transaction. It must exit with code 1 and print ORA-00054 on stderr.
    impatient.start(sqlTool(), {QStringLiteral("--db"), s.dir.path(), QStringLiteral("--busy-timeout"),
                                QStringLiteral("300"), QStringLiteral("-c"),
                                QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (2)")});
    // 60 seconds is only an upper bound on finishing, not the expected time.
    ASSERT_TRUE(impatient.waitForFinished(60000));
    EXPECT_EQ(impatient.exitCode(), 1);
    const QString err = QString::fromUtf8(impatient.readAllStandardError());
    EXPECT_TRUE(err.startsWith(QStringLiteral("ORA-00054"))) << err.toStdString();

    // Waits long enough: writes once the transaction ends.
    QProcess patient;
    // With a 60000 ms wait, the tool blocks until first commits.
    patient.start(sqlTool(), {QStringLiteral("--db"), s.dir.path(), QStringLiteral("--busy-timeout"),
                              QStringLiteral("60000"), QStringLiteral("-c"),
                              QStringLiteral("BEGIN INSERT INTO ORBIS_PCP.CAIXA VALUES (3); END;")});
    ASSERT_TRUE(patient.waitForStarted(30000));
    // The pause makes it likely the tool is already waiting when the commit happens. If it is not,
    // the insert simply runs after the commit and the result is the same.
    QThread::msleep(300);
    s.first->commit();
    ASSERT_TRUE(patient.waitForFinished(60000));
    EXPECT_EQ(patient.exitCode(), 0) << patient.readAllStandardError().toStdString();
    // Row 1 from first and row 3 from the patient run; the impatient run wrote nothing.
    EXPECT_EQ(s.boxes(), 2);
}

// On the server a session waits for another's row lock up to its lock_timeout, which
// --busy-timeout sets, then fails with the same ORA-00054 shape.
TEST(DbBusy, OnTheServerAWriterWaitsItsBusyTimeoutThenGetsResourceBusy)
{
    auto* cluster = etq::test::PgCluster::instance();
    ASSERT_TRUE(cluster) << etq::test::PgCluster::failure().toStdString();
    // A fresh database for this test, dropped at the end. The inner scope releases the connections
    // before dropDatabase.
    const QString location = cluster->freshDatabase(QStringLiteral("etq_busy"));
    {
        auto first = cluster->connectAdmin(location);
        first->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER, PESO NUMBER)"));
        first->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (1, 10)"));
        first->startTransaction();
        // first's uncommitted update holds row 1, which the later updates wait for.
        first->execute(QStringLiteral("UPDATE ORBIS_PCP.CAIXA SET PESO = 11 WHERE ID = 1"));

        auto second = cluster->connectAdmin(location);
        second->setBusyTimeout(200);
        try {
            second->execute(QStringLiteral("UPDATE ORBIS_PCP.CAIXA SET PESO = 12 WHERE ID = 1"));
            ADD_FAILURE() << "written while another transaction holds the row";
        } catch (const DbError& e) {
            // The server's own cancel message must not show through; only the ORA-00054 text with
            // the wait time does.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-00054: resource busy: waited 200 ms"))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral("canceling statement"))) << e.text().toStdString();
        }
        // A wait set inside a transaction stays the session's after a rollback.
        second->startTransaction();
        // Set inside the transaction and then rolled back: the next statement must still wait 250
        // ms, not the earlier 200.
        second->setBusyTimeout(250);
        second->rollback();
        try {
            second->execute(QStringLiteral("BEGIN UPDATE ORBIS_PCP.CAIXA SET PESO = 12 WHERE ID = 1; END;"));
            ADD_FAILURE() << "written while another transaction holds the row";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-00054: resource busy: waited 250 ms"))) << e.text().toStdString();
        }

        // The tool's option reaches the session the same way.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool gets the admin password through ETIQUETAS_SQL_PASSWORD in its environment and
        // logs in with --user as the cluster's admin user.
        env.insert(QStringLiteral("ETIQUETAS_SQL_PASSWORD"), cluster->adminPassword());
        tool.setProcessEnvironment(env);
        tool.start(sqlTool(), {QStringLiteral("--db"), location, QStringLiteral("--user"), etq::test::PgCluster::adminUser(),
                               QStringLiteral("--busy-timeout"), QStringLiteral("300"), QStringLiteral("-c"),
                               QStringLiteral("UPDATE ORBIS_PCP.CAIXA SET PESO = 13 WHERE ID = 1")});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 1);
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("ORA-00054: resource busy: waited 300 ms"))) << err.toStdString();

        // Once first commits, second's update succeeds, and reading through first shows PESO 12.
        first->commit();
        second->execute(QStringLiteral("UPDATE ORBIS_PCP.CAIXA SET PESO = 12 WHERE ID = 1"));
        EXPECT_EQ(test::scalar(*first, QStringLiteral("SELECT PESO FROM ORBIS_PCP.CAIXA")).toInt(), 12);
    }
    cluster->dropDatabase(location);
}

} // namespace
