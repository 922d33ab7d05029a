// Login: a connection with a user name is accepted exactly when the password is right.
#include "DbTestSupport.h"

#include "db/Database.h"
#include "db/PasswordHash.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

const QString kSecret = QStringLiteral("s3nh@-secreta");

void createUsers(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE ORBIS.USUARIO_SENHA (USERNAME VARCHAR2(30) PRIMARY KEY, "
                             "SENHA_HASH VARCHAR2(255) NOT NULL)"));
    c.execute(QStringLiteral("INSERT INTO ORBIS.USUARIO_SENHA (USERNAME, SENHA_HASH) VALUES (:U, :H)"),
              {{QStringLiteral("U"), QStringLiteral("OPERADOR")},
               {QStringLiteral("H"), hashPassword(kSecret, HashCost::Minimal)}});
}

TEST(DbLogin, AcceptedExactlyWithTheRightPassword)
{
    QTemporaryDir dir;
    createUsers(*Connection::openEmbedded(dir.path()));

    auto ok = Connection::openEmbedded(dir.path(), QStringLiteral("operador"), kSecret);
    EXPECT_EQ(ok->user(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(test::scalar(*ok, QStringLiteral("SELECT USER FROM DUAL")).toString(), QStringLiteral("OPERADOR"));

    for (const QString& wrong : {QStringLiteral("S3NH@-SECRETA"), QString(), kSecret + QLatin1Char(' ')}) {
        try {
            Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), wrong);
            FAIL() << "accepted a wrong password";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-01017")));
            EXPECT_FALSE(e.text().contains(kSecret));
        }
    }
    EXPECT_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("NINGUEM"), kSecret), DbError);
}

TEST(DbLogin, MissingUsersTableMeansNobodyLogsIn)
{
    QTemporaryDir dir;
    Connection::openEmbedded(dir.path())->execute(QStringLiteral("CREATE TABLE ORBIS.OUTRA (X NUMBER)"));
    EXPECT_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), kSecret), DbError);
    // Without a user name no login is made.
    EXPECT_NO_THROW(Connection::openEmbedded(dir.path()));
}

TEST(DbLogin, PasswordNeverReachesTheFiles)
{
    QTemporaryDir dir;
    createUsers(*Connection::openEmbedded(dir.path()));
    Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), kSecret);
    QDirIterator it(dir.path(), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(kSecret.toUtf8())) << f.fileName().toStdString();
    }
}

TEST(DbLogin, SecondConnectionThroughTheAliasSharesAnInMemoryDatabase)
{
    Database main(QStringLiteral("Data_Base"));
    auto host = test::memoryConnection();
    createUsers(*host);
    main.adopt(host.get());

    Database login(QStringLiteral("Database_Login_Etiqueta"));
    login.setParams({QStringLiteral("USERNAME=operador"), QStringLiteral("PASSWORD=") + kSecret});
    login.connect();
    EXPECT_TRUE(login.connected());
    EXPECT_EQ(login.connection().user(), QStringLiteral("OPERADOR"));
    login.disconnect();

    login.setParams({QStringLiteral("USERNAME=operador"), QStringLiteral("PASSWORD=errada")});
    EXPECT_THROW(login.connect(), DbError);
    EXPECT_FALSE(login.connected());
}

TEST(DbPasswordHash, IsArgon2idAndVerifies)
{
    const QString h = hashPassword(QStringLiteral("abc"), HashCost::Minimal);
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(verifyPassword(h, QStringLiteral("abc")));
    EXPECT_FALSE(verifyPassword(h, QStringLiteral("abd")));
    EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_NE(h, hashPassword(QStringLiteral("abc"), HashCost::Minimal)); // salted
}

} // namespace
