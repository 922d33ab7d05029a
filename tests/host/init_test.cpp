// Creating a host database directory, with and without the demo plant.
#include "host/HostInit.h"
#include "host/demo/DemoPlant.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Login.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq;

namespace {

// Demo options with both passwords in lowercase, since init refuses capitals. The workstation is
// also given in lowercase, and the demo test later finds it stored as ESTACAO-TESTE.
host::InitOptions demoOptions(const QString& dir)
{
    host::InitOptions options;
    options.directory = dir;
    options.demo = true;
    options.passwords = {QStringLiteral("op-teste"), QStringLiteral("sup-teste")};
    options.workstation = QStringLiteral("estacao-teste");
    return options;
}

// Opens the statement and returns its first column as an integer. The SQL must return a row, as a
// COUNT(*) always does.
qint64 count(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.setSql(sql);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

TEST(HostInit, CreatesTheSchemaWithoutDemoData)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("banco"));
    host::InitOptions options;
    options.directory = dir;
    // Without demo set, init builds only the schema. The directory then opens with no user or
    // password, holds no orders and has no users.
    host::initDatabase(options);
    auto c = db::Connection::openEmbedded(dir);
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.TABELA_PCP")), 0);
    EXPECT_FALSE(db::hasUsers(c->backend()));
}

TEST(HostInit, DemoUsersLogInWithTheirPasswordsOnly)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    host::initDatabase(demoOptions(dir));
    // Login names ignore case: operador and SUPERVISOR both open, each only with its own password.
    // The operator's account with the supervisor's password throws DbError.
    auto op = db::Connection::openEmbedded(dir, QStringLiteral("operador"), QStringLiteral("op-teste"));
    EXPECT_EQ(count(*op, QStringLiteral("SELECT COUNT(*) N FROM ORBIS_PCP.TABELA_PCP")), 5);
    EXPECT_NO_THROW(db::Connection::openEmbedded(dir, QStringLiteral("SUPERVISOR"), QStringLiteral("sup-teste")));
    EXPECT_THROW(db::Connection::openEmbedded(dir, QStringLiteral("operador"), QStringLiteral("sup-teste")),
                 db::DbError);
    // The demo workstation prints into a file of the database directory.
    EXPECT_EQ(count(*op, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'ESTACAO-TESTE'")),
              1);
    db::Query q(*op);
    q.setSql(QStringLiteral("SELECT PORTA_IMPRESSORA_1 FROM ORBIS_PCP.PARAMETRO_BALANCA"));
    q.open();
    // The printer file path is derived from the database directory by demoPrinterFile.
    EXPECT_EQ(q.field(0).asString(), host::demoPrinterFile(dir));
}

TEST(HostInit, RefusesAnExistingDirectoryAndTouchesNothing)
{
    QTemporaryDir tmp;
    QFile mine(tmp.filePath(QStringLiteral("meu.txt")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("dados");
    mine.close();
    // The directory exists and holds meu.txt. init must throw InitError saying já existe and leave
    // meu.txt as the only entry.
    host::InitOptions options = demoOptions(tmp.path());
    try {
        host::initDatabase(options);
        FAIL() << "no error";
    } catch (const host::InitError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("já existe"))) << e.text().toStdString();
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("meu.txt")});
}

TEST(HostInit, AnUnwritablePathFailsClearly)
{
    QTemporaryDir tmp;
    QFile file(tmp.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    host::InitOptions options;
    options.directory = tmp.filePath(QStringLiteral("arquivo/banco"));   // below a plain file
    // init must throw InitError and create nothing at that path.
    EXPECT_THROW(host::initDatabase(options), host::InitError);
    EXPECT_FALSE(QFileInfo::exists(options.directory));
}

TEST(HostInit, DemoPasswordsMustBeGivenAndTypeable)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("demo"));
    // Both calls target the same directory. A missing supervisor password and an operator password
    // with capitals each throw InitError, and neither leaves the directory behind.
    host::InitOptions missing = demoOptions(dir);
    missing.passwords.supervisor.clear();
    EXPECT_THROW(host::initDatabase(missing), host::InitError);
    host::InitOptions capitals = demoOptions(dir);
    capitals.passwords.operador = QStringLiteral("Maiuscula1");
    EXPECT_THROW(host::initDatabase(capitals), host::InitError);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(HostInit, DemoPasswordsComeFromTheSettingsFileOrTheEnvironment)
{
    QTemporaryDir tmp;
    const QString ini = tmp.filePath(QStringLiteral("demo.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[senhas]\noperador=do-arquivo\nsupervisor=tambem\n");
    file.close();
    // Both variables are cleared first so only the file is read. An environment value then
    // overrides only the file's operador entry. With no file at all, the supervisor password is
    // empty while the operator password still comes from the environment.
    qunsetenv("ETQ_DEMO_SENHA_OPERADOR");
    qunsetenv("ETQ_DEMO_SENHA_SUPERVISOR");
    host::DemoPasswords p = host::readDemoPasswords(ini);
    EXPECT_EQ(p.operador, QStringLiteral("do-arquivo"));
    EXPECT_EQ(p.supervisor, QStringLiteral("tambem"));

    qputenv("ETQ_DEMO_SENHA_OPERADOR", "do-ambiente");
    p = host::readDemoPasswords(ini);
    EXPECT_EQ(p.operador, QStringLiteral("do-ambiente"));
    EXPECT_EQ(p.supervisor, QStringLiteral("tambem"));
    p = host::readDemoPasswords(tmp.filePath(QStringLiteral("nao-existe.ini")));
    EXPECT_EQ(p.operador, QStringLiteral("do-ambiente"));
    EXPECT_TRUE(p.supervisor.isEmpty());
    // Cleared again so later tests in the same process do not inherit the value.
    qunsetenv("ETQ_DEMO_SENHA_OPERADOR");
}

TEST(HostInit, Ean13CheckDigit)
{
    // Under the EAN-13 rule, the digits in odd positions of 789123451001 sum to 23, and the even
    // ones sum to 18, times 3 is 54. The total of 77 gives check digit (10 - 7) % 10 = 3. For
    // 400638133393 the total is 20 + 69 = 89, so the check digit is 1.
    EXPECT_EQ(host::ean13(QStringLiteral("789123451001")), QStringLiteral("7891234510013"));
    EXPECT_EQ(host::ean13(QStringLiteral("400638133393")), QStringLiteral("4006381333931"));
}
