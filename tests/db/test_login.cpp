// Login: a connection with a user name is accepted exactly when the password is right.
#include "DbTestSupport.h"

#include "db/Database.h"
#include "db/Login.h"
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
    c.addUser(QStringLiteral("OPERADOR"), kSecret, HashCost::Minimal);
}

TEST(DbLogin, AcceptedExactlyWithTheRightPassword)
{
    QTemporaryDir dir;
    createUsers(*Connection::createEmbedded(dir.path()));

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
    Connection::createEmbedded(dir.path())->execute(QStringLiteral("CREATE TABLE ORBIS.OUTRA (X NUMBER)"));
    EXPECT_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), kSecret), DbError);
    // Without a user name no login is made.
    EXPECT_NO_THROW(Connection::openEmbedded(dir.path()));
}

TEST(DbLogin, PasswordNeverReachesTheFiles)
{
    QTemporaryDir dir;
    createUsers(*Connection::createEmbedded(dir.path()));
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

namespace {

TEST(DbLogin, UnknownUserAndWrongPasswordLookTheSameAndCostAVerification)
{
    QTemporaryDir dir;
    createUsers(*Connection::createEmbedded(dir.path()));
    auto refusal = [&](const QString& user, const QString& password) {
        try {
            Connection::openEmbedded(dir.path(), user, password);
        } catch (const DbError& e) {
            return e.text();
        }
        return QStringLiteral("<accepted>");
    };
    const int before = dummyVerifications();
    const QString wrong = refusal(QStringLiteral("OPERADOR"), QStringLiteral("errada"));
    EXPECT_EQ(dummyVerifications(), before); // a known user verifies its own hash
    const QString unknown = refusal(QStringLiteral("NINGUEM"), kSecret);
    EXPECT_EQ(dummyVerifications(), before + 1);
    EXPECT_EQ(wrong, unknown);
    EXPECT_EQ(wrong, QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

TEST(DbLogin, RepeatedFailuresWithinAMinuteSlowTheNextAttemptDown)
{
    using namespace std::chrono;
    LoginThrottle throttle;
    const auto t0 = LoginThrottle::Clock::now();
    const QString user = QStringLiteral("db\nOPERADOR");
    std::vector<milliseconds> delays;
    for (int i = 0; i < 10; ++i) {
        delays.push_back(throttle.delayBefore(user, t0 + seconds(i)));
        throttle.failed(user, t0 + seconds(i));
    }
    const std::vector<milliseconds> expected{0ms, 0ms, 0ms, 250ms, 500ms, 1000ms, 2000ms, 4000ms, 8000ms, 8000ms};
    EXPECT_EQ(delays, expected);
    // Other users are not slowed down; failures older than a minute no longer count.
    EXPECT_EQ(throttle.delayBefore(QStringLiteral("db\nSUPERVISOR"), t0 + seconds(10)), 0ms);
    EXPECT_EQ(throttle.delayBefore(user, t0 + seconds(65)), 500ms); // four failures left in the minute
    EXPECT_EQ(throttle.delayBefore(user, t0 + seconds(70)), 0ms);
    // A good login clears the count.
    throttle.failed(user, t0 + seconds(71));
    throttle.failed(user, t0 + seconds(71));
    throttle.failed(user, t0 + seconds(71));
    throttle.succeeded(user);
    EXPECT_EQ(throttle.delayBefore(user, t0 + seconds(72)), 0ms);
}

TEST(DbLogin, APasswordThatIsNotValidTextIsRefusedNotReplaced)
{
    EXPECT_FALSE(passwordFromUtf8(QByteArray("senha\xff", 6)).has_value());
    EXPECT_FALSE(passwordFromUtf8(QByteArray("\xc3", 1)).has_value());
    EXPECT_EQ(passwordFromUtf8(QByteArray("a\xc3\xa7\xc3\xa3o")), QStringLiteral("ação"));
    const QString loneSurrogate = QStringLiteral("abc") + QChar(0xD800);
    EXPECT_FALSE(isValidPassword(loneSurrogate));
    EXPECT_THROW(hashPassword(loneSurrogate, HashCost::Minimal), DbError);
    // "abc?" is what the lone surrogate would have become: it must not log in as that.
    QTemporaryDir dir;
    auto owner = Connection::createEmbedded(dir.path());
    owner->addUser(QStringLiteral("OPERADOR"), QStringLiteral("abc?"), HashCost::Minimal);
    EXPECT_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), loneSurrogate), DbError);
    EXPECT_NO_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), QStringLiteral("abc?")));
}

} // namespace
