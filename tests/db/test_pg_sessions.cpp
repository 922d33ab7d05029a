// What the server backend keeps per session: statements prepared once and run again,
// also after another session changed their table, and a block run outside a transaction
// as a transaction of its own (all of it or nothing, visible to others once it ended).
#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/postgres/PgBackend.h"

using namespace etq::db;
using namespace etq::db::test;

namespace {

class PgSessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* cluster = etq::test::PgCluster::instance();
        if (!cluster)
            FAIL() << etq::test::PgCluster::failure().toStdString();
        location = cluster->freshDatabase(QStringLiteral("pg_sessions"));
        a = cluster->connectAdmin(location);
        b = cluster->connectAdmin(location);
        a->execute(QStringLiteral("CREATE TABLE CAIXA (ID NUMBER(10) PRIMARY KEY, PESO NUMBER(8,3))"));
    }
    void TearDown() override
    {
        a.reset();
        b.reset();
        if (auto* cluster = etq::test::PgCluster::instance(); cluster && !location.isEmpty())
            cluster->dropDatabase(location);
    }

    QString location;
    std::shared_ptr<Connection> a, b;
};

TEST_F(PgSessions, AStatementRunsAgainAfterAnotherSessionChangedItsTable)
{
    const QString select = QStringLiteral("SELECT * FROM CAIXA WHERE ID = :ID");
    a->execute(QStringLiteral("INSERT INTO CAIXA (ID, PESO) VALUES (:ID, :PESO)"), {{"ID", 1}, {"PESO", 12.5}});
    a->execute(QStringLiteral("INSERT INTO CAIXA (ID, PESO) VALUES (:ID, :PESO)"), {{"ID", 2}, {"PESO", 7.25}});
    for (int id : {1, 2})
        EXPECT_EQ(a->execute(select, {{"ID", id}}).columns.size(), 2u);

    // The other session gives the table a column: the same text now answers three columns.
    {
        auto* pg = dynamic_cast<PgBackend*>(&b->backend());
        ASSERT_NE(pg, nullptr);
        std::lock_guard lock(b->lock());
        pg->executeNative(QStringLiteral("ALTER TABLE caixa ADD COLUMN terminal varchar(30) DEFAULT 'CARGA-01'"));
    }
    const ResultSet rs = a->execute(select, {{"ID", 2}});
    ASSERT_EQ(rs.columns.size(), 3u);
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.columns[2].name, QStringLiteral("TERMINAL"));
    EXPECT_EQ(rs.rows[0][1].toDouble(), 7.25);
    EXPECT_EQ(rs.rows[0][2].toString(), QStringLiteral("CARGA-01"));
}

TEST_F(PgSessions, ABlockOutsideATransactionIsATransactionOfItsOwn)
{
    // A block that fails half-way leaves nothing behind and no transaction open.
    try {
        a->execute(QStringLiteral("BEGIN INSERT INTO CAIXA (ID, PESO) VALUES (1, 10); "
                                  "INSERT INTO CAIXA (ID, PESO) VALUES (1, 11); END;"));
        ADD_FAILURE() << "the block ran";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-00001"))) << e.text().toStdString();
    }
    EXPECT_FALSE(a->backend().inTransaction());
    EXPECT_EQ(scalar(*b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong(), 0);

    // A block that ends well is committed: the other session sees both rows at once.
    a->execute(QStringLiteral("BEGIN INSERT INTO CAIXA (ID, PESO) VALUES (1, 10); "
                              "INSERT INTO CAIXA (ID, PESO) VALUES (2, 11); END;"));
    EXPECT_FALSE(a->backend().inTransaction());
    EXPECT_EQ(scalar(*b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong(), 2);

    // Inside the caller's transaction a block stays part of it.
    a->startTransaction();
    a->execute(QStringLiteral("BEGIN INSERT INTO CAIXA (ID, PESO) VALUES (3, 12); END;"));
    EXPECT_TRUE(a->backend().inTransaction());
    EXPECT_EQ(scalar(*b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong(), 2);
    a->rollback();
    EXPECT_EQ(scalar(*a, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong(), 2);
}

// A location is shown (in errors, in the session's parameters) without the password that
// libpq lets people write into it, whichever way it is written.
TEST(PgLocations, AreShownWithoutAPasswordWrittenIntoThem)
{
    const struct {
        const char* location;
        const char* shown;
    } cases[] = {
        {"host=/tmp/pg port=5432 dbname=planta password=segredo", "host=/tmp/pg port=5432 dbname=planta"},
        {"host=db password='seg redo' dbname=planta", "host=db dbname=planta"},
        {"postgresql://dono:segredo@db.planta/planta1", "postgresql://dono@db.planta/planta1"},
        {"postgresql://dono:segredo@%2Ftmp%2Fpg:5999/planta", "postgresql://dono@%2Ftmp%2Fpg:5999/planta"},
        {"postgres://db.planta/planta1?sslmode=require&password=segredo", "postgres://db.planta/planta1?sslmode=require"},
        {"postgresql://dono@db.planta:5433/planta1", "postgresql://dono@db.planta:5433/planta1"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(locationWithoutPassword(QString::fromLatin1(tc.location)).toStdString(), std::string(tc.shown))
            << tc.location;
}

} // namespace
