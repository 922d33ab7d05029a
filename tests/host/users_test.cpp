// Database users: argon2id hashes, logins, and the user list the release dialog reads.
#include "host/Users.h"
#include "support/HostDb.h"

#include "db/DbError.h"
#include "host/Schema.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq;

// The name is given in lowercase and the session reports it in capitals; a wrong password, an
// empty one or an unknown user each throw DbError.
TEST(HostUsers, AUserLogsInExactlyWithItsPassword)
{
    test::HostDb db;
    db.addUser(QStringLiteral("balanceiro"), QStringLiteral("segredo1"));
    const QString where = db.connection().location();
    auto session = db::Connection::openEmbedded(where, QStringLiteral("balanceiro"), QStringLiteral("segredo1"));
    EXPECT_EQ(session->user(), QStringLiteral("BALANCEIRO"));
    EXPECT_THROW(db::Connection::openEmbedded(where, QStringLiteral("BALANCEIRO"), QStringLiteral("segredo2")),
                 db::DbError);
    EXPECT_THROW(db::Connection::openEmbedded(where, QStringLiteral("BALANCEIRO"), QString()), db::DbError);
    EXPECT_THROW(db::Connection::openEmbedded(where, QStringLiteral("NINGUEM"), QStringLiteral("segredo1")),
                 db::DbError);
}

TEST(HostUsers, OnlyTheHashIsStoredAndSessionSqlCannotReachIt)
{
    QTemporaryDir dir;
    {
        // The owner connection lives only in this block, so it is gone before the files are read
        // below.
        auto owner = db::Connection::createEmbedded(dir.path());
        host::createSchema(*owner);
        host::addUser(*owner, QStringLiteral("conferente"), QStringLiteral("minha-senha"), host::HashCost::Minimal);
        EXPECT_TRUE(host::userExists(*owner, QStringLiteral("Conferente")));
    }
    // The files hold the argon2id hash, never the password.
    QByteArray all;
    // Every file directly in the database folder, without its subfolders, is read into one buffer
    // that is then searched for the hash marker and the password.
    QDirIterator it(dir.path(), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        all += f.readAll();
    }
    EXPECT_TRUE(all.contains("$argon2id$"));
    EXPECT_FALSE(all.contains("minha-senha"));
    // Not even the user itself reads or changes the table through SQL.
    auto session = db::Connection::openEmbedded(dir.path(), QStringLiteral("conferente"), QStringLiteral("minha-senha"));
    // Each statement reads, joins, changes, drops or wraps the password table, or does so inside a
    // block; each must fail with ORA-01031, except the view, whose creation may pass while reading
    // through it must not.
    for (const char* sql : {"SELECT SENHA_HASH FROM ORBIS.USUARIO_SENHA",
                            "SELECT COUNT(*) FROM ORBIS_RH.FUNCIONARIO F, ORBIS.USUARIO_SENHA U WHERE 1 = 0",
                            "UPDATE ORBIS.USUARIO_SENHA SET SENHA_HASH = 'x'",
                            "DELETE FROM ORBIS.USUARIO_SENHA",
                            "INSERT INTO ORBIS.USUARIO_SENHA (USERNAME, SENHA_HASH) VALUES ('INTRUSO', 'x')",
                            "DROP TABLE ORBIS.USUARIO_SENHA",
                            "CREATE VIEW ORBIS.V_SENHAS AS SELECT SENHA_HASH FROM ORBIS.USUARIO_SENHA",
                            "BEGIN DELETE FROM ORBIS.USUARIO_SENHA; END;"}) {
        try {
            session->execute(QString::fromLatin1(sql));
            // A view may be created; reading through it is what is refused.
            if (QByteArray(sql).startsWith("CREATE VIEW")) {
                EXPECT_THROW(session->execute(QStringLiteral("SELECT * FROM ORBIS.V_SENHAS")), db::DbError);
                continue;
            }
            // Any statement other than the view that ran without throwing is a failure.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-01031"))) << sql << ": " << e.text().toStdString();
        }
    }
    // After the refusals the session still works and the user is still there.
    EXPECT_TRUE(host::userExists(*session, QStringLiteral("CONFERENTE")));
}

TEST(HostUsers, UsersAreListedWithDistinctIds)
{
    test::HostDb db;   // the session user is the first
    db.addUser(QStringLiteral("supervisor"));
    // USER_ID is looked up by name for the session user and for the one added; the two ids must
    // differ.
    const QVariant first = db.scalar(QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS \n  WHERE USERNAME = :USUARIO "),
                                     {{"USUARIO", QStringLiteral("OPERADOR")}});
    const QVariant second = db.scalar(QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS \n  WHERE USERNAME = :USUARIO "),
                                      {{"USUARIO", QStringLiteral("SUPERVISOR")}});
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.toLongLong(), second.toLongLong());
}

// A second name differing only in case counts as a duplicate; an empty name, a leading digit, a
// space, a quote or a hyphen is refused, and afterwards ALL_USERS still holds only the session
// user.
TEST(HostUsers, RefusesADuplicateOrAnInvalidName)
{
    test::HostDb db;
    EXPECT_TRUE(host::userExists(db.connection(), QStringLiteral("operador")));
    EXPECT_THROW(db.addUser(QStringLiteral("Operador")), db::DbError);
    for (const char* bad : {"", "1abc", "com espaco", "x'--", "nome-com-hifen"})
        EXPECT_THROW(db.addUser(QString::fromLatin1(bad)), db::DbError) << bad;
    EXPECT_EQ(db.count(QStringLiteral("ALL_USERS")), 1);
}
