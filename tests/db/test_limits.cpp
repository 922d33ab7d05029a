// Limits instead of crashes: statements nested too deeply and texts built past Oracle's
// limit are refused with an error, not a stack overflow or gigabytes of memory.
#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/SqliteBackend.h"

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

QString errorOf(Connection& c, const QString& sql, const QVector<Param>& params = {})
{
    try {
        c.execute(sql, params);
    } catch (const DbError& e) {
        return e.text();
    }
    return QStringLiteral("<accepted>");
}

TEST(DbLimits, NestingDeeperThanTheLimitIsRefused)
{
    auto c = test::memoryConnection();
    const int limit = SqliteBackend::kMaxNesting;
    auto nested = [](int depth) {
        return QStringLiteral("SELECT ") + QString(depth, u'(') + QStringLiteral("1") + QString(depth, u')')
               + QStringLiteral(" X FROM DUAL");
    };
    EXPECT_EQ(test::scalar(*c, nested(40)).toInt(), 1);
    for (const QString& sql : {nested(limit + 1), nested(100000),
                               QStringLiteral("SELECT ") + QString(100000, u'(') + QStringLiteral(" FROM DUAL"),
                               QStringLiteral("SELECT ") + QStringLiteral("CASE WHEN 1 = 1 THEN ").repeated(limit + 1)
                                   + QStringLiteral("1") + QStringLiteral(" END").repeated(limit + 1)
                                   + QStringLiteral(" X FROM DUAL")}) {
        const QString text = errorOf(*c, sql);
        EXPECT_TRUE(text.contains(QStringLiteral("nested more than"))) << text.left(200).toStdString();
    }
}

TEST(DbLimits, TextFunctionsRefuseResultsBeyondOraclesLimit)
{
    auto c = test::memoryConnection();
    struct Case {
        const char* sql;
        bool refused;
    } cases[] = {
        {"SELECT LENGTH(LPAD('x', 4000, '-')) N FROM DUAL", false},
        {"SELECT LPAD('x', 4001, '-') N FROM DUAL", true},
        {"SELECT RPAD('x', 2000000000) N FROM DUAL", true},
        {"SELECT LENGTH(RPAD('x', 3000) || RPAD('y', 1000)) N FROM DUAL", false},
        {"SELECT RPAD('x', 3000) || RPAD('y', 1001) N FROM DUAL", true},
        {"SELECT CONCAT(RPAD('x', 4000), 'y') N FROM DUAL", true},
        {"SELECT REPLACE(RPAD('a', 4000, 'a'), 'a', 'bb') N FROM DUAL", true},
        {"SELECT REPLACE(REPLACE(RPAD('a', 100, 'a'), 'a', 'aaaaaaaaaa'), 'a', 'aaaaaaaaaa') N FROM DUAL", true},
        {"SELECT LENGTH(REPLACE(RPAD('a', 1000, 'a'), 'a', 'bb')) N FROM DUAL", false},
    };
    for (const Case& k : cases) {
        const QString text = errorOf(*c, QString::fromLatin1(k.sql));
        if (k.refused)
            EXPECT_TRUE(text.startsWith(QStringLiteral("ORA-01489"))) << k.sql << ": " << text.left(200).toStdString();
        else
            EXPECT_EQ(text, QStringLiteral("<accepted>")) << k.sql;
    }
    // A long text that exists already (a CLOB) may still be edited, as long as it does not grow.
    const QString longText(10000, u'a');
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT LENGTH(REPLACE(:T, 'a', 'b')) N FROM DUAL"),
                           {{QStringLiteral("T"), longText}})
                  .toInt(),
              10000);
}

} // namespace
