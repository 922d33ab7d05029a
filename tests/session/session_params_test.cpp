// The parameter rows the host leaves for the module.
#include "session/SessionParams.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::session;

namespace {
void row(test::HostDb& db, const QString& name, const QString& value, int order)
{
    db.insert(QStringLiteral("ORBIS.ORBIS_SESSION"), {{"NAME", name}, {"C_VALUE", value}, {"N_VALUE", order}});
}
} // namespace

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
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 2);
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
}

TEST(SincronizaParametrosSessao, WithoutRowsGivesAnEmptyText)
{
    test::HostDb db;
    row(db, QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 1);
}

TEST(SincronizaParametrosSessao, StarIsAnOrdinaryCharacterOfThePattern)
{
    test::HostDb db;
    row(db, QStringLiteral("XBDEXLANGUAGE"), QStringLiteral("2"), 1);
    row(db, QStringLiteral("*bde*LANGUAGE"), QStringLiteral("2"), 2);   // the pattern's case counts
    EXPECT_EQ(SincronizaParametrosSessao(), QString());
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.ORBIS_SESSION")), 2);
}
