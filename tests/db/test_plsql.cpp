// PL/SQL blocks with declarations, control flow, SELECT INTO, cursor loops and named
// exceptions, each with the answer Oracle gives.
#include "DbTestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

class DbPlsql : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = test::memoryConnection();
        c->executeScript(QStringLiteral(
            "CREATE TABLE ORBIS_PCP.ITEM (ID NUMBER, GRUPO VARCHAR2(1), PRIORIDADE NUMBER, QTD NUMBER);\n"
            "CREATE UNIQUE INDEX ORBIS_PCP.ITEM_PK ON ORBIS_PCP.ITEM (ID);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (1, 'A', 3, 10);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (2, 'A', NULL, 20);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (3, 'B', 1, 5);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (4, 'B', 2, 7);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (5, 'C', NULL, 1);\n"
            "INSERT INTO ORBIS_PCP.ITEM VALUES (6, 'C', 2, 2);\n"));
    }

    // Runs a block that leaves its answer in R (a package variable).
    QString answer(const QString& block, const QVector<Param>& params = {})
    {
        QString sql = block;
        sql.replace(QRegularExpression(QStringLiteral("(?<![\\w.])R\\b")), QStringLiteral("ORBIS.PKG_TESTE.R"));
        c->execute(sql, params);
        const QVariant v = c->packageVariable(QStringLiteral("ORBIS.PKG_TESTE.R"));
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    qint64 total() { return test::scalar(*c, QStringLiteral("SELECT SUM(QTD) FROM ORBIS_PCP.ITEM")).toLongLong(); }

    std::shared_ptr<Connection> c;
};

struct BlockCase {
    const char* block;
    const char* expected;
};

class DbPlsqlAnswers : public DbPlsql, public ::testing::WithParamInterface<BlockCase> {};

const BlockCase kBlocks[] = {
    // variables typed as declared
    {"DECLARE v NUMBER := 2; BEGIN v := v * 3; R := v; END;", "6"},
    {"DECLARE v NUMBER; BEGIN v := '12,5'; R := v; EXCEPTION WHEN VALUE_ERROR THEN R := 've'; END;", "ve"},
    {"DECLARE s VARCHAR2(10) := 'ab'; n NUMBER := 0.5; BEGIN s := s || n; R := s; END;", "ab.5"},
    {"DECLARE d DATE := TO_DATE('05/03/2024', 'DD/MM/YYYY'); BEGIN d := d + 1; R := TO_CHAR(d, 'DD/MM/YYYY'); END;",
     "06/03/2024"},
    {"DECLARE g ORBIS_PCP.ITEM.GRUPO%TYPE; q ORBIS_PCP.ITEM.QTD%TYPE; BEGIN SELECT GRUPO, QTD INTO g, q "
     "FROM ORBIS_PCP.ITEM WHERE ID = 3; R := g || (q + 1); END;",
     "B6"},
    {"DECLARE it ORBIS_PCP.ITEM%ROWTYPE; BEGIN SELECT * INTO it FROM ORBIS_PCP.ITEM WHERE ID = 4; "
     "R := it.GRUPO || it.QTD; END;",
     "B7"},
    {"DECLARE b BOOLEAN := 1 < 2; BEGIN IF b AND NOT (1 = 2) THEN R := 't'; ELSE R := 'f'; END IF; END;", "t"},
    // IF ... ELSIF ... ELSE; a NULL condition is not true
    {"DECLARE q NUMBER; BEGIN SELECT QTD INTO q FROM ORBIS_PCP.ITEM WHERE ID = 4; IF q > 10 THEN R := 'big'; "
     "ELSIF q > 5 THEN R := 'mid'; ELSE R := 'small'; END IF; END;",
     "mid"},
    {"DECLARE x NUMBER; BEGIN IF x > 1 THEN R := 'y'; ELSIF NOT (x > 1) THEN R := 'not'; ELSE R := 'n'; END IF; END;",
     "n"},
    // SQL%ROWCOUNT and SQL%NOTFOUND after each kind of DML
    {"BEGIN UPDATE ORBIS_PCP.ITEM SET QTD = QTD + 1 WHERE GRUPO = 'A'; R := SQL%ROWCOUNT; END;", "2"},
    {"BEGIN DELETE ORBIS_PCP.ITEM WHERE GRUPO <> 'A'; R := SQL%ROWCOUNT; END;", "4"},
    {"BEGIN INSERT INTO ORBIS_PCP.ITEM (ID, QTD) SELECT ID + 10, QTD FROM ORBIS_PCP.ITEM WHERE GRUPO = 'C'; "
     "R := SQL%ROWCOUNT; END;",
     "2"},
    {"BEGIN UPDATE ORBIS_PCP.ITEM SET QTD = 0 WHERE ID = 99; IF SQL%NOTFOUND THEN R := 'nf' || SQL%ROWCOUNT; "
     "END IF; END;",
     "nf0"},
    {"BEGIN UPDATE ORBIS_PCP.ITEM SET QTD = 0 WHERE ID = 1; IF SQL%FOUND THEN R := 'f'; END IF; END;", "f"},
    // SELECT INTO with zero and two rows
    {"DECLARE n NUMBER; BEGIN SELECT ID INTO n FROM ORBIS_PCP.ITEM WHERE ID = 99; R := 'x'; "
     "EXCEPTION WHEN NO_DATA_FOUND THEN R := 'ndf'; END;",
     "ndf"},
    {"DECLARE n NUMBER; BEGIN SELECT ID INTO n FROM ORBIS_PCP.ITEM WHERE GRUPO = 'A'; "
     "EXCEPTION WHEN NO_DATA_FOUND THEN R := 'ndf'; WHEN TOO_MANY_ROWS THEN R := 'tmr'; END;",
     "tmr"},
    // an exception raised in a nested block and handled outside; the outer rest is skipped
    {"DECLARE n NUMBER; BEGIN R := 'start'; BEGIN SELECT ID INTO n FROM ORBIS_PCP.ITEM WHERE GRUPO = 'A'; "
     "R := 'inner'; END; R := 'after'; EXCEPTION WHEN TOO_MANY_ROWS THEN R := 'outer'; END;",
     "outer"},
    {"BEGIN BEGIN RAISE ZERO_DIVIDE; EXCEPTION WHEN NO_DATA_FOUND THEN R := 'wrong'; END; "
     "EXCEPTION WHEN ZERO_DIVIDE OR VALUE_ERROR THEN R := 'zd'; END;",
     "zd"},
    {"BEGIN INSERT INTO ORBIS_PCP.ITEM (ID) VALUES (1); EXCEPTION WHEN DUP_VAL_ON_INDEX THEN R := 'dup'; END;",
     "dup"},
    {"DECLARE e_caixa EXCEPTION; BEGIN RAISE e_caixa; EXCEPTION WHEN e_caixa THEN R := 'user'; END;", "user"},
    {"DECLARE e EXCEPTION; PRAGMA EXCEPTION_INIT(e, -20001); BEGIN RAISE_APPLICATION_ERROR(-20001, 'x'); "
     "EXCEPTION WHEN e THEN R := 'mapped'; END;",
     "mapped"},
    {"BEGIN RAISE_APPLICATION_ERROR(-20010, 'caixa'); EXCEPTION WHEN OTHERS THEN R := SQLCODE || ' ' || SQLERRM; END;",
     "-20010 ORA-20010: caixa"},
    {"BEGIN BEGIN RAISE NO_DATA_FOUND; EXCEPTION WHEN OTHERS THEN R := 'again'; RAISE; END; "
     "EXCEPTION WHEN NO_DATA_FOUND THEN R := R || ' ndf'; END;",
     "again ndf"},
    // loops
    {"DECLARE t NUMBER := 0; BEGIN FOR it IN (SELECT ID, QTD FROM ORBIS_PCP.ITEM ORDER BY ID) LOOP "
     "t := t + it.QTD * it.id; END LOOP; R := t; END;",
     "110"},
    {"DECLARE CURSOR c IS SELECT ID FROM ORBIS_PCP.ITEM ORDER BY ID DESC; s VARCHAR2(100); BEGIN "
     "FOR r1 IN c LOOP EXIT WHEN r1.ID < 4; s := s || r1.ID; END LOOP; R := s; END;",
     "654"},
    {"DECLARE s VARCHAR2(20); BEGIN FOR i IN REVERSE 1..3 LOOP s := s || i; END LOOP; R := s; END;", "321"},
    {"DECLARE s VARCHAR2(20); BEGIN FOR i IN 1 .. 5 LOOP CONTINUE WHEN MOD(i, 2) = 0; s := s || i; END LOOP; "
     "R := s; END;",
     "135"},
    {"DECLARE i NUMBER := 0; BEGIN WHILE i < 5 LOOP i := i + 2; END LOOP; R := i; END;", "6"},
    {"DECLARE i NUMBER := 0; BEGIN LOOP i := i + 1; IF i >= 4 THEN EXIT; END IF; END LOOP; R := i; END;", "4"},
    {"DECLARE n NUMBER := 0; BEGIN FOR it IN (SELECT ID FROM ORBIS_PCP.ITEM WHERE QTD > :q) LOOP n := n + 1; "
     "END LOOP; R := n; END;",
     "3"},
    // the cursor's rows are those of when it opened
    {"DECLARE n NUMBER := 0; BEGIN FOR it IN (SELECT ID FROM ORBIS_PCP.ITEM) LOOP "
     "INSERT INTO ORBIS_PCP.ITEM (ID) VALUES (it.ID + 100); n := n + 1; END LOOP; R := n; END;",
     "6"},
    {"BEGIN R := 'a'; RETURN; R := 'b'; END;", "a"},
};

TEST_P(DbPlsqlAnswers, AsOracleGivesThem)
{
    EXPECT_EQ(answer(QString::fromUtf8(GetParam().block), {{QStringLiteral("q"), 6}}).toStdString(),
              std::string(GetParam().expected))
        << GetParam().block;
}

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.block; }

INSTANTIATE_TEST_SUITE_P(Blocks, DbPlsqlAnswers, ::testing::ValuesIn(kBlocks),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return std::to_string(info.index); });

TEST_F(DbPlsql, UpdateElseInsertAddsOnceThenUpdates)
{
    // The slaughter-lot pattern: add to the row of this box and lot, or insert it.
    const QString block = QStringLiteral(
        "begin update/*prg #8214*/ orbis_pcp.item set qtd = qtd + :quantidade_peca where id = :id;\n"
        "   if sql%notfound then insert into orbis_pcp.item (id, grupo, qtd) values (:id, 'L', :quantidade_peca);\n"
        "   end if;\nend;");
    for (int k = 0; k < 2; ++k)
        c->execute(block, {{QStringLiteral("quantidade_peca"), 4}, {QStringLiteral("id"), 77}});
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT QTD FROM ORBIS_PCP.ITEM WHERE ID = 77")).toInt(), 8);
}

struct FailingBlock {
    const char* block;
    const char* fragment;
};

class DbPlsqlErrors : public DbPlsql, public ::testing::WithParamInterface<FailingBlock> {};

const FailingBlock kFailing[] = {
    {"DECLARE s VARCHAR2(3); BEGIN s := 'abcd'; END;", "ORA-06502"},
    {"DECLARE n NUMBER; BEGIN n := 'abc'; END;", "ORA-06502"},
    {"DECLARE n NUMBER; BEGIN SELECT ID INTO n FROM ORBIS_PCP.ITEM WHERE ID = 99; END;", "ORA-01403: no data found"},
    {"DECLARE n NUMBER; BEGIN SELECT ID INTO n FROM ORBIS_PCP.ITEM; END;", "ORA-01422"},
    {"DECLARE e_x EXCEPTION; BEGIN RAISE e_x; END;", "ORA-06510"},
    {"BEGIN BEGIN RAISE NO_DATA_FOUND; EXCEPTION WHEN TOO_MANY_ROWS THEN NULL; END; END;", "ORA-01403"},
    {"DECLARE c CONSTANT NUMBER := 1; BEGIN c := 2; END;", "PLS-00363"},
    {"BEGIN EXIT; END;", "PLS-00376"},
    {"BEGIN MERGE INTO ORBIS_PCP.ITEM USING DUAL ON (1 = 1) WHEN MATCHED THEN UPDATE SET QTD = 0; END;", "MERGE"},
    {"BEGIN CASE WHEN 1 = 1 THEN NULL; END CASE; END;", "CASE statement"},
    {"DECLARE x NUMBER; BEGIN FETCH c INTO x; END;", "FETCH"},
    {"BEGIN IF 1 = 1 THEN NULL; END; END;", "IF expected"},
    {"BEGIN WHEN OTHERS THEN NULL; END;", "PLS-00103"},
    {"BEGIN NULL; EXCEPTION WHEN NO_SUCH_NAME THEN NULL; END;", "NO_SUCH_NAME"},
};

TEST_P(DbPlsqlErrors, FailWithOraclesCodeAndLeaveNothingBehind)
{
    // Every failing block first does work of its own, which must not stay.
    QString block = QString::fromUtf8(GetParam().block);
    const int begin = int(block.indexOf(QLatin1String("BEGIN ")));
    block.insert(begin + 6, QStringLiteral("UPDATE ORBIS_PCP.ITEM SET QTD = QTD + 100; "));
    try {
        c->execute(block);
        FAIL() << "no error for " << GetParam().block;
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().fragment))) << e.text().toStdString();
    }
    EXPECT_EQ(total(), 45);
    EXPECT_FALSE(c->inTransaction());
}

void PrintTo(const FailingBlock& c, std::ostream* os) { *os << c.block; }

INSTANTIATE_TEST_SUITE_P(BadInput, DbPlsqlErrors, ::testing::ValuesIn(kFailing),
                         [](const ::testing::TestParamInfo<FailingBlock>& info) { return std::to_string(info.index); });

QString nestedBlocks(int depth)
{
    QString sql;
    for (int k = 0; k < depth; ++k)
        sql += QStringLiteral("BEGIN ");
    sql += QStringLiteral("ORBIS.PKG_TESTE.R := 'fundo'; ");
    for (int k = 0; k < depth; ++k)
        sql += k + 1 < depth ? QStringLiteral("END; ") : QStringLiteral("END;");
    return sql;
}

TEST_F(DbPlsql, NestingIsLimitedWithAClearError)
{
    c->execute(nestedBlocks(60));
    EXPECT_EQ(c->packageVariable(QStringLiteral("ORBIS.PKG_TESTE.R")).toString(), QStringLiteral("fundo"));
    for (int depth : {65, 20000}) {
        try {
            c->execute(nestedBlocks(depth));
            FAIL() << depth;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QLatin1String("PLS-00123"))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(total(), 45);
}

} // namespace
