// The conversions behind TO_CHAR, TO_DATE and TO_NUMBER, called directly.
#include "db/DbError.h"
#include "db/OracleDate.h"
#include "db/OracleFormat.h"

#include <gtest/gtest.h>

using namespace etq::db;

TEST(DbFormat, DayNumbersAreDaysSince1899WithTimeAsFraction)
{
    EXPECT_DOUBLE_EQ(toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toDayNumber(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59, 500));
    EXPECT_EQ(fromDayNumber(toDayNumber(t)), t);
    EXPECT_EQ(fromDayNumber(-1.25), QDateTime(QDate(1899, 12, 28), QTime(18, 0)));
}

TEST(DbFormat, NumberMasks)
{
    const NumericCharacters br{u',', u'.'};
    EXPECT_EQ(formatNumber(12.5, QStringLiteral("990D000"), br), QStringLiteral("  12,500"));
    EXPECT_EQ(formatNumber(-0.5, QStringLiteral("990D00")), QStringLiteral("  -0.50"));
    EXPECT_EQ(formatNumber(1e20, QStringLiteral("999")), QStringLiteral("####"));
    EXPECT_EQ(formatNumber(5, QStringLiteral("S999")), QStringLiteral("  +5"));
    EXPECT_EQ(formatNumber(-5, QStringLiteral("999MI")), QStringLiteral("  5-"));
    EXPECT_EQ(formatNumber(1234.5, QStringLiteral("FM9G990D00"), br), QStringLiteral("1.234,50"));
    EXPECT_THROW(formatNumber(1, QStringLiteral("99A")), DbError);
    EXPECT_EQ(parseNlsNumeric(QStringLiteral("NLS_NUMERIC_CHARACTERS=',.'")).decimal, QChar(u','));
    EXPECT_THROW(parseNlsNumeric(QStringLiteral("NLS_X=1")), DbError);
}

TEST(DbFormat, NumberText)
{
    EXPECT_EQ(oracleNumberText(0.5), QStringLiteral(".5"));
    EXPECT_EQ(oracleNumberText(-0.25), QStringLiteral("-.25"));
    EXPECT_EQ(oracleNumberText(0.1 + 0.2), QStringLiteral(".30000000000000004"));
    EXPECT_EQ(plainNumberText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(plainNumberText(2.0), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(roundHalfAway(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(truncDigits(-1.999, 1), -1.9);
}

TEST(DbFormat, DateMasksAndParsing)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(formatDate(t, QStringLiteral("DD/MM/YYYY HH24:MI:SS")), QStringLiteral("05/03/2024 14:07:09"));
    EXPECT_EQ(formatDate(t, QStringLiteral("HH:MI AM")), QStringLiteral("02:07 PM"));
    EXPECT_EQ(formatDate(t, QStringLiteral("FMDD/MM/YYYY")), QStringLiteral("5/3/2024"));
    EXPECT_EQ(formatDate(t, QStringLiteral("DD \"de\" MON")), QStringLiteral("05 de MAR"));
    EXPECT_EQ(parseDate(QStringLiteral("5/3/2024"), QStringLiteral("DD/MM/YYYY")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(parseDate(QStringLiteral("05/03/24"), QStringLiteral("DD/MM/RR")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(parseDate(QStringLiteral("2024-03-05 14:07:09")), t);
    EXPECT_EQ(parseDate(QStringLiteral("05/03/2024 14:07:09")), t);
    EXPECT_THROW(parseDate(QStringLiteral("05/03/2024x"), QStringLiteral("DD/MM/YYYY")), DbError);
    EXPECT_THROW(parseDate(QStringLiteral("ab/03/2024"), QStringLiteral("DD/MM/YYYY")), DbError);
    EXPECT_THROW(parseDate(QStringLiteral("05/03/2024 25:00"), QStringLiteral("DD/MM/YYYY HH24:MI")), DbError);
    EXPECT_TRUE(looksLikeDateMask(QStringLiteral("DD/MM/YYYY")));
    EXPECT_FALSE(looksLikeDateMask(QStringLiteral("990D000")));
}
