// Database users: argon2id hashes, logins, and the user list the release dialog reads.
#include "host/Users.h"
#include "support/HostDb.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

using namespace etq;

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

TEST(HostUsers, OnlyTheHashIsStored)
{
    test::HostDb db;
    db.addUser(QStringLiteral("conferente"), QStringLiteral("minha-senha"));
    const QString hash = db.scalar(QStringLiteral("SELECT SENHA_HASH FROM ORBIS.USUARIO_SENHA WHERE USERNAME = 'CONFERENTE'"))
                             .toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("minha-senha")));
}

TEST(HostUsers, UsersAreListedWithDistinctIds)
{
    test::HostDb db;   // the session user is the first
    db.addUser(QStringLiteral("supervisor"));
    const QVariant first = db.scalar(QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS \n  WHERE USERNAME = :USUARIO "),
                                     {{"USUARIO", QStringLiteral("OPERADOR")}});
    const QVariant second = db.scalar(QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS \n  WHERE USERNAME = :USUARIO "),
                                      {{"USUARIO", QStringLiteral("SUPERVISOR")}});
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.toLongLong(), second.toLongLong());
}

TEST(HostUsers, RefusesADuplicateOrAnInvalidName)
{
    test::HostDb db;
    EXPECT_TRUE(host::userExists(db.connection(), QStringLiteral("operador")));
    EXPECT_THROW(db.addUser(QStringLiteral("Operador")), db::DbError);
    for (const char* bad : {"", "1abc", "com espaco", "x'--", "nome-com-hifen"})
        EXPECT_THROW(db.addUser(QString::fromLatin1(bad)), db::DbError) << bad;
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.USUARIO_SENHA")), 1);
}
