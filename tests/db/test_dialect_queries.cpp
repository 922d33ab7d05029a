// Oracle semantics of query blocks: ROWNUM wherever it is written, NULLs in ORDER BY,
// aggregates of aggregates, and constructs the layer refuses by name.
#include "DbTestSupport.h"

#include "db/OracleFormat.h"

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// The rows of a result, one line per row, values separated by "|", NULL as "-".
QString rowsText(const ResultSet& rs)
{
    QStringList lines;
    for (const auto& row : rs.rows) {
        QStringList values;
        for (const QVariant& v : row)
            values << (v.isNull() ? QStringLiteral("-")
                                  : v.typeId() == QMetaType::Double ? plainNumberText(v.toDouble()) : v.toString());
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char(' '));
}

// Items in insertion order: (ID, GRUPO, PRIORIDADE, QTD); PRIORIDADE has NULLs.
const char* const kItems =
    "CREATE TABLE ORBIS_PCP.ITEM (ID NUMBER, GRUPO VARCHAR2(1), PRIORIDADE NUMBER, QTD NUMBER);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (1, 'A', 3, 10);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (2, 'A', NULL, 20);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (3, 'B', 1, 5);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (4, 'B', 2, 7);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (5, 'C', NULL, 1);\n"
    "INSERT INTO ORBIS_PCP.ITEM VALUES (6, 'C', 2, 2);\n";

std::shared_ptr<Connection> itemsConnection()
{
    auto c = test::memoryConnection();
    c->executeScript(QString::fromLatin1(kItems));
    return c;
}

// The items on either backend: on PostgreSQL in a database of the test's own, dropped after it.
class ItemsDatabase {
public:
    explicit ItemsDatabase(test::BackendKind kind)
    {
        if (kind == test::BackendKind::Postgres) {
            auto* cluster = etq::test::PgCluster::instance();
            if (!cluster) {
                ADD_FAILURE() << etq::test::PgCluster::failure().toStdString();
                return;
            }
            location_ = cluster->freshDatabase(QStringLiteral("etq_queries"));
            c = cluster->connectAdmin(location_);
        } else {
            c = test::memoryConnection();
        }
        c->executeScript(QString::fromLatin1(kItems));
    }
    ~ItemsDatabase()
    {
        c.reset();
        if (!location_.isEmpty())
            etq::test::PgCluster::instance()->dropDatabase(location_);
    }
    std::shared_ptr<Connection> c;

private:
    QString location_;
};

struct QueryCase {
    const char* sql;
    const char* expected;              // rows as rowsText() writes them
    const char* notYetOnPostgres = {}; // why the PostgreSQL database refuses it for now
};

class DbOracleQueries : public ::testing::TestWithParam<std::tuple<test::BackendKind, QueryCase>> {};


const QueryCase kQueries[] = {
    // ROWNUM is given as rows pass the WHERE, before ORDER BY sorts them.
    {"SELECT ROWNUM - 1 INDICE, ID FROM ORBIS_PCP.ITEM WHERE GRUPO <> 'A'", "0|3 1|4 2|5 3|6"},
    {"SELECT ROWNUM R, ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'B' ORDER BY ID DESC", "2|4 1|3"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 2 ORDER BY ID DESC", "2 1"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM > 1", ""},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM = 2", ""},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM >= 1 AND ID > 4", "5 6"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE (ROWNUM = 1 AND GRUPO = 'B') OR GRUPO = 'C'", "3 5 6"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ID > 2 AND (ROWNUM = 1 OR QTD > 6)", "3 4"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE 3 > ROWNUM AND GRUPO <> 'A' ORDER BY ID DESC", "4 3"},
    // The order list's form: the first item by priority on one kind of line, every item on the other.
    {"SELECT IT.ID FROM (SELECT I.ID, I.GRUPO FROM ORBIS_PCP.ITEM I JOIN ORBIS_PCP.ITEM J ON J.ID = I.ID "
     "WHERE I.QTD > 1 ORDER BY I.PRIORIDADE, I.ID) IT WHERE (ROWNUM = 1 AND IT.GRUPO = 'B') OR IT.GRUPO = 'C'",
     "3 6"},
    // Over a join the joined rows are numbered, not the rows of one table (each I row meets
    // two J rows of its group), also afresh for every run of a correlated subquery.
    {"SELECT COUNT(*) N FROM (SELECT I.ID FROM ORBIS_PCP.ITEM I JOIN ORBIS_PCP.ITEM J ON J.GRUPO = I.GRUPO "
     "WHERE ROWNUM <= 3 OR I.QTD < 0)",
     "3"},
    {"SELECT COUNT(*) N FROM (SELECT I.ID FROM ORBIS_PCP.ITEM I, ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO "
     "AND (ROWNUM <= 3 OR J.QTD < 0))",
     "3"},
    // An AND inside CASE is no condition of the WHERE's own.
    {"SELECT COUNT(*) N FROM (SELECT I.ID FROM ORBIS_PCP.ITEM I, ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO "
     "AND CASE WHEN I.QTD > 0 AND J.QTD > 0 THEN 1 ELSE 0 END = 1 AND (ROWNUM <= 3 OR J.QTD < 0))",
     "3"},
    {"SELECT I.ID, (SELECT COUNT(*) FROM ORBIS_PCP.ITEM A JOIN ORBIS_PCP.ITEM B ON B.GRUPO = A.GRUPO "
     "WHERE A.GRUPO = I.GRUPO AND (ROWNUM <= 3 OR A.QTD < 0)) N FROM ORBIS_PCP.ITEM I WHERE I.ID IN (1, 3, 5)",
     "1|3 3|3 5|3"},
    // A candidate that fails keeps its number for the next one.
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM <> 1", ""},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM <= QTD", "1 2 3 4"},
    {"SELECT ROWNUM R, ID FROM ORBIS_PCP.ITEM WHERE ROWNUM < 3 OR GRUPO = 'C' ORDER BY ID DESC", "4|6 3|5 2|2 1|1"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM < 2.5", "1 2"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 4 AND ROWNUM < 3 AND ROWNUM >= 1", "1 2"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 0", ""},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM < 0 AND GRUPO = 'A'", ""},
    {"SELECT COUNT(*) N FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 4", "4"},
    {"SELECT DISTINCT GRUPO FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 3 ORDER BY GRUPO", "A B"},
    // Over several tables the limited rows are sorted outside, by what the select list gives.
    {"SELECT I.ID, J.QTD FROM ORBIS_PCP.ITEM I, ORBIS_PCP.ITEM J WHERE J.ID = I.ID AND I.GRUPO = 'B' "
     "AND ROWNUM = 1 ORDER BY I.ID DESC",
     "3|5"},
    {"SELECT I.ID, J.QTD Q FROM ORBIS_PCP.ITEM I JOIN ORBIS_PCP.ITEM J ON J.ID = I.ID WHERE I.GRUPO <> 'A' "
     "AND ROWNUM <= 3 ORDER BY Q DESC, 1",
     "4|7 3|5 5|1"},
    // ROWNUM in one branch of a compound query limits that branch only.
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'A' UNION SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'C' "
     "AND ROWNUM = 1",
     "1 2 5"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'C' AND ROWNUM = 1 UNION ALL SELECT ID FROM ORBIS_PCP.ITEM "
     "WHERE GRUPO = 'B' ORDER BY 1 DESC",
     "5 4 3"},
    {"SELECT ROWNUM R, ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'B' UNION ALL SELECT ROWNUM, ID FROM ORBIS_PCP.ITEM "
     "WHERE GRUPO = 'C'",
     "1|3 2|4 1|5 2|6"},
    // Each subquery numbers its own rows.
    {"SELECT ID FROM ORBIS_PCP.ITEM I WHERE ID = (SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'B' AND ROWNUM = 1)",
     "3"},
    {"SELECT X.ID, X.N FROM (SELECT ID, ROWNUM N FROM ORBIS_PCP.ITEM WHERE QTD > 4) X WHERE X.ID > 2", "3|3 4|4"},
    {"SELECT ID, ROWNUM FROM (SELECT ID FROM ORBIS_PCP.ITEM ORDER BY QTD) WHERE ROWNUM <= 3", "5|1 6|2 3|3"},
    // A correlated subquery numbers its rows afresh for every row of the outer query.
    {"SELECT I.ID, (SELECT J.ID FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO AND ROWNUM = 1) F "
     "FROM ORBIS_PCP.ITEM I",
     "1|1 2|1 3|3 4|3 5|5 6|5"},
    {"SELECT I.ID, (SELECT COUNT(*) FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO AND (ROWNUM = 1 OR J.QTD > 6)) N "
     "FROM ORBIS_PCP.ITEM I",
     "1|2 2|2 3|2 4|2 5|1 6|1"},
    {"SELECT ID FROM ORBIS_PCP.ITEM I WHERE EXISTS (SELECT 1 FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO "
     "AND ROWNUM <= 1)",
     "1 2 3 4 5 6"},
    {"SELECT ID FROM ORBIS_PCP.ITEM I WHERE EXISTS (SELECT 1 FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO "
     "AND J.ID <> I.ID AND (ROWNUM <= 1 OR J.QTD > 15))",
     "1 2 3 4 5 6"},
    {"SELECT ID FROM ORBIS_PCP.ITEM I WHERE EXISTS (SELECT 1 FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO "
     "AND ROWNUM > 1)",
     ""},
    {"SELECT ID FROM ORBIS_PCP.ITEM I WHERE I.QTD > (SELECT SUM(J.QTD) FROM ORBIS_PCP.ITEM J "
     "WHERE J.ID < I.ID AND (ROWNUM = 1 OR J.GRUPO = I.GRUPO))",
     "2"},
    // ROWNUM read in a correlated subquery: alone, in an aggregate, and tested as well.
    {"SELECT I.ID, (SELECT ROWNUM FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO AND J.ID > I.ID) R "
     "FROM ORBIS_PCP.ITEM I",
     "1|1 2|- 3|1 4|- 5|1 6|-"},
    {"SELECT I.ID, (SELECT MAX(ROWNUM) FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO AND J.ID >= I.ID) N "
     "FROM ORBIS_PCP.ITEM I",
     "1|2 2|1 3|2 4|1 5|2 6|1"},
    {"SELECT I.ID, (SELECT MAX(ROWNUM) FROM ORBIS_PCP.ITEM J WHERE J.QTD >= I.QTD AND ROWNUM <= 3) N "
     "FROM ORBIS_PCP.ITEM I",
     "1|2 2|1 3|3 4|3 5|3 6|3"},
    {"SELECT I.ID, (SELECT SUM(ROWNUM * J.ID) FROM ORBIS_PCP.ITEM J WHERE J.GRUPO = I.GRUPO AND "
     "(ROWNUM = 1 OR J.ID = I.ID)) S FROM ORBIS_PCP.ITEM I",
     "1|1 2|5 3|3 4|11 5|5 6|17"},
    {"SELECT MAX(ROWNUM) M, COUNT(*) N FROM ORBIS_PCP.ITEM WHERE QTD > 1 AND ROWNUM <= 4", "4|4"},
    // Rows are numbered before they are grouped.
    {"SELECT GRUPO, MAX(ROWNUM) M, MIN(ROWNUM) N FROM ORBIS_PCP.ITEM GROUP BY GRUPO ORDER BY GRUPO",
     "A|2|1 B|4|3 C|6|5"},
    {"SELECT I.GRUPO, SUM(ROWNUM) S FROM ORBIS_PCP.ITEM I WHERE I.QTD > 1 GROUP BY I.GRUPO ORDER BY 2 DESC",
     "B|7 C|5 A|3"},
    {"SELECT GRUPO, COUNT(*) N FROM ORBIS_PCP.ITEM WHERE ROWNUM <= 4 OR GRUPO = 'C' GROUP BY GRUPO "
     "HAVING MAX(ROWNUM) > 2 ORDER BY GRUPO",
     "B|2 C|2"},
    // NULLs sort last ascending and first descending, per key; NULLS FIRST/LAST as written.
    {"SELECT ID FROM ORBIS_PCP.ITEM ORDER BY PRIORIDADE", "3 4 6 1 2 5"},
    {"SELECT ID FROM ORBIS_PCP.ITEM ORDER BY PRIORIDADE DESC, ID", "2 5 1 4 6 3"},
    {"SELECT ID FROM ORBIS_PCP.ITEM ORDER BY GRUPO DESC, PRIORIDADE ASC, ID DESC", "6 5 3 4 1 2"},
    {"SELECT ID FROM ORBIS_PCP.ITEM ORDER BY PRIORIDADE NULLS FIRST, ID DESC", "5 2 3 6 4 1"},
    {"SELECT ID FROM ORBIS_PCP.ITEM ORDER BY PRIORIDADE DESC NULLS LAST, ID", "1 4 6 3 2 5"},
    {"SELECT ID, ROW_NUMBER() OVER (ORDER BY PRIORIDADE) RN FROM ORBIS_PCP.ITEM WHERE GRUPO = 'C' ORDER BY ID",
     "5|2 6|1"},
    {"SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'C' AND ROWNUM = 1 UNION SELECT ID FROM ORBIS_PCP.ITEM "
     "WHERE GRUPO = 'A' ORDER BY 1 DESC",
     "5 2 1"},
    // "The first item by priority" is an item with a priority.
    {"SELECT ID FROM (SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'A' ORDER BY PRIORIDADE) WHERE ROWNUM = 1", "1"},
    // A subquery in FROM needs no name, wherever it stands in the FROM list.
    {"SELECT ID, QTD FROM (SELECT ID, QTD FROM ORBIS_PCP.ITEM WHERE GRUPO = 'B') ORDER BY ID", "3|5 4|7"},
    {"SELECT COUNT(*) N FROM ORBIS_PCP.ITEM I, (SELECT GRUPO G FROM ORBIS_PCP.ITEM WHERE ID = 1) WHERE I.GRUPO = G",
     "2"},
    {"SELECT I.ID FROM ORBIS_PCP.ITEM I JOIN (SELECT MAX(ID) M FROM ORBIS_PCP.ITEM GROUP BY GRUPO) ON M = I.ID "
     "ORDER BY 1",
     "2 4 6"},
    {"SELECT T FROM (SELECT COUNT(*) T FROM ORBIS_PCP.ITEM) UNION ALL SELECT T FROM (SELECT SUM(QTD) T FROM "
     "ORBIS_PCP.ITEM)",
     "6 45"},
    {"SELECT A.ID FROM (SELECT ID FROM (SELECT ID FROM ORBIS_PCP.ITEM WHERE QTD > 6)) A WHERE A.ID IN "
     "(SELECT ID FROM (SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO = 'A')) ORDER BY 1",
     "1 2"},
    // Aggregates of aggregates: one row over all groups.
    {"SELECT MAX(SUM(QTD)) M FROM ORBIS_PCP.ITEM GROUP BY GRUPO", "30"},
    {"SELECT NVL(MAX(SUM(QTD)), 0) + MIN(COUNT(*)) M FROM ORBIS_PCP.ITEM WHERE ID > 1 GROUP BY GRUPO ORDER BY 1",
     "21"},
    {"SELECT (SELECT MAX(SUM(Q.QTD)) FROM ORBIS_PCP.ITEM Q WHERE Q.GRUPO <> I.GRUPO GROUP BY Q.GRUPO) M "
     "FROM ORBIS_PCP.ITEM I WHERE I.ID IN (1, 3)",
     "12 30"},
};

TEST_P(DbOracleQueries, ReturnOraclesRows)
{
    const auto& [kind, tc] = GetParam();
    ItemsDatabase db(kind);
    ASSERT_TRUE(db.c);
    const QString sql = QString::fromUtf8(tc.sql);
    if (kind == test::BackendKind::Postgres && tc.notYetOnPostgres) {
        // Not carried there: a clear error, never other rows.
        try {
            const QString rows = rowsText(db.c->execute(sql));
            FAIL() << "ran on PostgreSQL (" << rows.toStdString() << "), expected an error: " << tc.sql;
        } catch (const DbError& e) {
            EXPECT_FALSE(e.text().isEmpty());
            GTEST_SKIP() << "not yet on PostgreSQL: " << tc.notYetOnPostgres << " (" << e.text().toStdString() << ")";
        }
    }
    EXPECT_EQ(rowsText(db.c->execute(sql)).toStdString(), std::string(tc.expected)) << tc.sql;
}

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.sql; }

INSTANTIATE_TEST_SUITE_P(Queries, DbOracleQueries,
                         ::testing::Combine(::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                                            ::testing::ValuesIn(kQueries)),
                         [](const auto& info) {
                             return std::string(test::backendName(std::get<0>(info.param))) + "_" +
                                    std::to_string(info.index);
                         });

TEST(DbOracleQueryRuns, RownumStartsAgainOnEveryRunOfAStatement)
{
    auto c = itemsConnection();
    const QString sql = QStringLiteral("SELECT ID FROM ORBIS_PCP.ITEM WHERE (ROWNUM = 1 AND GRUPO = :G) OR QTD > 15");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(rowsText(c->execute(sql, {{QStringLiteral("G"), QStringLiteral("A")}})), QStringLiteral("1 2"));
        EXPECT_EQ(rowsText(c->execute(sql, {{QStringLiteral("G"), QStringLiteral("B")}})), QStringLiteral("2"));
    }
}

// Rows are numbered before they are grouped. (The embedded database reads the counter after
// its GROUP BY has sorted every row, so it gives each group the last number: not yet right there.)
TEST(DbPostgresRownum, NumbersRowsBeforeTheyAreGrouped)
{
    ItemsDatabase db(test::BackendKind::Postgres);
    ASSERT_TRUE(db.c);
    EXPECT_EQ(rowsText(db.c->execute(QStringLiteral(
                  "SELECT GRUPO, MAX(ROWNUM) M, COUNT(*) N FROM ORBIS_PCP.ITEM WHERE QTD > 1 AND ROWNUM <= 4 "
                  "GROUP BY GRUPO ORDER BY GRUPO DESC"))),
              QStringLiteral("B|4|2 A|2|2"));
}

// A bound given as a parameter: the same rows on every run, whatever the value's kind.
class DbRownumBound : public ::testing::TestWithParam<test::BackendKind> {};

TEST_P(DbRownumBound, ComesFromAParameter)
{
    ItemsDatabase db(GetParam());
    ASSERT_TRUE(db.c);
    const QString atMost =
        QStringLiteral("SELECT ID FROM ORBIS_PCP.ITEM WHERE GRUPO <> :G AND ROWNUM <= :N ORDER BY ID DESC");
    const QString below = QStringLiteral("SELECT ID FROM ORBIS_PCP.ITEM WHERE ROWNUM < :N");
    const QString g = QStringLiteral("G");
    const QString n = QStringLiteral("N");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(rowsText(db.c->execute(atMost, {{g, QStringLiteral("A")}, {n, 2}})), QStringLiteral("4 3"));
        EXPECT_EQ(rowsText(db.c->execute(atMost, {{g, QStringLiteral("B")}, {n, 3.5}})), QStringLiteral("5 2 1"));
        EXPECT_EQ(rowsText(db.c->execute(atMost, {{g, QStringLiteral("A")}, {n, 0}})), QString());
        EXPECT_EQ(rowsText(db.c->execute(atMost, {{g, QStringLiteral("A")}, {n, -1}})), QString());
        EXPECT_EQ(rowsText(db.c->execute(below, {{n, 1}})), QString());
        EXPECT_EQ(rowsText(db.c->execute(below, {{n, 2.5}})), QStringLiteral("1 2"));
        EXPECT_EQ(rowsText(db.c->execute(below, {{n, QStringLiteral("3")}})), QStringLiteral("1 2"));
        EXPECT_EQ(rowsText(db.c->execute(below, {{n, QVariant()}})), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DbRownumBound,
                         ::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

struct RefusedCase {
    const char* sql;
    const char* fragment;
};

class DbRefusedConstructs : public ::testing::TestWithParam<RefusedCase> {};

const RefusedCase kRefused[] = {
    {"MERGE INTO ORBIS_PCP.ITEM I USING DUAL ON (I.ID = 1) WHEN MATCHED THEN UPDATE SET QTD = 1", "MERGE"},
    {"SELECT ID FROM ORBIS_PCP.ITEM START WITH ID = 1 CONNECT BY PRIOR ID = QTD", "CONNECT BY"},
    {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3", "CONNECT BY"},
    {"UPDATE ORBIS_PCP.ITEM SET QTD = 0 WHERE ROWNUM = 1", "ROWNUM"},
};

TEST_P(DbRefusedConstructs, FailNamingTheConstruct)
{
    auto c = itemsConnection();
    try {
        c->execute(QString::fromUtf8(GetParam().sql));
        FAIL() << "no error for " << GetParam().sql;
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-")) && e.text().contains(QLatin1String(GetParam().fragment)))
            << e.text().toStdString();
    }
    EXPECT_EQ(rowsText(c->execute(QStringLiteral("SELECT SUM(QTD) FROM ORBIS_PCP.ITEM"))), QStringLiteral("45"));
}

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.sql; }

INSTANTIATE_TEST_SUITE_P(BadInput, DbRefusedConstructs, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::to_string(info.index); });

} // namespace
