// Named parameters: found by the same scanner the rewriter uses, so colons inside
// literals, comments and "::" never start one.
#include "DbTestSupport.h"

#include "db/SqlToken.h"

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

struct ParamCase {
    const char* sql;
    const char* names; // comma-separated, in order of first appearance
};

class DbParameterNames : public ::testing::TestWithParam<ParamCase> {};

const ParamCase kParamCases[] = {
    {"SELECT * FROM T WHERE A = :A AND B = :b", "A,b"},
    {"SELECT :X, :x, :Y FROM DUAL", "X,Y"},
    {"SELECT ':A' FROM DUAL", ""},
    {"SELECT 1 FROM DUAL -- :A\n WHERE 1 = :B", "B"},
    {"SELECT 1 /* :A */ FROM DUAL", ""},
    {"BEGIN PKG.V ::= :VALOR; END;", "VALOR"},
    {"SELECT TO_CHAR(SYSDATE, 'HH24:MI:SS') FROM DUAL", ""},
    {"SELECT \":A\" FROM T", ""},
    {"WHERE K = :1", "1"},
    {"SELECT 1 FROM DUAL /*X(R) WHERE A = ::A X(R)*/", ""},
    {"SELECT 1 FROM DUAL /*X(I)*/ WHERE A = :A /*X(F)*/", "A"},
    {"WHERE A=:A_1 AND B=:B$2 AND C=:C#3", "A_1,B$2,C#3"},
    {"SELECT 'it''s :not' FROM DUAL WHERE A = :YES", "YES"},
};

TEST_P(DbParameterNames, AreParsedFromTheText)
{
    const ParamCase& tc = GetParam();
    const QString expected = QString::fromLatin1(tc.names);
    EXPECT_EQ(parameterNames(QString::fromUtf8(tc.sql)),
              expected.isEmpty() ? QStringList() : expected.split(QLatin1Char(',')))
        << tc.sql;
}

void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.sql; }

INSTANTIATE_TEST_SUITE_P(Texts, DbParameterNames, ::testing::ValuesIn(kParamCases),
                         [](const ::testing::TestParamInfo<ParamCase>& info) { return std::to_string(info.index); });

TEST(DbParams, DoubledColonIsOneLiteralColonInTheStatement)
{
    auto c = test::memoryConnection();
    // Outside a literal "::" reaches the database as ":"; inside a literal it stays as written.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT 'a::b' FROM DUAL")).toString(), QStringLiteral("a::b"));
    Query q(*c);
    q.setSql(QStringLiteral("BEGIN ORBIS_PCP.PKG_LOTE_ENTRADA.V_MOTIVO ::= :MOTIVO; END;"));
    ASSERT_EQ(q.params().size(), 1);
    q.setText(QStringLiteral("motivo"), QStringLiteral("02-falha"));
    q.execSQL();
    EXPECT_EQ(c->packageVariable(QStringLiteral("orbis_pcp.pkg_lote_entrada.v_motivo")).toString(),
              QStringLiteral("02-falha"));
}

TEST(DbParams, ValuesSurviveASqlRewriteWhileTheirNamesRemain)
{
    Query q;
    q.setSql(QStringLiteral("SELECT 1 FROM DUAL WHERE A = :A AND B = :B"));
    q.setInteger(QStringLiteral("A"), 1);
    q.setText(QStringLiteral("B"), QStringLiteral("x"));
    // Switching an optional block on: its doubled colons become parameters.
    q.setSql(QStringLiteral("SELECT 1 FROM DUAL WHERE B = :b /*X(I)*/ AND C = :C /*X(F)*/"));
    ASSERT_EQ(q.params().size(), 2);
    EXPECT_EQ(q.params()[0].name, QStringLiteral("b"));
    EXPECT_EQ(q.paramValue(QStringLiteral("B")).toString(), QStringLiteral("x"));
    EXPECT_FALSE(q.paramValue(QStringLiteral("C")).isValid());
    EXPECT_FALSE(q.hasParam(QStringLiteral("A")));
    EXPECT_THROW(q.setInteger(QStringLiteral("A"), 2), DbError);
    EXPECT_THROW(q.paramValue(QStringLiteral("A")), DbError);
    q.addSql(QStringLiteral("AND D = :D"));
    EXPECT_TRUE(q.hasParam(QStringLiteral("d")));
    EXPECT_EQ(q.paramValue(QStringLiteral("B")).toString(), QStringLiteral("x"));
}

TEST(DbParams, RepeatedNameBindsOneValueEverywhere)
{
    auto c = test::memoryConnection();
    Query q(*c);
    q.setSql(QStringLiteral("SELECT :V + :v + :V S FROM DUAL"));
    ASSERT_EQ(q.params().size(), 1);
    q.setInteger(QStringLiteral("v"), 2);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("S")).asInteger(), 6);
}

TEST(DbParams, TypedBindingRoundTrips)
{
    auto c = test::memoryConnection();
    c->execute(QStringLiteral("CREATE TABLE T (N NUMBER, F NUMBER(10,3), S VARCHAR2(20), D DATE, Z VARCHAR2(5))"));
    Query ins(*c);
    ins.setSql(QStringLiteral("INSERT INTO T (N, F, S, D, Z) VALUES (:N, :F, :S, :D, :Z)"));
    const QDateTime when(QDate(2023, 12, 31), QTime(23, 59, 58));
    ins.setInteger(QStringLiteral("N"), 9007199254740993LL);
    ins.setFloat(QStringLiteral("F"), 1.125);
    ins.setText(QStringLiteral("S"), QStringLiteral("São Paulo"));
    ins.setDateTime(QStringLiteral("D"), when);
    ins.setNull(QStringLiteral("Z"));
    ins.execSQL();
    EXPECT_EQ(ins.rowsAffected(), 1);
    Query q(*c);
    q.setSql(QStringLiteral("SELECT N, F, S, D, Z FROM T"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("F")).asFloat(), 1.125);
    EXPECT_EQ(q.fieldByName(QStringLiteral("S")).asString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).asDateTime(), when);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("Z")).isNull());
}

} // namespace
