// The etiquetas-host program as people use it: init a demo database, then log in to it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build puts both programs in one directory, which it names at compile time.
QString program(const char* name)
{
    return QDir(QStringLiteral(ETQ_PROGRAM_DIR)).filePath(QLatin1String(name));
}

struct Outcome {
    int code = -1;
    QString out;
    QString err;   // the program's standard error, or why it could not run
};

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
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, program(name) + QStringLiteral(": ") + p.errorString()};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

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
    const QString dir = tmp.filePath(QStringLiteral("x"));
    const Outcome init = run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"),
                                            QStringLiteral("--settings"), writeSettings(tmp)});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();

    const QString count = QStringLiteral("SELECT COUNT(*) N FROM ORBIS_PCP.TABELA_PCP");
    const Outcome ok = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                         QStringLiteral("--password"), QStringLiteral("senha-op"), QStringLiteral("-c"), count});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{QStringLiteral("N"), QStringLiteral("5")}));

    const Outcome wrong = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                                            QStringLiteral("--password"), QStringLiteral("senha-sup"), QStringLiteral("-c"), count});
    EXPECT_EQ(wrong.code, 1);
}

TEST(EtiquetasHost, InitRefusesAnExistingDirectory)
{
    QTemporaryDir tmp;
    const Outcome r = run("etiquetas-host", {QStringLiteral("init"), tmp.path()});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("já existe"))) << r.err.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST(EtiquetasHost, UserAddReadsThePasswordFromStandardInput)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir}).code, 0);
    const Outcome add = run("etiquetas-host", {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("pesador"),
                                           QStringLiteral("--db"), dir},
                        "balanca-1\n");
    ASSERT_EQ(add.code, 0) << add.err.toStdString();
    EXPECT_FALSE(add.out.contains(QStringLiteral("balanca-1")));
    const QString sql = QStringLiteral("SELECT USER U FROM DUAL");
    const Outcome login = run("etiquetas-sql", {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("pesador"),
                                            QStringLiteral("--password"), QStringLiteral("balanca-1"), QStringLiteral("-c"), sql});
    EXPECT_EQ(login.code, 0) << login.err.toStdString();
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
    env.remove(QStringLiteral("ETQ_DEMO_SENHA_OPERADOR"));
    env.remove(QStringLiteral("ETQ_DEMO_SENHA_SUPERVISOR"));
    const QString empty = tmp.filePath(QStringLiteral("vazio.ini"));
    QFile(empty).open(QIODevice::WriteOnly);
    const Outcome r = run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"), empty},
                      {}, env);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(EtiquetasHost, SqlShellRunsHostRoutinesOnTheDemoPlantUnlessToldNotTo)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("x"));
    ASSERT_EQ(run("etiquetas-host", {QStringLiteral("init"), dir, QStringLiteral("--demo"), QStringLiteral("--settings"),
                                     writeSettings(tmp)})
                  .code,
              0);
    const QStringList login = {QStringLiteral("--db"), dir, QStringLiteral("--user"), QStringLiteral("operador"),
                               QStringLiteral("--password"), QStringLiteral("senha-op")};
    const QStringList steps = {QStringLiteral("-c"), QStringLiteral("BEGIN ORBIS.SET_NLS_PARAMETERS; END;"),
                               QStringLiteral("-c"), QStringLiteral("SELECT TO_CHAR(1234.5,'FM9G990D00') X FROM DUAL")};
    const Outcome nls = run("etiquetas-sql", login + steps);
    EXPECT_EQ(nls.code, 0) << nls.err.toStdString();
    EXPECT_EQ(nls.out, QStringLiteral("X\n1.234,50\n"));

    const Outcome without = run("etiquetas-sql", login + QStringList{QStringLiteral("--no-host-routines")} + steps);
    EXPECT_EQ(without.code, 1);
    EXPECT_TRUE(without.err.contains(QStringLiteral("PLS-00201"))) << without.err.toStdString();
}
