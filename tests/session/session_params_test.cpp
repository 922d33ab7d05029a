// The parameter rows the host leaves for the module.
#include "session/SessionParams.h"
#include "support/HostDb.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::session;

namespace {
// Writes one raw session row; order becomes N_VALUE, which sets its place in the result.
void row(test::HostDb& db, const QString& name, const QString& value, int order)
{
    db.insert(QStringLiteral("ORBIS.ORBIS_SESSION"), {{"NAME", name}, {"C_VALUE", value}, {"N_VALUE", order}});
}
} // namespace

// Only names starting with "*BDE*" are taken, sorted by N_VALUE, as NAME=VALUE lines ending in a
// newline; every "*BDE*" is removed from the name, so "*BDE*X*BDE*Y" becomes "XY".
TEST(SincronizaParametrosSessao, TurnsTheModulesRowsIntoLinesInOrderAndUsesThemOnce)
{
    test::HostDb db;
    row(db, QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    row(db, QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("1"), 1);
    row(db, QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("a=b"), 3);
    row(db, QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    row(db, QStringLiteral("x*BDE*"), QStringLiteral("fica"), 4);

    EXPECT_EQ(SincronizaParametrosSessao(),
              QStringLiteral("DEFAULT COMPANY=1\nLANGUAGE=3\nXY=a=b\n"));
    // The OUTRO row and "x*BDE*", which only ends with the pattern, stay; the used rows are
    // deleted, so a second call gives an empty text.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 2);
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
}

// Without any "*BDE*" rows the text is empty and rows of other kinds are not deleted.
TEST(SincronizaParametrosSessao, WithoutRowsGivesAnEmptyText)
{
    test::HostDb db;
    row(db, QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 1);
}

// The star matches only itself, so "XBDEX" is not taken, and lower-case "*bde*" is not taken
// either.
TEST(SincronizaParametrosSessao, StarIsAnOrdinaryCharacterOfThePattern)
{
    test::HostDb db;
    row(db, QStringLiteral("XBDEXLANGUAGE"), QStringLiteral("2"), 1);
    row(db, QStringLiteral("*bde*LANGUAGE"), QStringLiteral("2"), 2);   // the pattern's case counts
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 2);
}

// A second connection as the same user writes its own LANGUAGE row; each session sees only its own
// row, so the module reads "1" and deletes it while the other session's "3" stays.
TEST(SincronizaParametrosSessao, TwoHostsOnOneDatabaseKeepTheirRowsApart)
{
    test::HostDb db; // the first host's session is the module's connection
    auto other = db::Connection::openEmbedded(db.connection().location(), db.user(), db.password());
    auto write = [](db::Connection& c, const QString& language) {
        db::Query q(c);
        q.setSql(QStringLiteral("INSERT INTO ORBIS.ORBIS_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, 1)"));
        q.setParam(QStringLiteral("N"), QStringLiteral("*BDE*LANGUAGE"));
        q.setParam(QStringLiteral("V"), language);
        q.execSQL();
    };
    write(db.connection(), QStringLiteral("1"));
    write(*other, QStringLiteral("3"));
    // Each session sees only its own row, and the module reads and deletes only its host's.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 1);
    EXPECT_EQ(SincronizaParametrosSessao(), QStringLiteral("LANGUAGE=1\n"));
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 0);
    db::Query left(*other);
    left.setSql(QStringLiteral("SELECT C_VALUE FROM ORBIS.ORBIS_SESSION"));
    left.open();
    ASSERT_EQ(left.recordCount(), 1);
    EXPECT_EQ(left.field(0).asString(), QStringLiteral("3"));
    // A delete of the other session's own takes only its rows.
    db::Query del(*other);
    // The other session's delete uses the same pattern as the module and removes its own row.
    del.setSql(QStringLiteral("delete orbis.orbis_session where name like '*BDE*%'"));
    del.execSQL();
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION_LINHAS")), 0);
}
