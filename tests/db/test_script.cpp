// Scripts: statements separated by "/" lines or by ";" at line end outside blocks.
#include "DbTestSupport.h"

#include "db/SqlScript.h"

#include <gtest/gtest.h>

using namespace etq::db;

// Only a ';' at the very end of a line closes a statement, and it is dropped; the ';' inside 'a;b'
// or in the middle of the last line does not split. A BEGIN…END block closes at the '/' line and
// keeps its 'END;'. A '/' line also closes a plain statement, keeping its inner newlines, and the
// comment line forms no part of its own.
TEST(DbScript, SplitsStatementsAndKeepsBlocksWhole)
{
    const QString script = QStringLiteral(
        "CREATE TABLE T (A NUMBER, B VARCHAR2(10));\n"
        "INSERT INTO T VALUES (1, 'a;b');\n"
        "-- a comment; with a semicolon\n"
        "BEGIN\n  INSERT INTO T VALUES (2, 'x');\n  INSERT INTO T VALUES (3, 'y');\nEND;\n"
        "/\n"
        "SELECT A\n  FROM T\n/\n"
        "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL;\n");
    const QStringList parts = splitSqlScript(script);
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE T (A NUMBER, B VARCHAR2(10))"));
    EXPECT_EQ(parts[1], QStringLiteral("INSERT INTO T VALUES (1, 'a;b')"));
    EXPECT_TRUE(parts[2].endsWith(QStringLiteral("END;"))) << parts[2].toStdString();
    EXPECT_EQ(parts[3], QStringLiteral("SELECT A\n  FROM T"));
    EXPECT_EQ(parts[4], QStringLiteral("SELECT 1 FROM DUAL; SELECT 2 FROM DUAL"));
}

// 1 and 2 from the block plus the later 3 sum to 6, so the 'END;' line and the '/' did not cut or
// drop anything.
TEST(DbScript, RunsOnAConnection)
{
    auto c = test::memoryConnection();
    c->executeScript(QStringLiteral("CREATE TABLE T (A NUMBER);\nBEGIN\n INSERT INTO T VALUES (1);\n"
                                    " INSERT INTO T VALUES (2);\nEND;\n/\nINSERT INTO T VALUES (3);\n"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SUM(A) FROM T")).toInt(), 6);
}
