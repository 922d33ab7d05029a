// Key sets in ORBIS.CLAUSULA_IN.
#include "session/KeySets.h"
#include "session/SessionError.h"
#include "support/HostDb.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::session;

// InsereClausulaIn puts each value into a column by its type under the given CHAVE: int, double
// and qint64 go to NUMERO, text to CARACTER and a date-time to DATA.
TEST(KeySets, ValuesGoToTheColumnOfTheirKind)
{
    test::HostDb db;
    InsereClausulaIn(9, 123);
    InsereClausulaIn(9, 2.5);
    InsereClausulaIn(9, QVariant::fromValue<qint64>(9000000001LL));
    InsereClausulaIn(0, QStringLiteral("D"));
    InsereClausulaIn(1, QDateTime(QDate(2026, 12, 14), QTime(0, 0)));

    EXPECT_EQ(db.count(QStringLiteral("ORBIS.CLAUSULA_IN"), QStringLiteral("CHAVE = 9 AND NUMERO IS NOT NULL")), 3);
    // The sum 123 + 2.5 + 9000000001 = 9000000126.5 shows the 64-bit value was stored whole and
    // not cut to 32 bits.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(NUMERO) FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 9")).toDouble(),
              123 + 2.5 + 9000000001.0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CARACTER FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 0")).toString(),
              QStringLiteral("D"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DATA FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 1")).toDateTime(),
              QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
}

// Key 0 collects D and T, so the subquery picks lines a and c but not the M line; ApagaClausulaIn
// first clears any earlier set 0.
TEST(KeySets, ASetServesAsTheRightSideOfAnIn)
{
    test::HostDb db;
    const qint64 a = db.line({{"TIPO_PROCESSO", QStringLiteral("D")}});
    db.line({{"TIPO_PROCESSO", QStringLiteral("M")}});
    const qint64 c = db.line({{"TIPO_PROCESSO", QStringLiteral("T")}});
    ApagaClausulaIn(0);
    InsereClausulaIn(0, QStringLiteral("D"));
    InsereClausulaIn(0, QStringLiteral("T"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT SUM(ID_LINHA_PRODUCAO) FROM ORBIS_PCP.LINHA_PRODUCAO WHERE TIPO_PROCESSO IN "
                  "(SELECT CARACTER FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 0)")).toLongLong(),
              a + c);
}

// ApagaClausulaIn deletes only the rows of its own key: both rows of 9 go, the row of 88 stays.
TEST(KeySets, EmptyingASetLeavesTheOthers)
{
    test::HostDb db;
    InsereClausulaIn(9, 1);
    InsereClausulaIn(9, 2);
    InsereClausulaIn(88, 3);
    ApagaClausulaIn(9);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.CLAUSULA_IN"), QStringLiteral("CHAVE = 9")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.CLAUSULA_IN"), QStringLiteral("CHAVE = 88")), 1);
}

// A null, a bool and a string list are each refused with SessionError, and the final count of zero
// shows none of them left a row behind.
TEST(KeySets, RefusesValuesOfAnUnsupportedKind)
{
    test::HostDb db;
    for (const QVariant& bad : {QVariant(), QVariant(true), QVariant(QStringList{QStringLiteral("x")})}) {
        try {
            InsereClausulaIn(5, bad);
            FAIL() << "accepted " << bad.typeName();
        } catch (const SessionError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(db.count(QStringLiteral("ORBIS.CLAUSULA_IN")), 0);
}
