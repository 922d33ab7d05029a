// Oracle semantics of the SQL the module writes, run on the embedded database.
#include "DbTestSupport.h"

#include "db/OracleFormat.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq::db;
using etq::db::test::memoryConnection;

namespace {

// Same rendering as for stored values, plus dates printed as yyyy-MM-dd HH:mm:ss. Expected date
// results are then compared in one fixed pattern, whatever the session's date format.
QString render(const QVariant& v)
{
    // Null and invalid values both print backslash-N, the form the expected texts use for a null
    // result.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\\N");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::Double)
        return plainNumberText(v.toDouble());
    return v.toString();
}

// What the PostgreSQL database does not carry yet, each with its reason; the case is
// reported as skipped there, never hidden.
const std::pair<const char*, const char*> kNotYetOnPostgres[] = {
    {"USER", "a server session always has a user (the embedded test database has none)"},
    {"SELECT ORBIS.PKG_NONE.GET_X FROM DUAL", "the expected text is the embedded database's own"},
};

// Returns the reason an entry is skipped on PostgreSQL, or nullptr to run it. Matching uses the
// exact text of the whole expression or statement, so an entry must be copied character for
// character from kCases or kErrors.
const char* notYetCarried(test::BackendKind kind, const char* text)
{
    if (kind != test::BackendKind::Postgres)
        return nullptr;
    for (const auto& [what, why] : kNotYetOnPostgres)
        if (*what && std::string(text) == what)
            return why;
    return nullptr;
}

// expr is placed into SELECT … V FROM DUAL. expected is the rendered result, with backslash-N for
// null.
struct Case {
    const char* expr;
    const char* expected;
};

// The parameter pairs a backend with a case, so every expression runs on both backends.
class DbDialect : public ::testing::TestWithParam<std::tuple<test::BackendKind, Case>> {};

// The table encodes Oracle rules. Empty text is null, so NVL('', 'a') gives a. Concatenation skips
// nulls. 7 / 2 gives 3.5. MOD keeps the dividend's sign, and MOD(x, 0) gives x. ROUND takes halves
// away from zero on the decimal value, so 1.005 gives 1.01. Date plus 0.25 adds six hours, and
// date minus date counts days. Number formats reserve a leading sign position, which FM drops, and
// too many digits print as #.
const Case kCases[] = {
    // NULL handling
    {"NVL(NULL, 'a')", "a"},
    {"NVL('', 'a')", "a"},
    {"NVL('b', 'a')", "b"},
    {"NVL2(NULL, 'x', 'y')", "y"},
    {"NVL2(1, 'x', 'y')", "x"},
    {"CASE WHEN '' IS NULL THEN 1 ELSE 0 END", "1"},
    {"DECODE(1, 1, 'um', 2, 'dois', 'outro')", "um"},
    {"DECODE(3, 1, 'um', 2, 'dois', 'outro')", "outro"},
    {"DECODE(3, 1, 'um')", "\\N"},
    {"DECODE(NULL, NULL, 'nulo', 'x')", "nulo"},
    {"DECODE('S', 'S', 10, 20)", "10"},
    {"DECODE(2, 1, 'A', 7)", "7"},
    // concatenation
    {"'a' || NULL || 'b'", "ab"},
    {"NULL || NULL", "\\N"},
    {"'n' || 0.5", "n.5"},
    {"1 + 2 || 'x'", "3x"},
    {"'v' || 2 * 3", "v6"},
    {"'d:' || TO_DATE('05/03/2024', 'DD/MM/YYYY')", "d:05/03/2024"},
    // arithmetic
    {"7 / 2", "3.5"},
    {"6 / 3", "2"},
    {"-7 / 2", "-3.5"},
    {"(1 + 2) * 3", "9"},
    {"MOD(10, 3)", "1"},
    {"MOD(-10, 3)", "-1"},
    {"MOD(10, 0)", "10"},
    {"MOD(5.5, 2)", "1.5"},
    {"GREATEST(1, 5, 3)", "5"},
    {"LEAST('b', 'a')", "a"},
    {"GREATEST(1, NULL)", "\\N"},
    // TRUNC and ROUND of numbers
    {"TRUNC(1.99)", "1"},
    {"TRUNC(-1.99)", "-1"},
    {"TRUNC(123.456, 2)", "123.45"},
    {"TRUNC(123.456, -1)", "120"},
    {"TRUNC(0.29, 2)", "0.29"},
    {"ROUND(2.5)", "3"},
    {"ROUND(-2.5)", "-3"},
    {"ROUND(1.005, 2)", "1.01"},
    {"ROUND(2.675, 2)", "2.68"},
    {"ROUND(0.125, 2)", "0.13"},
    {"ROUND(1234.5678, -2)", "1200"},
    {"ROUND(-0.5)", "-1"},
    // dates
    {"TRUNC(TO_DATE('15/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'))", "2024-03-15 00:00:00"},
    {"TRUNC(TO_DATE('15/03/2024', 'DD/MM/YYYY'), 'MM')", "2024-03-01 00:00:00"},
    {"TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'YYYY')", "2024-01-01 00:00:00"},
    {"ROUND(TO_DATE('15/03/2024 12:00:00', 'DD/MM/YYYY HH24:MI:SS'))", "2024-03-16 00:00:00"},
    {"ROUND(TO_DATE('15/03/2024 11:59:59', 'DD/MM/YYYY HH24:MI:SS'))", "2024-03-15 00:00:00"},
    {"ROUND(TO_DATE('16/03/2024', 'DD/MM/YYYY'), 'MM')", "2024-04-01 00:00:00"},
    {"TO_DATE('29/02/2024', 'DD/MM/YYYY') + 1", "2024-03-01 00:00:00"},
    {"TO_DATE('01/03/2024', 'DD/MM/YYYY') - 1", "2024-02-29 00:00:00"},
    {"TO_DATE('01/03/2024', 'DD/MM/YYYY') + 0.25", "2024-03-01 06:00:00"},
    {"1 + TO_DATE('01/03/2024', 'DD/MM/YYYY')", "2024-03-02 00:00:00"},
    {"TO_DATE('01/03/2024', 'DD/MM/YYYY') - TO_DATE('28/02/2024', 'DD/MM/YYYY')", "2"},
    {"TO_DATE('01/03/2024 12:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('01/03/2024', 'DD/MM/YYYY')", "0.5"},
    {"CASE WHEN TO_DATE('01/03/2024', 'DD/MM/YYYY') > TO_DATE('28/02/2024', 'DD/MM/YYYY') THEN 1 ELSE 0 END", "1"},
    {"ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1)", "2024-02-29 00:00:00"},
    {"ADD_MONTHS(TO_DATE('15/01/2024', 'DD/MM/YYYY'), -2)", "2023-11-15 00:00:00"},
    {"LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY'))", "2023-02-28 00:00:00"},
    {"TO_DATE('20240131', 'YYYYMMDD')", "2024-01-31 00:00:00"},
    {"TO_DATE('05/03/2024')", "2024-03-05 00:00:00"},
    {"EXTRACT(YEAR FROM TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "2024"},
    {"DATE '2024-03-05'", "2024-03-05 00:00:00"},
    {"NVL(NULL, TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "2024-03-05 00:00:00"},
    // TO_CHAR of numbers
    {"TO_CHAR(12.5, '990D000', 'NLS_NUMERIC_CHARACTERS='',.''')", "  12,500"},
    {"TO_CHAR(1234567.891, '9G999G990D00', 'NLS_NUMERIC_CHARACTERS='',.''')", " 1.234.567,89"},
    {"TO_CHAR(12.5, '990D000')", "  12.500"},
    {"TO_CHAR(0.5, '0.00')", " 0.50"},
    {"TO_CHAR(0.5, '9.99')", "  .50"},
    {"TO_CHAR(-12.5, '990D0')", " -12.5"},
    {"TO_CHAR(1234, '999')", "####"},
    {"TO_CHAR(12.5, 'FM990D000')", "12.500"},
    {"TO_CHAR(12.5, 'FM999D999')", "12.5"},
    {"TO_CHAR(-3, 'FM990')", "-3"},
    {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50"},
    {"TO_CHAR(12, '9,999')", "    12"},
    {"TO_CHAR(7, '00')", " 07"},
    {"TO_CHAR(0, '990')", "   0"},
    {"TO_CHAR(2.345, '0.00')", " 2.35"},
    {"TO_CHAR(12.5)", "12.5"},
    {"TO_CHAR(0.5)", ".5"},
    {"TO_CHAR(100)", "100"},
    {"TO_CHAR(NULL, '990')", "\\N"},
    // TO_CHAR of dates
    {"TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "05/03/2024 14:07:09"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'YYYYMMDD')", "20240305"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DD/MM/YY')", "05/03/24"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), '\"Lote \"DD')", "Lote 05"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'))", "05/03/2024"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY') + 1, 'DD')", "06"},
    // TO_NUMBER
    {"TO_NUMBER('12.5')", "12.5"},
    {"TO_NUMBER(' 42 ')", "42"},
    {"TO_NUMBER('1.234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS='',.''')", "1234.5"},
    // text
    {"RPAD('ab', 5) || '|'", "ab   |"},
    {"RPAD('abcdef', 3)", "abc"},
    {"RPAD('ab', 4, 'xy')", "abxy"},
    {"RPAD(NULL, 3)", "\\N"},
    {"LPAD('5', 3, '0')", "005"},
    {"LPAD('abcdef', 2)", "ab"},
    {"SUBSTR('abcdef', 2, 3)", "bcd"},
    {"SUBSTR('abcdef', -2)", "ef"},
    {"SUBSTR('abcdef', -3, 2)", "de"},
    {"SUBSTR('abcdef', 0, 2)", "ab"},
    {"SUBSTR('abc', 5)", "\\N"},
    {"SUBSTR('abc', 2, 0)", "\\N"},
    {"INSTR('abcabc', 'b')", "2"},
    {"INSTR('abcabc', 'b', 1, 2)", "5"},
    {"INSTR('abcabc', 'b', -1)", "5"},
    {"INSTR('abcabc', 'b', -1, 2)", "2"},
    {"INSTR('abcabc', 'z')", "0"},
    {"LENGTH('abc')", "3"},
    {"LENGTH('')", "\\N"},
    {"UPPER('ação')", "AÇÃO"},
    {"LOWER('ABC')", "abc"},
    {"TRIM('  a b  ') || '|'", "a b|"},
    {"TRIM('   ')", "\\N"},
    {"LTRIM('xxa', 'x')", "a"},
    {"RTRIM('a  ') || '|'", "a|"},
    {"REPLACE('a-b-c', '-', '')", "abc"},
    {"REPLACE('a-b-c', '-')", "abc"},
    {"'it''s'", "it's"},
    {"'a:b'", "a:b"},
    {"USER", "\\N"},
    {"(SELECT COUNT(*) FROM DUAL)", "1"},
};

// Every expression must give Oracle's result, rendered, on each backend.
TEST_P(DbDialect, EvaluatesLikeOracle)
{
    const Case& tc = std::get<1>(GetParam());
    // The skip comes before connecting, so a listed case opens no connection and is reported as
    // skipped rather than passed.
    if (const char* why = notYetCarried(std::get<0>(GetParam()), tc.expr))
        GTEST_SKIP() << "not yet on PostgreSQL: " << why;
    // Each case gets its own connection, so no case sees state left by another.
    auto c = test::connectionFor(std::get<0>(GetParam()));
    ASSERT_TRUE(c);
    const ResultSet rs = c->execute(QStringLiteral("SELECT %1 V FROM DUAL").arg(QString::fromUtf8(tc.expr)));
    // DUAL has one row, so any other row count means the expression changed the query's shape.
    ASSERT_EQ(rs.rows.size(), 1u);
    // Comparing as std::string makes a failure print both texts readably.
    EXPECT_EQ(render(rs.rows[0][0]).toStdString(), std::string(tc.expected)) << tc.expr;
}

// googletest finds this PrintTo by argument-dependent lookup in the same namespace, so failures
// show the expression instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.expr; }

// Names combine the backend and info.index, since expressions contain characters a test name
// cannot hold. info.index counts over the whole combined list, so for the second backend it is
// offset by the number of cases.
INSTANTIATE_TEST_SUITE_P(Functions, DbDialect,
                         ::testing::Combine(::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(test::backendName(std::get<0>(info.param))) + "_" +
                                    std::to_string(info.index);
                         });

// fragment only has to appear somewhere in the error text. Most entries give an ORA code, a few
// the embedded database's own wording.
struct ErrorCase {
    const char* sql;
    const char* fragment;
};

class DbDialectErrors : public ::testing::TestWithParam<std::tuple<test::BackendKind, ErrorCase>> {};

// Each statement must fail with the given fragment. Examples: a day past the end of the month
// gives ORA-01847, a month number 13 gives ORA-01843, an unknown format element gives ORA-01481,
// and two statements in one call give ORA-00911.
const ErrorCase kErrors[] = {
    {"SELECT 1 / 0 FROM DUAL", "ORA-01476"},
    {"SELECT TO_NUMBER('abc') FROM DUAL", "ORA-01722"},
    {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01847"},
    {"SELECT TO_DATE('05/13/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01843"},
    {"SELECT TO_CHAR(1, '9X9') FROM DUAL", "ORA-01481"},
    {"SELECT X FROM NO_SUCH_TABLE", "ORA-00942"},
    {"SELECT NO_SUCH_COLUMN FROM DUAL", "ORA-00904"},
    {"SELECT ORBIS.PKG_NONE.GET_X FROM DUAL", "no such column"},
    {"SELECT ORBIS.PKG_NONE.GET_X(1) FROM DUAL", "ORBIS.PKG_NONE.GET_X"},
    {"SELECT FROM DUAL", "syntax error"},
    {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "ORA-00911"},
};

// The error must carry the database's text, and afterwards the same connection must still answer,
// so a failed statement may not leave the session unusable.
TEST_P(DbDialectErrors, FailWithTheDatabasesText)
{
    const ErrorCase& tc = std::get<1>(GetParam());
    if (const char* why = notYetCarried(std::get<0>(GetParam()), tc.sql))
        GTEST_SKIP() << "not yet on PostgreSQL: " << why;
    auto c = test::connectionFor(std::get<0>(GetParam()));
    ASSERT_TRUE(c);
    try {
        c->execute(QString::fromUtf8(tc.sql));
        // FAIL() returns from the test, so it is reached only when execute threw nothing; the
        // usability check below is then skipped.
        FAIL() << "no error for " << tc.sql;
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(tc.fragment))) << e.text().toStdString();
    }
    // The connection stays usable.
    EXPECT_EQ(etq::db::test::scalar(*c, QStringLiteral("SELECT 1 FROM DUAL")).toInt(), 1);
}

// Prints the statement when a case fails, instead of the raw struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.sql; }

// Names are built as for DbDialect: backend plus the position in the combined list.
INSTANTIATE_TEST_SUITE_P(BadInput, DbDialectErrors,
                         ::testing::Combine(::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                                            ::testing::ValuesIn(kErrors)),
                         [](const auto& info) {
                             return std::string(test::backendName(std::get<0>(info.param))) + "_" +
                                    std::to_string(info.index);
                         });

// Embedded-only tests on one table. CAIXA has ID as primary key, a DATE defaulting to SYSDATE and
// OBS sized in characters.
class DbTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = memoryConnection();
        c->execute(QStringLiteral(
            "CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER(10) PRIMARY KEY, CODIGO VARCHAR2(20), "
            "PESO NUMBER(10,3), DATA_PRODUCAO DATE DEFAULT SYSDATE, OBS VARCHAR2(50 CHAR))"));
    }
    std::shared_ptr<Connection> c;
};

// Lowercase names must reach the uppercase table, and DELETE must work without FROM.
TEST_F(DbTables, SchemaQualifiedNamesAndDeleteWithoutFrom)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO, PESO) VALUES (1, 'A', 10.5)"));
    c->execute(QStringLiteral("INSERT INTO orbis_pcp.caixa (id, codigo, peso) VALUES (2, 'B', 3)"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 2);
    // Unqualified names reach the schema too, as public synonyms do on the host.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SUM(PESO) FROM CAIXA")).toDouble(), 13.5);
    // Only row A matches, so exactly one row is reported as affected.
    const ResultSet del = c->execute(QStringLiteral("DELETE ORBIS_PCP.CAIXA WHERE CODIGO = 'A'"));
    EXPECT_EQ(del.rowsAffected, 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA C WHERE C.CODIGO = 'B'")).toInt(), 1);
}

// Empty text, whether as a literal or as a null QString bound, is stored as null. Comparing with
// '' or an empty parameter is a comparison with null, which is never true, so both counts are 0.
TEST_F(DbTables, EmptyTextIsStoredAndComparedAsNull)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO, OBS) VALUES (1, '', :OBS)"),
               {{QStringLiteral("OBS"), QString()}});
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE CODIGO IS NULL AND OBS IS NULL")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE CODIGO = ''")).toInt(), 0);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE CODIGO = :C"),
                           {{QStringLiteral("C"), QString()}}).toInt(), 0);
}

// Dates must keep their kind through arithmetic, truncation and window functions, and compare in
// time order.
TEST_F(DbTables, DatesKeepArithmeticOrderingAndKind)
{
    Query ins(*c);
    ins.setSql(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, DATA_PRODUCAO) VALUES (:ID, :D)"));
    const QDateTime base(QDate(2024, 3, 5), QTime(8, 30, 0));
    // Three rows are written: at base, one day before and two days before, all at 08:30.
    for (int i = 0; i < 3; ++i) {
        ins.setInteger(QStringLiteral("ID"), i + 1);
        ins.setDateTime(QStringLiteral("D"), base.addDays(-i));
        ins.execSQL();
    }
    Query q(*c);
    q.setSql(QStringLiteral("SELECT ID, DATA_PRODUCAO, DATA_PRODUCAO + 1 AMANHA, TRUNC(DATA_PRODUCAO) DIA, "
                            "SYSDATE - DATA_PRODUCAO IDADE, MAX(DATA_PRODUCAO) OVER () ULTIMA "
                            "FROM ORBIS_PCP.CAIXA WHERE DATA_PRODUCAO >= :DESDE ORDER BY DATA_PRODUCAO"));
    // The filter keeps the rows from one day before base onward, so two rows remain. Ascending
    // order puts ID 2, one day before base, first.
    q.setDateTime(QStringLiteral("DESDE"), base.addDays(-1));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).kind(), FieldKind::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDateTime(), base.addDays(-1));
    // Date plus a number stays a date; one day after ID 2's value is base itself.
    EXPECT_EQ(q.fieldByName(QStringLiteral("AMANHA")).kind(), FieldKind::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("AMANHA")).asDateTime(), base);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).kind(), FieldKind::DateTime);
    // TRUNC drops the 08:30 time of ID 2's date and keeps its day at midnight.
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).asDateTime(), QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
    // SYSDATE minus a date is a count of days, so its kind is Number.
    EXPECT_EQ(q.fieldByName(QStringLiteral("IDADE")).kind(), FieldKind::Number);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ULTIMA")).kind(), FieldKind::DateTime);
}

// Each column's kind must follow the Oracle type of its expression. TO_CHAR gives Text, NVL of a
// number gives Number, a bare NULL gives Text, and a derived table's date column stays DateTime.
TEST_F(DbTables, ColumnKindsFollowOracleTypes)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO, PESO) VALUES (1, 'A', 2)"));
    Query q(*c);
    q.setSql(QStringLiteral(
        "SELECT ID, CODIGO, PESO, DATA_PRODUCAO, SYSDATE AGORA, TO_DATE('01/01/2024','DD/MM/YYYY') D, "
        "ROUND(SYSDATE) R, TO_CHAR(PESO) T, NVL(PESO, 0) N, NULL VAZIO, X.MAXD "
        "FROM ORBIS_PCP.CAIXA, (SELECT MAX(DATA_PRODUCAO) MAXD FROM ORBIS_PCP.CAIXA) X"));
    q.open();
    const std::pair<const char*, FieldKind> expected[] = {
        {"ID", FieldKind::Number},       {"CODIGO", FieldKind::Text},  {"PESO", FieldKind::Number},
        {"DATA_PRODUCAO", FieldKind::DateTime}, {"AGORA", FieldKind::DateTime}, {"D", FieldKind::DateTime},
        {"R", FieldKind::DateTime},      {"T", FieldKind::Text},       {"N", FieldKind::Number},
        {"VAZIO", FieldKind::Text},      {"MAXD", FieldKind::DateTime},
    };
    for (const auto& [name, kind] : expected)
        EXPECT_EQ(q.fieldByName(QString::fromLatin1(name)).kind(), kind) << name;
}

// Unquoted names and aliases become uppercase, and quoted ones keep their case. An expression
// without an alias is named by its text in uppercase with spaces removed, so nvl(peso, 0) becomes
// NVL(PESO,0).
TEST_F(DbTables, ColumnNamesAreOraclesUpperCaseUnlessQuoted)
{
    const ResultSet rs = c->execute(QStringLiteral(
        "select id, codigo cod, peso \"Peso\", nvl(peso, 0), sysdate \"Data\" from orbis_pcp.caixa"));
    ASSERT_EQ(rs.columns.size(), 5u);
    EXPECT_EQ(rs.columns[0].name, QStringLiteral("ID"));
    EXPECT_EQ(rs.columns[1].name, QStringLiteral("COD"));
    EXPECT_EQ(rs.columns[2].name, QStringLiteral("Peso"));
    EXPECT_EQ(rs.columns[3].name, QStringLiteral("NVL(PESO,0)"));
    EXPECT_EQ(rs.columns[4].name, QStringLiteral("Data"));
}

// Only row 1 matches. Row 2 starts with x, and row 3 has lowercase bde, which must not match
// because LIKE is case-sensitive. The star matches only itself, and only % is a wildcard.
TEST_F(DbTables, LikeIsCaseSensitiveAndStarIsAnOrdinaryCharacter)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO) VALUES (1, '*BDE*LANGUAGE')"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO) VALUES (2, 'xBDE*LANGUAGE')"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO) VALUES (3, '*bde*x')"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE CODIGO LIKE '*BDE*%'")).toInt(), 1);
}

// "PESO" in double quotes must resolve as the column, not as text. 2.5 formatted with '990D000'
// and a comma decimal gives 2,500 after TRIM, and RPAD widens it to eight characters before the
// bar.
TEST_F(DbTables, QuotedNamesAreNamesNeverStrings)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, PESO) VALUES (1, 2.5)"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT RPAD(TRIM(TO_CHAR(\"PESO\", '990D000', "
                                              "'NLS_NUMERIC_CHARACTERS='',.''')), 8) || '|' FROM (SELECT * FROM ORBIS_PCP.CAIXA)"))
                  .toString(),
              QStringLiteral("2,500   |"));
    // A quoted name with no such column must fail rather than be read as a string literal.
    EXPECT_THROW(c->execute(QStringLiteral("SELECT \"NAO_EXISTE\" FROM ORBIS_PCP.CAIXA")), DbError);
}

// Oracle-only clauses (TABLESPACE, CASCADE CONSTRAINTS, COMMENT ON) must be accepted. The second
// CREATE OR REPLACE must redefine the view with the added LOTE column.
TEST_F(DbTables, OracleDdlFormsAreAccepted)
{
    c->execute(QStringLiteral("CREATE INDEX ORBIS_PCP.IX_CAIXA_COD ON ORBIS_PCP.CAIXA (CODIGO)"));
    c->execute(QStringLiteral("CREATE UNIQUE INDEX ORBIS_PCP.UX_CAIXA ON ORBIS_PCP.CAIXA (ID, CODIGO) TABLESPACE X"));
    c->execute(QStringLiteral("ALTER TABLE ORBIS_PCP.CAIXA ADD (LOTE NUMBER(5), TURNO VARCHAR2(1) DEFAULT 'A')"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW ORBIS_PCP.V_CAIXA AS SELECT ID, TURNO FROM ORBIS_PCP.CAIXA"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW ORBIS_PCP.V_CAIXA AS SELECT ID, LOTE, TURNO FROM ORBIS_PCP.CAIXA"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID) VALUES (1)"));
    // The row was inserted with only ID, so TURNO shows the column's DEFAULT 'A' through the view.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT TURNO FROM ORBIS_PCP.V_CAIXA")).toString(), QStringLiteral("A"));
    c->execute(QStringLiteral("COMMENT ON TABLE ORBIS_PCP.CAIXA IS 'caixas'"));
    c->execute(QStringLiteral("TRUNCATE TABLE ORBIS_PCP.CAIXA"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 0);
    c->execute(QStringLiteral("DROP TABLE ORBIS_PCP.CAIXA CASCADE CONSTRAINTS"));
    EXPECT_THROW(c->execute(QStringLiteral("SELECT * FROM ORBIS_PCP.CAIXA")), DbError);
}

// FOR UPDATE NOWAIT must still return rows, and MINUS removes ID 1, leaving only ID 2.
TEST_F(DbTables, SelectForUpdateAndMinusRun)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID) VALUES (1)"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID) VALUES (2)"));
    EXPECT_EQ(c->execute(QStringLiteral("SELECT ID FROM ORBIS_PCP.CAIXA WHERE ID = 1 FOR UPDATE NOWAIT")).rows.size(), 1u);
    const ResultSet rs = c->execute(QStringLiteral(
        "SELECT ID FROM ORBIS_PCP.CAIXA MINUS SELECT ID FROM ORBIS_PCP.CAIXA WHERE ID = 1"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toInt(), 2);
}

} // namespace

namespace {

// A text bound into a DATE column is read day first, then month. The text '123' goes into a
// NUMBER, and the double 123.0 goes into a VARCHAR2 as '123', without a decimal part.
TEST_F(DbTables, TextWrittenIntoADateColumnBecomesADate)
{
    // As InsereClausulaIn does it: the value converted to text, the database converts it.
    c->execute(QStringLiteral("CREATE TABLE ORBIS.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100))"));
    c->execute(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )"),
               {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("05/03/2024")}});
    c->execute(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"),
               {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("123")}});
    c->execute(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )"),
               {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), 123.0}});
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS.CLAUSULA_IN WHERE DATA = :D"),
                           {{QStringLiteral("D"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))}}).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS.CLAUSULA_IN WHERE NUMERO IN (123)")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS.CLAUSULA_IN WHERE CARACTER = '123'")).toInt(), 1);
    // A date-and-time text written into DATE keeps its time, 10:00.
    c->execute(QStringLiteral("UPDATE ORBIS.CLAUSULA_IN SET DATA = '06/03/2024 10:00:00' WHERE DATA IS NOT NULL"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT DATA FROM ORBIS.CLAUSULA_IN WHERE DATA IS NOT NULL")).toDateTime(),
              QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    // 'ontem' cannot be read as a date, so the insert must fail with a DbError.
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN (DATA) VALUES ('ontem')")), DbError);
}

// Derived-table columns are named in uppercase too. peso * 2 without an alias is named PESO*2,
// with the spaces removed.
TEST_F(DbTables, SubqueryColumnsAreNamedInUpperCase)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, PESO) VALUES (1, 2)"));
    const ResultSet rs = c->execute(QStringLiteral("select * from (select id numero, peso * 2 from orbis_pcp.caixa)"));
    ASSERT_EQ(rs.columns.size(), 2u);
    EXPECT_EQ(rs.columns[0].name, QStringLiteral("NUMERO"));
    EXPECT_EQ(rs.columns[1].name, QStringLiteral("PESO*2"));
}

} // namespace

namespace {

// A text that is not a number, bound to a NUMBER column, is refused with ORA-01722 naming the
// column, and the failed insert adds no row.
TEST_F(DbTables, WrongParameterTypesAreRefused)
{
    Query q(*c);
    q.setSql(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, PESO) VALUES (:ID, :PESO)"));
    q.setInteger(QStringLiteral("ID"), 1);
    q.setText(QStringLiteral("PESO"), QStringLiteral("doze"));
    try {
        q.execSQL();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-01722"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("PESO")));
    }
    q.setText(QStringLiteral("PESO"), QStringLiteral("12.5")); // a number written as text converts
    q.execSQL();
    EXPECT_DOUBLE_EQ(test::scalar(*c, QStringLiteral("SELECT PESO FROM ORBIS_PCP.CAIXA")).toDouble(), 12.5);
    // A count of one shows that only the second, successful execSQL added a row.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 1);
}

} // namespace

namespace {

// Product A has packaging 1 and item 7. Product B has packaging 2, which has no EMBALAGEM row, and
// no item, so the outer joins find no match for it.
class DbOuterJoins : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = test::memoryConnection();
        c->executeScript(QStringLiteral(
            "CREATE TABLE ORBIS_VEN.PRODUTO (CODIGO_PRODUTO VARCHAR2(10), ID_EMBALAGEM NUMBER, SEQUENCIAL_PRODUTO NUMBER);\n"
            "CREATE TABLE ORBIS_VEN.EMBALAGEM (ID_EMBALAGEM NUMBER, PESO NUMBER);\n"
            "CREATE TABLE ORBIS_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP NUMBER, SEQUENCIAL_PRODUTO NUMBER, TARA NUMBER);\n"
            "INSERT INTO ORBIS_VEN.PRODUTO VALUES ('A', 1, 10);\n"
            "INSERT INTO ORBIS_VEN.PRODUTO VALUES ('B', 2, 20);\n"
            "INSERT INTO ORBIS_VEN.EMBALAGEM VALUES (1, 0.5);\n"
            "INSERT INTO ORBIS_PCP.ITEM_TABELA_PCP VALUES (7, 10, 0.25);\n"));
    }
    std::shared_ptr<Connection> c;
};

// (+) marks the optional side. Product B has no packaging, so PESO falls back to 0 through NVL.
// The condition on :id_item_tabela_pcp also carries (+), so it belongs to the join: with item 8,
// product A still comes back, with TARA 0.
TEST_F(DbOuterJoins, PlusNotationBecomesLeftJoins)
{
    Query q(*c);
    q.setSql(QStringLiteral("SELECT p.codigo_produto, NVL(emb.peso, 0) peso, NVL(i.tara, 0) tara "
                            "FROM orbis_ven.embalagem emb, orbis_ven.produto p, orbis_pcp.item_tabela_pcp i "
                            "WHERE emb.id_embalagem(+) = p.id_embalagem AND i.sequencial_produto(+) = p.sequencial_produto "
                            "AND i.id_item_tabela_pcp(+) = :id_item_tabela_pcp AND p.codigo_produto = :codigo_produto"));
    q.setInteger(QStringLiteral("id_item_tabela_pcp"), 7);
    q.setText(QStringLiteral("codigo_produto"), QStringLiteral("B"));
    // open() reruns the query with the current parameter values, so the same Query is reused for
    // each lookup.
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PESO")).asFloat(), 0.0);
    q.setText(QStringLiteral("codigo_produto"), QStringLiteral("A"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PESO")).asFloat(), 0.5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("TARA")).asFloat(), 0.25);
    q.setInteger(QStringLiteral("id_item_tabela_pcp"), 8); // no such item: still the product
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("TARA")).asFloat(), 0.0);
}

// ROWNUM = 1 and ROWNUM < 2 keep one row, and ROWNUM <= 5 keeps both products. ROWNUM = 2 returns
// no rows, as on Oracle, because the first row never passes and so the count never reaches 2.
TEST_F(DbOuterJoins, RownumConditionsBecomeALimit)
{
    EXPECT_EQ(c->execute(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO WHERE ROWNUM = 1")).rows.size(), 1u);
    EXPECT_EQ(c->execute(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO WHERE ID_EMBALAGEM > 0 "
                                        "AND ROWNUM <= :N ORDER BY 1"),
                         {{QStringLiteral("N"), 5}}).rows.size(), 2u);
    EXPECT_EQ(c->execute(QStringLiteral("SELECT 1 FROM ORBIS_VEN.PRODUTO WHERE ROWNUM < 2")).rows.size(), 1u);
    EXPECT_EQ(c->execute(QStringLiteral("SELECT 1 FROM ORBIS_VEN.PRODUTO WHERE ROWNUM = 2")).rows.size(), 0u);
}

// ROWNUM the PostgreSQL database cannot carry exactly (read by an aggregate over several
// tables) fails naming ROWNUM, also in a correlated subquery, and never runs with other rows.
TEST(DbPostgresRownum, IsRefusedByNameAlsoInACorrelatedSubquery)
{
    // Runs only against PostgreSQL; without a cluster, ASSERT_TRUE stops the test.
    auto c = test::connectionFor(test::BackendKind::Postgres);
    ASSERT_TRUE(c);
    try {
        c->execute(QStringLiteral("SELECT (SELECT MAX(ROWNUM) FROM DUAL D, DUAL E WHERE D.DUMMY = O.DUMMY AND E.DUMMY = D.DUMMY "
                                  "AND (ROWNUM = 1 OR D.DUMMY = 'Y')) X FROM DUAL O"));
        FAIL() << "ROWNUM ran on PostgreSQL";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("ROWNUM")) && e.text().contains(QLatin1String("not carried")))
            << e.text().toStdString();
    }
    // After the refusal the same connection must still answer a plain query.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT 1 FROM DUAL")).toInt(), 1);
    // Nor ROWNUM as a group's value, nor a limited join sorted on a column it does not select.
    const char* const others[] = {
        "SELECT ROWNUM R, COUNT(*) N FROM DUAL",
        "SELECT A.DUMMY FROM DUAL A, DUAL B WHERE A.DUMMY = B.DUMMY AND ROWNUM = 1 ORDER BY B.DUMMY",
    };
    // ADD_FAILURE rather than FAIL lets the loop go on to check the next statement.
    for (const char* sql : others) {
        try {
            c->execute(QString::fromLatin1(sql));
            ADD_FAILURE() << "ROWNUM ran on PostgreSQL: " << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("ROWNUM")) && e.text().contains(QLatin1String("not carried")))
                << e.text().toStdString();
        }
    }
}

} // namespace

namespace {

// Table aliases must work in UPDATE and DELETE, both in qualified (C.PESO) and unqualified
// (CODIGO) assignments.
TEST_F(DbTables, UpdateAndDeleteWithTableAliases)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, CODIGO) VALUES (1, 'x')"));
    const ResultSet up = c->execute(QStringLiteral("UPDATE ORBIS_PCP.CAIXA C SET C.PESO = 2, CODIGO = C.CODIGO || 'y' WHERE C.ID = 1"));
    EXPECT_EQ(up.rowsAffected, 1);
    // 'x' || 'y' gives xy, and the number 2 concatenates as 2, so the row reads xy2.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT CODIGO || PESO FROM ORBIS_PCP.CAIXA")).toString(), QStringLiteral("xy2"));
    EXPECT_EQ(c->execute(QStringLiteral("DELETE ORBIS_PCP.CAIXA C WHERE C.ID = 1")).rowsAffected, 1);
    // The aliased delete removed the only row, so a plain DELETE then affects none.
    EXPECT_EQ(c->execute(QStringLiteral("DELETE FROM ORBIS_PCP.CAIXA")).rowsAffected, 0);
}

} // namespace

namespace {

// A text literal compared with a DATE column is converted to a date, on either side of the
// comparison.
TEST_F(DbTables, DateComparedWithATextLiteral)
{
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID, DATA_PRODUCAO) VALUES (1, TO_DATE('02/03/2024', 'DD/MM/YYYY'))"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE DATA_PRODUCAO = '02/03/2024'")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA C WHERE '01/03/2024' < C.DATA_PRODUCAO")).toInt(), 1);
    // CODIGO is null in the only row, so this comparison with text matches nothing.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA WHERE CODIGO = '02/03/2024'")).toInt(), 0);
}

} // namespace
