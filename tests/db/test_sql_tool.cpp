// etiquetas-sql, run as support staff run it.
#include "db/Connection.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Result of one tool run: the exit code plus standard output and standard error, decoded as UTF-8.
struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the tool from the path the build defines as ETQ_SQL_TOOL, or else from bin under
// $ETQ_BUILD_DIR. It writes `input` to the tool's standard input and waits up to 60 s; on timeout
// it reports exit code -1 and names the path in err.
ToolRun sqlTool(const QStringList& args, const QByteArray& input = {})
{
#ifdef ETQ_SQL_TOOL
    const QString exe = QStringLiteral(ETQ_SQL_TOOL);
#else
    const QString exe = qEnvironmentVariable("ETQ_BUILD_DIR") + QStringLiteral("/bin/etiquetas-sql");
#endif
    QProcess p;
    p.start(exe, args);
    p.write(input);
    // Closing stdin lets a tool that reads a password from it see the end of input instead of
    // waiting.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not finish: ") + exe};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Output is a header of column names, then one line per row, with columns separated by tabs. NULL
// prints as \N, a double in full (0.1 + 0.2 shows as 0.30000000000000004), and a date as
// year-month-day with its time.
TEST(DbSqlTool, PrintsHeaderAndRowsSeparatedByTabs)
{
    const ToolRun r = sqlTool({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-c"),
                           QStringLiteral("SELECT TO_CHAR(12.5,'990D000','NLS_NUMERIC_CHARACTERS='',.''') X FROM DUAL")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("X\n  12,500\n"));

    const ToolRun r2 = sqlTool({QStringLiteral("--db"), QStringLiteral(":memory:"), QStringLiteral("-c"),
                            QStringLiteral("SELECT NULL A, 0.1 + 0.2 B, 3 C, TO_DATE('05/03/2024 10:11:12', "
                                           "'DD/MM/YYYY HH24:MI:SS') D, 'texto' E FROM DUAL")});
    ASSERT_EQ(r2.exitCode, 0) << r2.err.toStdString();
    EXPECT_EQ(r2.out, QStringLiteral("A\tB\tC\tD\tE\n\\N\t0.30000000000000004\t3\t2024-03-05 10:11:12\ttexto\n"));
}

// -f and -c run in the order given on one connection. The block inserts 1 and 2 and the SUM prints
// 3. The missing ORBIS.NADA then fails with ORA-00942 on stderr and exit code 1, and neither the
// statement after it nor the -c query prints anything.
TEST(DbSqlTool, RunsFilesInOrderOnOneConnectionAndStopsAtTheFirstError)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("script.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE ORBIS.T (A NUMBER);\n"
            "BEGIN\n  INSERT INTO ORBIS.T VALUES (1);\n  INSERT INTO ORBIS.T VALUES (2);\nEND;\n/\n"
            "SELECT SUM(A) S FROM ORBIS.T;\n"
            "SELECT * FROM ORBIS.NADA;\n"
            "SELECT 'nunca' FROM DUAL;\n");
    f.close();
    const QString db = dir.filePath(QStringLiteral("db"));
    etq::db::Connection::createEmbedded(db);
    const ToolRun r = sqlTool({QStringLiteral("--db"), db, QStringLiteral("-f"), f.fileName(), QStringLiteral("-c"),
                           QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("S\n3\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("ORA-00942"))) << r.err.toStdString();
    // The directory keeps what ran before the error.
    const ToolRun again = sqlTool({QStringLiteral("--db"), db, QStringLiteral("-c"), QStringLiteral("SELECT COUNT(*) N FROM ORBIS.T")});
    EXPECT_EQ(again.out, QStringLiteral("N\n2\n"));
}

// Once the database has a user, running without one fails with ORA-01017 and exit 1. --password on
// the command line is refused with exit 2 and no output, and the message points at
// --password-stdin. A wrong password gives the same error text as no user at all.
TEST(DbSqlTool, ADatabaseWithUsersNeedsAUserAndItsPasswordNeverFromTheCommandLine)
{
    QTemporaryDir dir;
    etq::db::Connection::createEmbedded(dir.path())
        ->addUser(QStringLiteral("OPERADOR"), QStringLiteral("segredo"), etq::db::HashCost::Minimal);
    const QStringList select{QStringLiteral("-c"), QStringLiteral("SELECT USER U FROM DUAL")};

    const ToolRun anonymous = sqlTool(QStringList{QStringLiteral("--db"), dir.path()} + select);
    EXPECT_EQ(anonymous.exitCode, 1);
    EXPECT_TRUE(anonymous.err.startsWith(QStringLiteral("ORA-01017"))) << anonymous.err.toStdString();

    const ToolRun onTheCommandLine = sqlTool(QStringList{QStringLiteral("--db"), dir.path(), QStringLiteral("--user"),
                                                         QStringLiteral("OPERADOR"), QStringLiteral("--password"),
                                                         QStringLiteral("segredo")} + select);
    EXPECT_EQ(onTheCommandLine.exitCode, 2);
    EXPECT_TRUE(onTheCommandLine.out.isEmpty());
    EXPECT_TRUE(onTheCommandLine.err.contains(QStringLiteral("--password-stdin"))) << onTheCommandLine.err.toStdString();

    const QStringList asOperator{QStringLiteral("--db"), dir.path(), QStringLiteral("--user"), QStringLiteral("OPERADOR"),
                                 QStringLiteral("--password-stdin")};
    const ToolRun wrong = sqlTool(asOperator + select, "errada\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err.trimmed(), anonymous.err.trimmed());
    const ToolRun right = sqlTool(asOperator + select, "segredo\n");
    EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
    EXPECT_EQ(right.out, QStringLiteral("U\nOPERADOR\n"));
}

// With --atomic, the failure of the third INSERT undoes the two before it and leaves 0 rows.
// Without it, the same file leaves 2 rows and still exits 1.
TEST(DbSqlTool, AtomicRunsChangeAllOrNothing)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    etq::db::Connection::createEmbedded(db)->execute(QStringLiteral("CREATE TABLE ORBIS.T (A NUMBER)"));
    QFile f(dir.filePath(QStringLiteral("carga.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO ORBIS.T VALUES (1);\nINSERT INTO ORBIS.T VALUES (2);\nINSERT INTO ORBIS.NADA VALUES (3);\n");
    f.close();
    const ToolRun failed = sqlTool({QStringLiteral("--db"), db, QStringLiteral("--atomic"), QStringLiteral("-f"), f.fileName()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("ORA-00942"))) << failed.err.toStdString();
    const QStringList count{QStringLiteral("--db"), db, QStringLiteral("-c"), QStringLiteral("SELECT COUNT(*) N FROM ORBIS.T")};
    EXPECT_EQ(sqlTool(count).out, QStringLiteral("N\n0\n"));
    // Without --atomic the statements before the failure stay.
    EXPECT_EQ(sqlTool({QStringLiteral("--db"), db, QStringLiteral("-f"), f.fileName()}).exitCode, 1);
    EXPECT_EQ(sqlTool(count).out, QStringLiteral("N\n2\n"));
}

} // namespace
