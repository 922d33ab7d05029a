// What a session may do on the embedded database: log in when the database has users,
// never reach the users table, never manage the files (ATTACH, VACUUM INTO, PRAGMA).
#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/Login.h"

#include <QDir>
#include <functional>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// The one password that OPERADOR is created with and that the good logins below use.
const QString kSecret = QStringLiteral("senha-do-teste");

// A database directory with one user, OPERADOR.
std::shared_ptr<Connection> databaseWithAUser(const QString& dir)
{
    // createEmbedded creates the database and returns the owner's connection. ORBIS.DADOS gives
    // the tests an ordinary table to contrast with the users table.
    auto owner = Connection::createEmbedded(dir);
    owner->execute(QStringLiteral("CREATE TABLE ORBIS.DADOS (X NUMBER)"));
    owner->addUser(QStringLiteral("OPERADOR"), kSecret, HashCost::Minimal);
    return owner;
}

// Runs f and returns the text of the DbError it throws, or <accepted> when it throws nothing, so
// refusals can be compared as strings. Other exception types are not caught.
QString refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.text();
    }
    return QStringLiteral("<accepted>");
}

TEST(DbAccess, ADatabaseWithUsersRefusesAnonymousSessionsLikeAWrongPassword)
{
    QTemporaryDir dir;
    databaseWithAUser(dir.path());
    // Three different failures: no credentials, a wrong password and a blank user name. All three
    // must give the same ORA-01017 text, so the message does not reveal which part was wrong.
    const QString anonymous = refusal([&] { Connection::openEmbedded(dir.path()); });
    const QString wrong = refusal([&] { Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), QStringLiteral("x")); });
    const QString blank = refusal([&] { Connection::openEmbedded(dir.path(), QStringLiteral("  "), kSecret); });
    EXPECT_TRUE(anonymous.startsWith(QStringLiteral("ORA-01017"))) << anonymous.toStdString();
    EXPECT_EQ(anonymous, wrong);
    EXPECT_EQ(anonymous, blank);
    // The login matches the user name regardless of case, and user() reports it in upper case.
    EXPECT_EQ(Connection::openEmbedded(dir.path(), QStringLiteral("operador"), kSecret)->user(), QStringLiteral("OPERADOR"));
    // The owner's administration opens without a login.
    EXPECT_TRUE(Connection::openEmbeddedAsOwner(dir.path())->userExists(QStringLiteral("OPERADOR")));
}

TEST(DbAccess, TheUsersTableIsTheLayersAlone)
{
    QTemporaryDir dir;
    databaseWithAUser(dir.path());
    auto session = Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), kSecret);
    // Every kind of access to ORBIS.USUARIO_SENHA must be refused with ORA-01031. This includes a
    // read hidden in a scalar subquery and a trigger that would fire on the table.
    for (const char* sql : {"SELECT * FROM ORBIS.USUARIO_SENHA",
                            "SELECT USERNAME FROM ORBIS.USUARIO_SENHA",
                            "SELECT (SELECT MAX(SENHA_HASH) FROM ORBIS.USUARIO_SENHA) H FROM DUAL",
                            "INSERT INTO ORBIS.USUARIO_SENHA (USERNAME, SENHA_HASH) VALUES ('X', 'Y')",
                            "UPDATE ORBIS.USUARIO_SENHA SET SENHA_HASH = NULL",
                            "DELETE FROM ORBIS.USUARIO_SENHA",
                            "DROP TABLE ORBIS.USUARIO_SENHA",
                            "ALTER TABLE ORBIS.USUARIO_SENHA RENAME TO VELHA",
                            "CREATE TRIGGER ORBIS.TR_SENHA AFTER INSERT ON ORBIS.USUARIO_SENHA "
                            "BEGIN INSERT INTO ORBIS.DADOS VALUES (1); END;"}) {
        const QString text = refusal([&] { session->execute(QString::fromLatin1(sql)); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("ORA-01031"))) << sql << ": " << text.toStdString();
    }
    // Ordinary tables stay open to the session, and the login still works.
    session->execute(QStringLiteral("INSERT INTO ORBIS.DADOS VALUES (1)"));
    EXPECT_EQ(test::scalar(*session, QStringLiteral("SELECT COUNT(*) FROM ORBIS.DADOS")).toInt(), 1);
    EXPECT_NO_THROW(Connection::openEmbedded(dir.path(), QStringLiteral("OPERADOR"), kSecret));
}

TEST(DbAccess, SessionSqlCannotManageTheFiles)
{
    QTemporaryDir dir;
    auto c = Connection::createEmbedded(dir.path());
    c->execute(QStringLiteral("CREATE TABLE ORBIS.DADOS (X NUMBER)"));
    const QString copy = dir.filePath(QStringLiteral("copia.db"));
    for (const QString& sql : {QStringLiteral("ATTACH DATABASE '%1' AS COPIA").arg(copy),
                               QStringLiteral("DETACH DATABASE ORBIS"),
                               QStringLiteral("VACUUM INTO '%1'").arg(copy),
                               QStringLiteral("VACUUM"),
                               QStringLiteral("PRAGMA writable_schema = ON"),
                               QStringLiteral("PRAGMA ORBIS.journal_mode = DELETE"),
                               QStringLiteral("SELECT load_extension('/tmp/x.so') FROM DUAL")}) {
        const QString text = refusal([&] { c->execute(sql); });
        // Only the ORA- prefix is required, since the exact code may differ per statement. The
        // second check also catches a statement that ran.
        EXPECT_TRUE(text.startsWith(QStringLiteral("ORA-"))) << sql.toStdString() << ": " << text.toStdString();
        EXPECT_NE(text, QStringLiteral("<accepted>")) << sql.toStdString();
    }
    // ATTACH and VACUUM INTO left no file behind, and the table is still there and empty after the
    // DETACH attempt.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS.DADOS")).toInt(), 0);
}

} // namespace
