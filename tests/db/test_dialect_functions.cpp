// Oracle's answers for date rounding by week and quarter, date languages, long numbers
// and the session's numeric characters.
#include "DbTestSupport.h"

#include "db/OracleFormat.h"

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// Turns one result value into the text the cases expect. An invalid or NULL value becomes a
// backslash followed by N, and a date-time is cut to minutes. A double goes through
// plainNumberText, and anything else uses QVariant's own string.
QString render(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\\N");
    // Seconds are dropped, so every expected date in kCases is written to the minute, such as
    // 2003-10-01 00:00.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Doubles are picked out before the toString fallback. That way long whole numbers such as
    // 1234567890123456790 are compared as plainNumberText writes them.
    if (v.typeId() == QMetaType::Double)
        return plainNumberText(v.toDouble());
    return v.toString();
}

// One case: an expression placed in a SELECT list and the text expected for it. In kErrors, that
// text is instead the prefix the error text must start with.
struct Case {
    const char* expr;
    const char* expected;
};

class DbOracleFunctions : public ::testing::TestWithParam<Case> {};

const Case kCases[] = {
    // quarters round up from the 16th day of their second month
    {"ROUND(DATE '2003-08-22', 'Q')", "2003-10-01 00:00"},
    {"ROUND(DATE '2003-08-15', 'Q')", "2003-07-01 00:00"},
    {"ROUND(DATE '2003-07-31', 'Q')", "2003-07-01 00:00"},
    {"ROUND(DATE '2003-09-01', 'Q')", "2003-10-01 00:00"},
    {"ROUND(DATE '2003-12-20', 'Q')", "2004-01-01 00:00"},
    // weeks: the nearest start of week, as TRUNC finds it (22/08/2003 is a Friday)
    {"TRUNC(DATE '2003-08-22', 'DAY')", "2003-08-17 00:00"},
    {"ROUND(DATE '2003-08-21', 'DAY')", "2003-08-24 00:00"},
    {"ROUND(TO_DATE('20/08/2003 11:00', 'DD/MM/YYYY HH24:MI'), 'DAY')", "2003-08-17 00:00"},
    {"ROUND(TO_DATE('20/08/2003 12:00', 'DD/MM/YYYY HH24:MI'), 'DY')", "2003-08-24 00:00"},
    {"TRUNC(DATE '2003-08-22', 'IW')", "2003-08-18 00:00"},
    {"ROUND(DATE '2003-08-22', 'IW')", "2003-08-25 00:00"},
    {"ROUND(DATE '2003-08-20', 'IW')", "2003-08-18 00:00"},
    {"TRUNC(DATE '2003-08-22', 'WW')", "2003-08-20 00:00"},
    {"ROUND(DATE '2003-08-22', 'WW')", "2003-08-20 00:00"},
    {"ROUND(DATE '2003-08-24', 'WW')", "2003-08-27 00:00"},
    {"TRUNC(DATE '2003-08-27', 'W')", "2003-08-22 00:00"},
    {"ROUND(DATE '2003-08-26', 'W')", "2003-08-29 00:00"},
    {"ROUND(DATE '2003-08-22', 'MM')", "2003-09-01 00:00"},
    {"ROUND(DATE '2003-06-30', 'YYYY')", "2003-01-01 00:00"},
    // names in the session's language unless the call names another
    {"TO_CHAR(DATE '2024-03-05', 'FMDY DD MONTH YYYY')", "TER 5 MARÇO 2024"},
    {"TO_CHAR(DATE '2024-03-05', 'FMDY DD MONTH YYYY', 'NLS_DATE_LANGUAGE = AMERICAN')", "TUE 5 MARCH 2024"},
    {"TO_CHAR(DATE '2024-03-05', 'Mon', 'nls_date_language=''ENGLISH''')", "Mar"},
    {"TO_CHAR(DATE '2024-03-02', 'FMDay', 'NLS_DATE_LANGUAGE=BRAZILIAN PORTUGUESE')", "Sábado"},
    {"TO_DATE('05-MARCH-2024', 'DD-MONTH-YYYY', 'NLS_DATE_LANGUAGE=AMERICAN')", "2024-03-05 00:00"},
    {"TO_DATE('05-FEB-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=AMERICAN')", "2024-02-05 00:00"},
    // whole numbers keep all their digits
    {"TO_CHAR(1234567890123456789)", "1234567890123456789"},
    {"TO_CHAR(1234567890123456789, 'FM9999999999999999999')", "1234567890123456789"},
    {"TO_CHAR(-9007199254740993, '99999999999999999')", " -9007199254740993"},
    {"TO_NUMBER('1234567890123456789') + 1", "1234567890123456790"},
    {"9007199254740993", "9007199254740993"},
};

TEST_P(DbOracleFunctions, AnswerAsOracleDoes)
{
    // Each case gets a new in-memory connection, so no case sees session settings that another one
    // changed.
    auto c = test::memoryConnection();
    const ResultSet rs = c->execute(QStringLiteral("SELECT %1 V FROM DUAL").arg(QString::fromUtf8(GetParam().expr)));
    // An ASSERT stops the test here when no row came back, before rows[0] is read.
    ASSERT_EQ(rs.rows.size(), 1u);
    // The expression is added to the failure message because the test names carry only an index.
    EXPECT_EQ(render(rs.rows[0][0]).toStdString(), std::string(GetParam().expected)) << GetParam().expr;
}

// Makes gtest print a parameter as its expression in messages, instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.expr; }

// Names each test by its position in the array, so the first quarter case ends in /0. Inserting a
// case renames every test after it.
INSTANTIATE_TEST_SUITE_P(Functions, DbOracleFunctions, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

class DbOracleFunctionErrors : public ::testing::TestWithParam<Case> {};

const Case kErrors[] = {
    {"TO_CHAR(12345678901234567890)", "ORA-01426"},
    {"12345678901234567890 - 1", "ORA-01426"},
    {"0.12345678901234567", "ORA-01426"},
    {"TO_NUMBER('12345678901234567890')", "ORA-01426"},
    {"TO_CHAR(DATE '2024-03-05', 'DD', 'NLS_DATE_LANGUAGE=KLINGON')", "ORA-12702"},
    {"TO_DATE('05/03/2024', 'DD/MM/YYYY', 'NLS_LANGUAGE=X')", "ORA-12702"},
};

TEST_P(DbOracleFunctionErrors, AreRefusedNotRounded)
{
    auto c = test::memoryConnection();
    try {
        const ResultSet rs = c->execute(QStringLiteral("SELECT %1 V FROM DUAL").arg(QString::fromUtf8(GetParam().expr)));
        // Reaching this line means execute returned a value instead of throwing. The test fails
        // and shows the value it gave.
        FAIL() << GetParam().expr << " gave " << render(rs.rows.at(0).at(0)).toStdString();
    } catch (const DbError& e) {
        // Only the start is compared, so the error text may carry any message after its code.
        EXPECT_TRUE(e.text().startsWith(QLatin1String(GetParam().expected))) << e.text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, DbOracleFunctionErrors, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// Checks that a connection's numeric characters hold across its statements. A call that names its
// own characters overrides them for that call only. A refused setting leaves the previous one in
// place, and a second connection starts from the default.
TEST(DbSessionNls, MasksUseTheSessionsNumericCharactersUnlessTheCallNamesOthers)
{
    auto c = test::memoryConnection();
    const QString sql = QStringLiteral("SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM DUAL");
    // By default the decimal mark is '.' and the group mark is ','. So 1234.5 under FM9G990D00
    // gives 1,234.50.
    EXPECT_EQ(test::scalar(*c, sql).toString(), QStringLiteral("1,234.50"));
    // The first character becomes the decimal mark and the second the group mark, which gives
    // 1.234,50.
    c->execute(QStringLiteral("alter session set nls_numeric_characters = ',.'"));
    EXPECT_EQ(test::scalar(*c, sql).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT TO_CHAR(1234.5, 'FM9G990D00', 'NLS_NUMERIC_CHARACTERS=''.,''') "
                                              "FROM DUAL")).toString(),
              QStringLiteral("1,234.50"));
    // With ',' as the decimal mark and '.' as the group mark, '1.234,5' reads back as 1234.5.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT TO_NUMBER('1.234,5', '9G999D9') FROM DUAL")).toDouble(), 1234.5);
    // A period in the mask is always a period; text without a mask is unchanged.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT TO_CHAR(2.5, 'FM0.00') FROM DUAL")).toString(), QStringLiteral("2.50"));
    // Here both marks would be the same character, so the setting is refused. The next line checks
    // that the earlier ',.' still applies.
    EXPECT_THROW(c->execute(QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',,'")), DbError);
    EXPECT_EQ(test::scalar(*c, sql).toString(), QStringLiteral("1.234,50"));
    // Another session keeps its own.
    auto other = test::memoryConnection();
    EXPECT_EQ(test::scalar(*other, sql).toString(), QStringLiteral("1,234.50"));
    // A space as the group mark gives 1 234,50 on this connection only.
    other->execute(QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ', '"));
    EXPECT_EQ(test::scalar(*other, sql).toString(), QStringLiteral("1 234,50"));
}

} // namespace
