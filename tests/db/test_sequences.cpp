// Sequences: CREATE SEQUENCE, NEXTVAL in queries and DML, CURRVAL, two connections.
#include "DbTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// START WITH 100 INCREMENT BY 5 hands out 100, 105, 110. CURRVAL repeats the last number without
// advancing, names match in any letter case, and an unqualified name finds the schema's sequence.
// NEXTVAL also works in INSERT … SELECT and in VALUES, taking 115 and 120.
TEST(DbSequences, NextvalFollowsStartAndIncrement)
{
    auto c = test::memoryConnection();
    c->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA START WITH 100 INCREMENT BY 5 NOCACHE"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL SEQUENCIAL FROM DUAL")).toInt(), 100);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT orbis_pcp.sq_numero_caixa.nextval FROM dual")).toInt(), 105);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.CURRVAL FROM DUAL")).toInt(), 105);
    // Unqualified, as a public synonym would resolve it.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt(), 110);
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER)"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID) SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA (ID) VALUES (ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL)"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SUM(ID) FROM ORBIS_PCP.CAIXA")).toInt(), 115 + 120);
}

// Reading an unknown sequence throws. MAXVALUE 2 with the default start and step gives 1, then 2,
// and the third call fails with an error beginning ORA-08004. Creating an existing name throws,
// and after DROP a new sequence of the same name starts again at 1.
TEST(DbSequences, MissingSequenceAndMaxvalueAreErrors)
{
    auto c = test::memoryConnection();
    EXPECT_THROW(c->execute(QStringLiteral("SELECT ORBIS.SQ_NADA.NEXTVAL FROM DUAL")), DbError);
    EXPECT_THROW(c->execute(QStringLiteral("SELECT SQ_NADA.CURRVAL FROM DUAL")), DbError);
    c->execute(QStringLiteral("CREATE SEQUENCE SQ_CURTA MAXVALUE 2"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SQ_CURTA.NEXTVAL FROM DUAL")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SQ_CURTA.CURRVAL FROM DUAL")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SQ_CURTA.NEXTVAL FROM DUAL")).toInt(), 2);
    try {
        c->execute(QStringLiteral("SELECT SQ_CURTA.NEXTVAL FROM DUAL"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("ORA-08004"))) << e.text().toStdString();
    }
    EXPECT_THROW(c->execute(QStringLiteral("CREATE SEQUENCE SQ_CURTA")), DbError);
    c->execute(QStringLiteral("DROP SEQUENCE SQ_CURTA"));
    c->execute(QStringLiteral("CREATE SEQUENCE SQ_CURTA"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT SQ_CURTA.NEXTVAL FROM DUAL")).toInt(), 1);
}

// Two connections on one database directory draw from one counter: 20 rounds on each give 40
// distinct numbers. The counter lives in the directory, so once both connections are released a
// reopened one continues after them.
TEST(DbSequences, TwoConnectionsOnOneDatabaseNeverShareANumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto a = Connection::createEmbedded(dir.path());
    a->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA"));
    auto b = Connection::openEmbedded(dir.path());
    QSet<int> seen;
    for (int i = 0; i < 20; ++i) {
        seen.insert(test::scalar(*a, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt());
        seen.insert(test::scalar(*b, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt());
    }
    EXPECT_EQ(seen.size(), 40);
    // The directory keeps the data: a new connection continues the sequence.
    a.reset();
    b.reset();
    auto again = Connection::openEmbedded(dir.path());
    // With start 1, step 1 and no gaps, the 40 calls used 1 to 40, so the next is 41.
    EXPECT_EQ(test::scalar(*again, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt(), 41);
}

} // namespace

namespace {

// The rollback removes the row but not the number it took: the INSERT drew 1, so the next NEXTVAL
// gives 2.
TEST(DbSequences, NumbersAreNotGivenBackByARollback)
{
    auto c = test::memoryConnection();
    c->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA"));
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER)"));
    c->startTransaction();
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL)"));
    c->rollback();
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.CAIXA")).toInt(), 0);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt(), 2);
}

// Connection a holds an open transaction that has drawn number 1. b still gets 2 before a commits,
// so drawing a number does not wait for the other transaction.
TEST(DbSequences, AnOpenTransactionDoesNotBlockAnotherStation)
{
    QTemporaryDir dir;
    auto a = Connection::createEmbedded(dir.path());
    a->execute(QStringLiteral("CREATE SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA"));
    a->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER)"));
    auto b = Connection::openEmbedded(dir.path());
    a->startTransaction();
    a->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL)"));
    EXPECT_EQ(test::scalar(*b, QStringLiteral("SELECT ORBIS_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt(), 2);
    a->commit();
}

} // namespace
