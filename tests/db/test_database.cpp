// The database component: registry, parameters, adopting and opening connections.
#include "DbTestSupport.h"

#include "db/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

TEST(DbDatabase, RegistryFindsByNameIgnoringCase)
{
    // The registry holds a Database only while it exists. It is found by any case of its name
    // inside the block and is gone after its destructor.
    EXPECT_EQ(Database::find(QStringLiteral("Data_Base")), nullptr);
    {
        Database db(QStringLiteral("Data_Base"));
        EXPECT_EQ(Database::find(QStringLiteral("data_base")), &db);
        EXPECT_EQ(Database::find(QStringLiteral("DATA_BASE")), &db);
    }
    EXPECT_EQ(Database::find(QStringLiteral("Data_Base")), nullptr);
}

TEST(DbDatabase, ParametersAreNameValueLines)
{
    Database db(QStringLiteral("X"));
    // Each line is NAME=VALUE. Names may contain spaces and are looked up regardless of case, and
    // an empty value and a missing name both give an empty QString.
    db.setParams({QStringLiteral("LANGUAGE=3"), QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("EMPTY=")});
    EXPECT_EQ(db.param(QStringLiteral("language")), QStringLiteral("3"));
    EXPECT_EQ(db.param(QStringLiteral("Default Company")), QStringLiteral("1"));
    EXPECT_EQ(db.param(QStringLiteral("EMPTY")), QString());
    EXPECT_EQ(db.param(QStringLiteral("MISSING")), QString());
    auto c = test::memoryConnection();
    db.adopt(c.get());
    // setParams throws DbError while a connection is adopted and works again after disconnect.
    EXPECT_THROW(db.setParams({}), DbError); // only while disconnected
    db.disconnect();
    db.setParams({});
    EXPECT_TRUE(db.params().isEmpty());
}

TEST(DbDatabase, AdoptedConnectionSurvivesDisconnect)
{
    auto host = test::memoryConnection();
    host->execute(QStringLiteral("CREATE TABLE T (X NUMBER)"));
    Database db(QStringLiteral("Data_Base"));
    // connection() throws until a connection is adopted or opened.
    EXPECT_THROW(db.connection(), DbError);
    db.adopt(host.get());
    Query q; // by name, as the module's queries are
    q.setSql(QStringLiteral("SELECT COUNT(*) N FROM T"));
    q.open();
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.database(), &db);
    // closeDatasets closes the queries on this database without disconnecting, so the query can
    // open again.
    db.closeDatasets();
    EXPECT_FALSE(q.isOpen());
    q.open();
    // disconnect closes the queries and detaches db from host without closing host. Afterwards the
    // query cannot open.
    db.disconnect();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(test::scalar(*host, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0); // still open
    EXPECT_THROW(q.open(), DbError);
}

TEST(DbDatabase, QueryWithoutItsDatabaseIsAnError)
{
    Query q(QStringLiteral("Nenhum"));
    q.setSql(QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_THROW(q.open(), DbError);
}

TEST(DbDatabase, ConnectOpensItsOwnConnectionFromParameters)
{
    QTemporaryDir dir;
    Database db(QStringLiteral("Propria"));
    int afterConnects = 0;
    // afterConnect runs once per connect, when the database is already usable: it runs a block
    // through a Query on it.
    db.afterConnect = [&](Database& d) {
        ++afterConnects;
        Query q(d);
        q.setSql(QStringLiteral("BEGIN NULL; END;"));
        q.execSQL();
    };
    // Creates the database in the directory first, so connect can open it through the PATH
    // parameter.
    Connection::createEmbedded(dir.path());
    db.setParams({QStringLiteral("PATH=") + dir.path()});
    db.connect();
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(afterConnects, 1);
    Query q(db);
    q.setSql(QStringLiteral("CREATE TABLE ORBIS.X (A NUMBER)"));
    q.execSQL();
    db.startTransaction();
    EXPECT_TRUE(db.inTransaction());
    q.setSql(QStringLiteral("INSERT INTO ORBIS.X VALUES (1)"));
    q.execSQL();
    // The first insert is rolled back and the second committed, so reopening the directory finds
    // exactly one row.
    db.rollback();
    db.startTransaction();
    q.execSQL();
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    db.disconnect();
    auto again = Connection::openEmbedded(dir.path());
    EXPECT_EQ(test::scalar(*again, QStringLiteral("SELECT COUNT(*) FROM ORBIS.X")).toInt(), 1);
}

TEST(DbDatabase, QueriesOutliveTheirDatabaseSafely)
{
    auto host = test::memoryConnection();
    auto q = std::make_unique<Query>();
    {
        Database db(QStringLiteral("Data_Base"));
        db.adopt(host.get());
        q->setSql(QStringLiteral("SELECT 1 X FROM DUAL"));
        q->open();
    }
    // Destroying the Database first closes the query, and a later open throws DbError.
    EXPECT_FALSE(q->isOpen());
    EXPECT_THROW(q->open(), DbError);
}

} // namespace
