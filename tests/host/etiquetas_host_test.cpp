// The etiquetas-host program as people use it: init a demo database, then log in to it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The build puts both programs in one directory, which it names at compile time.
QString program(const char* name)
{
    return QDir(QStringLiteral(ETQ_PROGRAM_DIR)).filePath(QLatin1String(name));
}

// Result of one program run. code stays -1 when the program did not start, did not finish in time
// or did not exit normally, and err then holds the reason.
struct Outcome {
    int code = -1;
    QString out;
    QString err;   // the program's standard error, or why it could not run
};

// Starts the program with the given arguments and environment and writes input to its standard
// input. It then closes standard input, so a program reading a password line sees end of input
// instead of waiting. Start and finish wait up to 30 s and 120 s.
Outcome run(const char* name, const QStringList& args, const QByteArray& input = {},
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program(name), args);
    if (!p.waitForStarted(30000))
        return {-1, {}, program(name) + QStringLiteral(": ") + p.errorString()};
    p.write(input);
    p.closeWriteChannel();
    // A crash or kill counts as a failure, like a timeout, so a test never reads an exit code from
    // a process that did not exit by itself.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, program(name) + QStringLiteral(": ") + p.errorString()};
    // Both outputs are read only after the process has finished, and are decoded as UTF-8.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes an INI file with a [senhas] section holding the operator's and supervisor's passwords and
// returns its path. The tests later pipe the same senha-op value when logging in as operador.
QString writeSettings(const QTemporaryDir& tmp)
{
    const QString ini = tmp.filePath(QStringLiteral("demo.ini"));
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("[senhas]\noperador=senha-op\nsupervisor=senha-sup\n");
    return ini;
}

} // namespace

TEST(EtiquetasHost, DemoDatabaseCountsItsOrdersForTheOperatorAndRefusesAWrongPassword)
{
    QTemporaryDir tmp;
    // init is given a path that does not exist yet. init refuses an existing directory, and the
    // temporary directory itself already exists.
    const QString dir = tmp.filePath(QStringLiteral("x"));
    const Outcome init = run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"),
                                            QStringLiteral("--settings"), writeSettings(tmp)});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();

    const QString count = QStringLiteral("SELECT COUNT(*) N FROM ORBIS_PCP.TABELA_PCP");
    // Logs in as operador with the operator's password piped on standard input and runs one count
    // statement. With blank lines dropped, the output must be the column header N followed by the
    // five demo orders.
    const Outcome ok = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                         QStringLiteral("--password-stdin"), QStringLiteral("-c"), count},
                           "senha-op\n");
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{QStringLiteral("N"), QStringLiteral("5")}));

    // The supervisor's password on the operator's account must fail with exit code 1.
    const Outcome wrong = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                            QStringLiteral("--password-stdin"), QStringLiteral("-c"), count},
                              "senha-sup\n");
    EXPECT_EQ(wrong.code, 1);
    // Without a user the demo database refuses the session like a wrong password.
    const Outcome anonymous = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("-c"),
                                                    QStringLiteral("SELECT 1 X FROM DUAL")});
    EXPECT_EQ(anonymous.code, 1);
    // Standard error must begin with the error code, and nothing may be written to standard
    // output.
    EXPECT_TRUE(anonymous.err.startsWith(QStringLiteral("ORA-01017"))) << anonymous.err.toStdString();
    EXPECT_TRUE(anonymous.out.isEmpty());
    // Only its owner may read it.
    EXPECT_EQ(QFileInfo(dir).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                               QFile::WriteUser | QFile::ExeUser),
              QFileDevice::Permissions());
    // Files, hidden ones included, may carry only read and write bits for the owner, so masking
    // those out must leave nothing. Any group, other or execute bit fails the check. The directory
    // above may also keep its execute bit, which it needs in order to be entered.
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(f.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFileDevice::Permissions())
            << f.fileName().toStdString();
}

TEST(EtiquetasHost, InitRefusesAnExistingDirectory)
{
    QTemporaryDir tmp;
    // The temporary directory exists and is empty. init must fail with exit 1, say já existe on
    // standard error and leave the directory empty.
    const Outcome r = run("etiquetas-host", {QStringLiteral("init"), tmp.path()});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("já existe"))) << r.err.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST(EtiquetasHost, UserAddReadsThePasswordFromStandardInput)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    // A plain init, without --demo, creates the database that the user is then added to.
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir}).code, 0);
    // The new user's password is piped on standard input, and standard output must not echo it
    // back.
    const Outcome add = run("etiquetas-host", {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("pesador"),
                                           QStringLiteral("--db"), dir},
                        "balanca-1\n");
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    EXPECT_FALSE(add.out.contains(QStringLiteral("balanca-1")));
    const QString sql = QStringLiteral("SELECT USER U FROM DUAL");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This login takes the password from the ETIQUETAS_SQL_PASSWORD environment variable instead
    // of standard input, and no input is written.
    env.insert(QStringLiteral("ETIQUETAS_SQL_PASSWORD"), QStringLiteral("balanca-1"));
    const Outcome login = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("pesador"),
                                            QStringLiteral("-c"), sql}, {}, env);
    EXPECT_EQ(login.code, 0) << login.err.toStdString();
    // The session user comes back as PESADOR for the lowercase name given to user add. That is why
    // adding PESADOR next counts as the same name.
    EXPECT_TRUE(login.out.contains(QStringLiteral("PESADOR")));
    // The same name again is refused; so is a password with capitals.
    EXPECT_EQ(run("etiquetas-host", {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("PESADOR"),
                                     QStringLiteral("--db"), dir},
                  "outra\n").code,
              1);
    EXPECT_EQ(run("etiquetas-host", {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("outro"),
                                     QStringLiteral("--db"), dir},
                  "Maiuscula\n").code,
              1);
}

TEST(EtiquetasHost, DemoWithoutPasswordsCreatesNothing)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With both environment variables removed and an empty settings file, init has no source for
    // the demo passwords. It must fail with exit 1 and leave no directory under the name.
    env.remove(QStringLiteral("ETQ_DEMO_SENHA_OPERADOR"));
    env.remove(QStringLiteral("ETQ_DEMO_SENHA_SUPERVISOR"));
    const QString empty = tmp.filePath(QStringLiteral("vazio.ini"));
    QFile(empty).open(QIODevice::WriteOnly);
    const Outcome r = run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"), empty},
                      {}, env);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(EtiquetasHost, AnInitKilledMidwayLeavesNoDatabaseUnderTheName)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    QProcess init;
    init.start(program("etiquetas-host"), {QStringLiteral("init"), dir, QStringLiteral("--demo"),
                                           QStringLiteral("--settings"), writeSettings(tmp)});
    ASSERT_TRUE(init.waitForStarted(30000));
    // Kill it once it is building: its work directory beside the name holds a schema.
    bool building = false;
    // Polls every 5 ms, for up to 6000 rounds or about 30 seconds, while init runs. It looks for a
    // hidden sibling directory whose name starts with .x.init- and that already holds
    // ORBIS_PCP.db.
    for (int i = 0; i < 6000 && !building && init.state() == QProcess::Running; ++i) {
        for (const QFileInfo& f : QDir(tmp.path()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            building = building || (f.fileName().startsWith(QStringLiteral(".x.init-")) &&
                                    QFileInfo::exists(QDir(f.absoluteFilePath()).filePath(QStringLiteral("ORBIS_PCP.db"))));
        if (!building)
            QThread::msleep(5);
    }
    // If init finishes before that directory is seen, there is nothing to interrupt and the test
    // stops here.
    ASSERT_TRUE(building) << "the init ended before it could be interrupted";
    init.kill();
    init.waitForFinished(30000);
    // After the kill the target name must not exist, so a half-built database never appears under
    // it.
    EXPECT_FALSE(QFileInfo::exists(dir));
    // A new init under the same name succeeds.
    const Outcome again = run("etiquetas-host", {QStringLiteral("init"), dir});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("main.db"))));
}

TEST(EtiquetasHost, PasswordsNeverTravelOnTheCommandLine)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"),
                                     writeSettings(tmp)}).code,
              0);
    const QString sql = QStringLiteral("SELECT USER U FROM DUAL");
    // Refused, with what to do instead.
    const Outcome given = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                                QStringLiteral("--password"), QStringLiteral("senha-op"), QStringLiteral("-c"), sql});
    EXPECT_EQ(given.code, 2);
    EXPECT_TRUE(given.err.contains(QStringLiteral("--password-stdin")) && given.err.contains(QStringLiteral("ETIQUETAS_SQL_PASSWORD")))
        << given.err.toStdString();
    EXPECT_TRUE(given.out.isEmpty());

    // A running session: its command line does not hold the password, and core dumps are off
    // in the host program while it waits for one.
    QProcess session;
    session.start(program("etiquetas-sql"), {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                             QStringLiteral("--password-stdin"), QStringLiteral("-c"), sql});
    ASSERT_TRUE(session.waitForStarted(30000));
    // Reads the session's argument list from /proc while the session still waits for its password,
    // which has not been written yet. The arguments are separated by NUL bytes, and contains()
    // searches the raw bytes.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(session.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray args = cmdline.readAll();
    EXPECT_TRUE(args.contains("--password-stdin"));
    session.write("senha-op\n");
    session.closeWriteChannel();
    ASSERT_TRUE(session.waitForFinished(60000));
    EXPECT_EQ(session.exitCode(), 0) << session.readAllStandardError().toStdString();
    EXPECT_TRUE(session.readAllStandardOutput().contains("OPERADOR"));
    // The password is checked against the argument bytes captured before it was sent, so the check
    // covers the whole time the session waited.
    EXPECT_FALSE(args.contains("senha-op"));

    QProcess add;
    add.start(program("etiquetas-host"), {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("novo"),
                                          QStringLiteral("--db"), dir});
    ASSERT_TRUE(add.waitForStarted(30000));
    QByteArray limits;
    // /proc/<pid>/limits pads its columns with runs of spaces. simplified() collapses them, so the
    // core file row with soft and hard limits of zero reads as this string.
    const QByteArray noCore("Max core file size 0 0 bytes");
    // Polls for up to 2000 rounds of 5 ms, about 10 seconds, until the limit shows. The password
    // is written only afterwards, so the limits are read while user add waits on standard input.
    for (int i = 0; i < 2000 && !limits.contains(noCore); ++i) {
        QFile f(QStringLiteral("/proc/%1/limits").arg(add.processId()));
        if (f.open(QIODevice::ReadOnly))
            limits = f.readAll().simplified();
        QThread::msleep(5);
    }
    EXPECT_TRUE(limits.contains(noCore)) << limits.toStdString();
    add.write("nova-senha\n");
    add.closeWriteChannel();
    ASSERT_TRUE(add.waitForFinished(60000));
    EXPECT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();

    // Bytes that are not UTF-8 are refused, not turned into another password.
    const Outcome invalid = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                                  QStringLiteral("--password-stdin"), QStringLiteral("-c"), sql},
                                QByteArray("senha-op\xff\n"));
    // A password line that is not valid UTF-8 must end with exit code 2, as the refused --password
    // did, rather than logging in.
    EXPECT_EQ(invalid.code, 2);
}

TEST(EtiquetasHost, RunRefusesANonNumericLanguageAndAScreensFolderItCannotWrite)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"),
                                     writeSettings(tmp)}).code,
              0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the graphical run start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // --language abc is not a number. The run must fail with a nonzero code and name the option in
    // its error.
    const Outcome language = run("etiquetas-host", {QStringLiteral("run"), QStringLiteral("--db"), dir, QStringLiteral("--user"),
                                                    QStringLiteral("operador"), QStringLiteral("--password-stdin"),
                                                    QStringLiteral("--language"), QStringLiteral("abc")},
                                 "senha-op\n", env);
    EXPECT_NE(language.code, 0);
    EXPECT_TRUE(language.err.contains(QStringLiteral("--language"))) << language.err.toStdString();
    // A folder under a plain file cannot be made, not even by root.
    const QString file = tmp.filePath(QStringLiteral("arquivo"));
    QFile(file).open(QIODevice::WriteOnly);
    // The screens path lies below a plain file, so the folder cannot be created. The run must exit
    // with code 1 and put that file's path in its error.
    const Outcome screens = run("etiquetas-host", {QStringLiteral("run"), QStringLiteral("--db"), dir, QStringLiteral("--user"),
                                                   QStringLiteral("operador"), QStringLiteral("--password-stdin"),
                                                   QStringLiteral("--screens"), file + QStringLiteral("/telas")},
                                "senha-op\n", env);
    EXPECT_EQ(screens.code, 1) << screens.err.toStdString();
    EXPECT_TRUE(screens.err.contains(file)) << screens.err.toStdString();
}

// A server that does not answer: the run says which server and why, and a password written
// into the location (as libpq allows) is never shown.
TEST(EtiquetasHost, RunOnAServerThatDoesNotAnswerNamesItWithoutItsPassword)
{
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Both locations point at the temporary directory and port 5999, each carrying a password of
    // its own. The first uses libpq keywords; the second is a URL whose path is percent-encoded so
    // its slashes stay inside the host part. libpq reads a host that starts with a slash as a
    // socket directory, and no server listens in this new one.
    const QStringList locations = {
        QStringLiteral("host=%1 port=5999 dbname=planta password=segredo-do-local").arg(tmp.path()),
        QStringLiteral("postgresql://dono:segredo-do-local@%1:5999/planta").arg(QString(QUrl::toPercentEncoding(tmp.path()))),
    };
    for (const QString& location : locations) {
        const Outcome r = run("etiquetas-host", {QStringLiteral("run"), QStringLiteral("--db"), location,
                                                 QStringLiteral("--user"), QStringLiteral("operador"),
                                                 QStringLiteral("--password-stdin")},
                              "senha-op\n", env);
        // Output and error are searched together, so neither password may leak through either
        // stream, while the error still names the code and the port.
        EXPECT_EQ(r.code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("ORA-12541"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("5999"))) << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("segredo-do-local"))) << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains(QStringLiteral("senha-op"))) << r.err.toStdString();
    }
}

TEST(EtiquetasHost, SqlShellRunsHostRoutinesOnTheDemoPlantUnlessToldNotTo)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"),
                                     writeSettings(tmp)})
                  .code,
              0);
    // The password comes through standard input: a command line is refused.
    const QStringList login = {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                               QStringLiteral("--password-stdin")};
    // The two -c steps run in order in one session: the block sets the session's number format,
    // then TO_CHAR formats 1234.5. The expected 1.234,50 shows that the group separator '.' and
    // the decimal separator ',' took effect.
    const QStringList steps = {QStringLiteral("-c"), QStringLiteral("BEGIN ORBIS.SET_NLS_PARAMETERS; END;"),
                               QStringLiteral("-c"), QStringLiteral("SELECT TO_CHAR(1234.5,'FM9G990D00') X FROM DUAL")};
    const Outcome nls = run("etiquetas-sql", login + steps, "senha-op\n");
    EXPECT_EQ(nls.code, 0) << nls.err.toStdString();
    // The whole output is compared, so nothing but the header line X and the value may be printed.
    EXPECT_EQ(nls.out, QStringLiteral("X\n1.234,50\n"));

    // With --no-host-routines, ORBIS.SET_NLS_PARAMETERS is not available, so the first step fails
    // with PLS-00201 and exit code 1.
    const Outcome without = run("etiquetas-sql", login + QStringList{QStringLiteral("--no-host-routines")} + steps, "senha-op\n");
    EXPECT_EQ(without.code, 1);
    EXPECT_TRUE(without.err.contains(QStringLiteral("PLS-00201"))) << without.err.toStdString();
}
