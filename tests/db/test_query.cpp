// The query component: cursor, locate, fields, repeated column names.
#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace etq::db;

namespace {

// Each test gets its own connection from test::memoryConnection, filled with one MATERIAL row (1,
// 'Carne') and three PRODUTO rows, '100', '200' and '300', all with ID_MATERIAL 1; the counts and
// codes checked below come from these rows.
class DbQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = test::memoryConnection();
        c->executeScript(QStringLiteral(
            "CREATE TABLE ORBIS_VEN.PRODUTO (CODIGO_PRODUTO VARCHAR2(10), DESCRICAO VARCHAR2(40), ID_MATERIAL NUMBER);\n"
            "CREATE TABLE ORBIS_VEN.MATERIAL (ID_MATERIAL NUMBER, DESCRICAO VARCHAR2(40));\n"
            "INSERT INTO ORBIS_VEN.MATERIAL VALUES (1, 'Carne');\n"
            "INSERT INTO ORBIS_VEN.PRODUTO VALUES ('100', 'Picanha', 1);\n"
            "INSERT INTO ORBIS_VEN.PRODUTO VALUES ('200', 'Alcatra', 1);\n"
            "INSERT INTO ORBIS_VEN.PRODUTO VALUES ('300', 'Fraldinha', 1);\n"));
    }
    std::shared_ptr<Connection> c;
};

// The cursor is zero-based. first() lands on row 0, and next() past the last row sets eof while
// row 2 stays current. last() moves to row 2 and also sets eof, and prior() clears eof and steps
// back. prior() on row 0 stays there and sets bof. Lookup by name ignores letter case, while
// fields() reports the name as the SELECT wrote it.
TEST_F(DbQueryTest, CursorWalksTheRows)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO ORDER BY CODIGO_PRODUTO"));
    q.open();
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 3);
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName(QStringLiteral("codigo_produto")).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")}));
    EXPECT_EQ(q.recNo(), 2); // at EOF the last row stays current
    // last() raises eof as well, so a loop tested on !eof() right after last() would not run its
    // body.
    q.last();
    EXPECT_TRUE(q.eof());
    q.prior();
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("200"));
    q.first();
    q.prior();
    EXPECT_TRUE(q.bof());
    // setRecNo takes the same zero-based number recNo() reports: 2 is the third row, '300'.
    q.setRecNo(2);
    EXPECT_EQ(q.fields()[0].name, QStringLiteral("CODIGO_PRODUTO"));
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("300"));
    q.close();
    EXPECT_FALSE(q.isOpen());
    EXPECT_TRUE(q.isEmpty());
}

// An empty result still has its columns. recNo() is -1 and eof() is set at once. Each field reads
// as null, with asInteger giving 0 and asString a null QString instead of throwing.
TEST_F(DbQueryTest, EmptyResultIsEofAndFieldsAreNull)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT CODIGO_PRODUTO, ID_MATERIAL FROM ORBIS_VEN.PRODUTO WHERE 1 = 0"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), -1);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ID_MATERIAL")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID_MATERIAL")).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QString());
}

// locate moves the cursor to a matching row and returns true, or returns false and leaves the
// cursor where it was. Several fields go in one string split by ';', with their values in a
// QVariantList in the same order. Without flags the match is exact.
TEST_F(DbQueryTest, LocateFindsByOneOrMoreFields)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO, ID_MATERIAL FROM ORBIS_VEN.PRODUTO ORDER BY 1"));
    q.open();
    EXPECT_TRUE(q.locate(QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("200")));
    EXPECT_EQ(q.recNo(), 1);
    // The default match compares letter case too: 'fraldinha' does not match 'Fraldinha'.
    EXPECT_FALSE(q.locate(QStringLiteral("DESCRICAO"), QStringLiteral("fraldinha")));
    EXPECT_EQ(q.recNo(), 1); // a failed locate keeps the cursor
    EXPECT_TRUE(q.locate(QStringLiteral("DESCRICAO"), QStringLiteral("fraldinha"), LocateCaseInsensitive));
    EXPECT_EQ(q.recNo(), 2);
    // LocatePartialKey lets 'Pic' match 'Picanha' on row 0 while the cursor sits on row 2, so the
    // search is not limited to rows after the current one.
    EXPECT_TRUE(q.locate(QStringLiteral("DESCRICAO"), QStringLiteral("Pic"), LocatePartialKey));
    EXPECT_EQ(q.recNo(), 0);
    // The double 1.0 matches the NUMBER 1 in all three rows; the second key, '300', narrows the
    // match to row 2.
    EXPECT_TRUE(q.locate(QStringLiteral("ID_MATERIAL;CODIGO_PRODUTO"), QVariantList{1.0, QStringLiteral("300")}));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_THROW(q.locate(QStringLiteral("NAO_HA"), 1), DbError);
}

// A repeated name keeps its plain form the first time and gets _1, _2 on later columns in SELECT
// order. The P. and M. prefixes are not part of the name, so both DESCRICAO columns clash.
TEST_F(DbQueryTest, RepeatedColumnNamesGetSuffixes)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT P.DESCRICAO, M.DESCRICAO, 'x' X1, 'y' X1, 'z' X1 FROM ORBIS_VEN.PRODUTO P "
                            "JOIN ORBIS_VEN.MATERIAL M ON M.ID_MATERIAL = P.ID_MATERIAL WHERE P.CODIGO_PRODUTO = :C"));
    q.setText(QStringLiteral("C"), QStringLiteral("100"));
    q.open();
    QStringList names;
    for (const FieldDef& f : q.fields())
        names << f.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO_1"), QStringLiteral("X1"),
                                  QStringLiteral("X1_1"), QStringLiteral("X1_2")}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_1")).asString(), QStringLiteral("Carne"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("X1_2")).asString(), QStringLiteral("z"));
}

// fieldIndex reports a missing name as -1 while fieldByName throws. open() needs a statement that
// returns rows; execSQL runs one that does not and reports its row count.
TEST_F(DbQueryTest, MissingFieldAndNoRowsetAreErrors)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO"));
    q.open();
    EXPECT_EQ(q.fieldIndex(QStringLiteral("NADA")), -1);
    EXPECT_THROW(q.fieldByName(QStringLiteral("NADA")), DbError);
    q.setSql(QStringLiteral("UPDATE ORBIS_VEN.PRODUTO SET DESCRICAO = UPPER(DESCRICAO)"));
    EXPECT_FALSE(q.isOpen()); // changing the text closes the query
    EXPECT_THROW(q.open(), DbError);
    q.execSQL();
    EXPECT_EQ(q.rowsAffected(), 3);
}

// Fields convert by their stored kind. 2.5 reads as text but asInteger throws instead of cutting
// it to 2. D prints as day/month/year, and DT, built with a time of day, adds the time. 3 reads as
// true and 0 as false.
TEST_F(DbQueryTest, FieldConversions)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT 2.5 F, 3 I, TO_DATE('05/03/2024','DD/MM/YYYY') D, "
                            "TO_DATE('05/03/2024 10:11:12','DD/MM/YYYY HH24:MI:SS') DT, 0 Z, 'abc' S FROM DUAL"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("F")).asString(), QStringLiteral("2.5"));
    EXPECT_THROW(q.fieldByName(QStringLiteral("F")).asInteger(), DbError);
    EXPECT_EQ(q.fieldByName(QStringLiteral("I")).asInteger(), 3);
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).asString(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DT")).asString(), QStringLiteral("05/03/2024 10:11:12"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("I")).asBoolean());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("Z")).asBoolean());
    EXPECT_EQ(q.fieldByName(QStringLiteral("S")).kind(), FieldKind::Text);
}

// registerFunction takes a qualified name, an argument count and a callable given the connection
// and the arguments. SQL calls it with or without parentheses and in any letter case. Bind
// variables arrive as arguments, and the callable may run its own statements on the same
// connection.
TEST_F(DbQueryTest, HostFunctionsInExpressions)
{
    c->registerFunction(QStringLiteral("ORBIS.PKG_ORBIS.Get_Empresa"), 0,
                        [](Connection&, const QVariantList&) { return QVariant(7); });
    c->registerFunction(QStringLiteral("ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP"), 1,
                        [](Connection& conn, const QVariantList& args) {
                            // A routine may run statements of its own on the connection.
                            const QVariant n = test::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM ORBIS_VEN.PRODUTO"));
                            return QVariant(QStringLiteral("Iniciada %1/%2").arg(args.value(0).toInt()).arg(n.toInt()));
                        });
    EXPECT_EQ(test::scalar(*c, QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual")).toInt(), 7);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("select orbis.pkg_orbis.get_empresa() from dual")).toInt(), 7);
    // The callable gets 42 from :ID and counts the 3 products itself, giving 'Iniciada 42/3'.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(:ID) "
                                              "FROM DUAL"),
                           {{QStringLiteral("ID"), 42}})
                  .toString(),
              QStringLiteral("Iniciada 42/3"));
    // The function returns 7 and every fixture row has ID_MATERIAL 1, so all 3 rows pass the
    // filter.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_VEN.PRODUTO WHERE ID_MATERIAL < "
                                              "ORBIS.PKG_ORBIS.GET_EMPRESA")).toInt(), 3);
    try {
        // Registered with 0 arguments and called with 2, the call throws, and the error text names
        // the function.
        c->execute(QStringLiteral("SELECT ORBIS.PKG_ORBIS.GET_EMPRESA(1, 2) FROM DUAL"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("ORBIS.PKG_ORBIS.GET_EMPRESA"))) << e.text().toStdString();
    }
}



// A missing date or number goes to the database as a NULL of its type, so Oracle's functions
// that take either (TRUNC, ROUND) get NULL on both backends rather than an ambiguous call.
class DbTypedNulls : public ::testing::TestWithParam<test::BackendKind> {};

// Each case binds :V to an empty value of a definite type and expects R to be NULL. The value is
// an invalid QDateTime through setDateTime, or a null QVariant of double, qlonglong or QDateTime
// through setParam. Then an INSERT through TRUNC and ROUND stores NULL in both columns.
TEST_P(DbTypedNulls, AMissingDateOrNumberIsNullInsideTruncAndRound)
{
    auto c = test::connectionFor(GetParam(), QStringLiteral("etq_typed_nulls"));
    ASSERT_TRUE(c);
    c->execute(QStringLiteral("CREATE TABLE T_NULOS_%1 (D DATE, N NUMBER)").arg(test::backendName(GetParam())));
    const QString table = QStringLiteral("T_NULOS_%1").arg(test::backendName(GetParam()));
    const struct {
        const char* sql;
        std::function<void(Query&)> bind;
    } cases[] = {
        {"SELECT TRUNC(:V) R FROM DUAL", [](Query& q) { q.setDateTime(QStringLiteral("V"), QDateTime()); }},
        {"SELECT ROUND(:V) R FROM DUAL", [](Query& q) { q.setDateTime(QStringLiteral("V"), QDateTime()); }},
        {"SELECT TRUNC(:V) R FROM DUAL",
         [](Query& q) { q.setParam(QStringLiteral("V"), QVariant(QMetaType::fromType<double>())); }},
        {"SELECT ROUND(:V, 2) R FROM DUAL",
         [](Query& q) { q.setParam(QStringLiteral("V"), QVariant(QMetaType::fromType<qlonglong>())); }},
        {"SELECT TRUNC(:V) R FROM DUAL", [](Query& q) { q.setParam(QStringLiteral("V"), QVariant(QDateTime())); }},
    };
    for (const auto& tc : cases) {
        Query q(*c);
        q.setSql(QString::fromLatin1(tc.sql));
        tc.bind(q);
        q.open();
        EXPECT_TRUE(q.fieldByName(QStringLiteral("R")).isNull()) << tc.sql;
    }
    // As the label job records a box whose product has no shelf life.
    Query insert(*c);
    insert.setSql(QStringLiteral("INSERT INTO %1 (D, N) VALUES (TRUNC(:D), ROUND(:N, 3))").arg(table));
    insert.setDateTime(QStringLiteral("D"), QDateTime());
    insert.setParam(QStringLiteral("N"), QVariant(QMetaType::fromType<double>()));
    insert.execSQL();
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE D IS NULL AND N IS NULL").arg(table)).toInt(),
              1);
    c->execute(QStringLiteral("DROP TABLE %1").arg(table));
}

// Runs every DbTypedNulls test once on Sqlite and once on Postgres; the name generator uses
// test::backendName so each run carries its backend's name.
INSTANTIATE_TEST_SUITE_P(Backends, DbTypedNulls,
                         ::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                         [](const ::testing::TestParamInfo<test::BackendKind>& info) {
                             return std::string(test::backendName(info.param));
                         });

} // namespace
