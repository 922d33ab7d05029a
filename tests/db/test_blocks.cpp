// Anonymous blocks: host procedures, package variables, DML, COMMIT and handlers.
#include "DbTestSupport.h"

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// Each test gets a fresh in-memory database with a LOG table and four host procedures. SET_EMPRESA
// records its arguments in calls, SET_NLS_PARAMETERS records nls plus its argument count, GRAVA
// inserts a LOG row through the same connection, and FALHA always throws ORA-20001.
class DbBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = test::memoryConnection();
        c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.LOG (ID NUMBER, TEXTO VARCHAR2(100))"));
        c->registerProcedure(QStringLiteral("ORBIS.PKG_ORBIS.SET_EMPRESA"),
                             [this](Connection&, const QVariantList& args) { calls << args; });
        c->registerProcedure(QStringLiteral("ORBIS.SET_NLS_PARAMETERS"),
                             [this](Connection&, const QVariantList& args) { calls << QVariantList{QStringLiteral("nls"), args.size()}; });
        c->registerProcedure(QStringLiteral("ORBIS_PCP.PKG_LOG.GRAVA"), [](Connection& conn, const QVariantList& args) {
            conn.execute(QStringLiteral("INSERT INTO ORBIS_PCP.LOG (ID, TEXTO) VALUES (:I, :T)"),
                         {{QStringLiteral("I"), args.value(0)}, {QStringLiteral("T"), args.value(1)}});
        });
        c->registerProcedure(QStringLiteral("ORBIS_PCP.PKG_LOG.FALHA"), [](Connection&, const QVariantList&) {
            throw DbError(QStringLiteral("ORA-20001: falha do host"));
        });
    }

    int logCount() { return test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOG")).toInt(); }

    std::shared_ptr<Connection> c;
    QList<QVariantList> calls;
};

TEST_F(DbBlocks, CallsProceduresWithAndWithoutArguments)
{
    Query q(*c);
    // The block is given as several lines: a call without parentheses, one with a bind variable,
    // and one in lower case whose arguments are evaluated before the call. There, 1 + 1 arrives as
    // 2, 'x' || 'y' as xy, NULL as an invalid QVariant and SYSDATE as a QDateTime.
    q.setSql(QStringList{QStringLiteral("BEGIN"), QStringLiteral("  ORBIS.SET_NLS_PARAMETERS;"),
                         QStringLiteral("  ORBIS.PKG_ORBIS.SET_EMPRESA(:empresa);"),
                         QStringLiteral("  orbis.pkg_orbis.set_empresa(1 + 1, 'x' || 'y', NULL, SYSDATE);"),
                         QStringLiteral("END;")});
    // Set as EMPRESA while the block says :empresa, so the test needs bind names to match
    // regardless of case.
    q.setInteger(QStringLiteral("EMPRESA"), 3);
    q.execSQL();
    // A date parameter reaches the routine as a date.
    const QDateTime when(QDate(2024, 3, 5), QTime(6, 0));
    c->execute(QStringLiteral("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:D, :T); END;"),
               {{QStringLiteral("D"), when}, {QStringLiteral("T"), QStringLiteral("abc")}});
    // The direct execute adds a fourth call. It is checked and removed first, so the block's three
    // calls can be checked by index.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[3].value(0).toDateTime(), when);
    EXPECT_EQ(calls[3].value(1).toString(), QStringLiteral("abc"));
    calls.removeLast();
    ASSERT_EQ(calls.size(), 3);
    // The call without arguments recorded nls with a count of 0.
    EXPECT_EQ(calls[0], (QVariantList{QStringLiteral("nls"), 0}));
    EXPECT_EQ(calls[1].value(0).toInt(), 3);
    EXPECT_EQ(calls[2].value(0).toInt(), 2);
    EXPECT_EQ(calls[2].value(1).toString(), QStringLiteral("xy"));
    EXPECT_FALSE(calls[2].value(2).isValid());
    EXPECT_EQ(calls[2].value(3).typeId(), QMetaType::QDateTime);
}

TEST_F(DbBlocks, PackageVariablesAreKeptPerConnectionAndReadableInSql)
{
    // Package variables are assigned with ::= and read back both through packageVariable and as a
    // qualified name inside a SELECT. The names match regardless of case.
    c->execute(QStringLiteral("BEGIN\n orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;\n"
                              " orbis_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;\nEND;"),
               {{QStringLiteral("MOTIVO"), QStringLiteral("04-Falha na impressão")}});
    EXPECT_EQ(c->packageVariable(QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO")).toInt(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT ORBIS_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO FROM DUAL")).toString(),
              QStringLiteral("04-Falha na impressão"));
    // A second in-memory connection has no value for the variable, which shows the values are kept
    // per connection.
    auto other = test::memoryConnection();
    EXPECT_FALSE(other->packageVariable(QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO")).isValid());
}

TEST_F(DbBlocks, RunsDmlAndCommitInOrder)
{
    // Trace with :id = 5 on an empty LOG: the update touches nothing, the insert adds row 5
    // 'novo', and GRAVA adds row 6 'pelo host'. COMMIT makes both permanent, and the delete of row
    // 5 is left uncommitted. Before rollback the count is 1; after it, 2.
    c->startTransaction();
    c->execute(QStringLiteral("begin\n update orbis_pcp.log set texto = 'x' where id = :id;\n"
                              " insert into orbis_pcp.log (id, texto) values (:id, 'novo');\n"
                              " ORBIS_PCP.PKG_LOG.GRAVA(:id + 1, 'pelo host');\n"
                              " commit;\n"
                              " delete orbis_pcp.log where id = :id;\nend;"),
               {{QStringLiteral("ID"), 5}});
    EXPECT_EQ(logCount(), 1);
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT TEXTO FROM ORBIS_PCP.LOG")).toString(), QStringLiteral("pelo host"));
    c->rollback(); // the delete after COMMIT is still open
    EXPECT_EQ(logCount(), 2);
}

TEST_F(DbBlocks, AFailingBlockLeavesNothingBehind)
{
    // The handler re-raises, so the host's text reaches the caller unchanged. The insert before
    // the failure is undone, and no transaction is left open.
    const QString block = QStringLiteral(
        "BEGIN INSERT INTO ORBIS_PCP.LOG (ID) VALUES (1); ORBIS_PCP.PKG_LOG.FALHA; "
        "EXCEPTION WHEN OTHERS THEN RAISE; END;");
    try {
        c->execute(block);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("ORA-20001: falha do host"));
    }
    EXPECT_EQ(logCount(), 0);
    EXPECT_FALSE(c->inTransaction());
    // WHEN OTHERS THEN NULL swallows the error; the work before it stays.
    c->execute(QStringLiteral("BEGIN INSERT INTO ORBIS_PCP.LOG (ID) VALUES (1); ORBIS_PCP.PKG_LOG.FALHA; "
                              "EXCEPTION WHEN OTHERS THEN NULL; END;"));
    EXPECT_EQ(logCount(), 1);
}

TEST_F(DbBlocks, NestedBlocksAndApplicationErrors)
{
    // The inner block's handler catches FALHA's error and calls GRAVA instead. The outer block
    // sees no error, so one row is written.
    c->execute(QStringLiteral("BEGIN BEGIN ORBIS_PCP.PKG_LOG.FALHA; EXCEPTION WHEN OTHERS THEN "
                              "ORBIS_PCP.PKG_LOG.GRAVA(9, 'tratado'); END; END;"));
    EXPECT_EQ(logCount(), 1);
    try {
        // RAISE_APPLICATION_ERROR turns its number and the concatenated message into the text
        // ORA-20005: Caixa 12 inválida. The 12 is concatenated as text.
        c->execute(QStringLiteral("BEGIN RAISE_APPLICATION_ERROR(-20005, 'Caixa ' || 12 || ' inválida'); END;"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("ORA-20005: Caixa 12 inválida"));
    }
}

struct BadBlock {
    const char* sql;
    const char* fragment;
};

// Reuses the DbBlocks fixture, so each bad block runs on a fresh connection with the host
// procedures registered.
class DbBlockErrors : public DbBlocks, public ::testing::WithParamInterface<BadBlock> {};

// Each bad block must throw a DbError whose text contains its fragment. LOG must stay empty even
// when an insert ran before the failure, and the same connection must then run a good block.
TEST_P(DbBlockErrors, AreClearAndKeepTheConnectionUsable)
{
    try {
        c->execute(QString::fromUtf8(GetParam().sql));
        FAIL() << GetParam().sql;
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().fragment))) << e.text().toStdString();
    }
    EXPECT_EQ(logCount(), 0);
    c->execute(QStringLiteral("BEGIN ORBIS_PCP.PKG_LOG.GRAVA(1, 'ok'); END;"));
    EXPECT_EQ(logCount(), 1);
}

// The cases are unknown procedures, GOTO and collection types that are not supported, a missing
// table, a missing semicolon, and RAISE outside a handler. The fragment is matched as a substring,
// so the message may carry more text.
const BadBlock kBadBlocks[] = {
    {"BEGIN ORBIS_PCP.PKG_NADA.PROC(1); END;", "ORBIS_PCP.PKG_NADA.PROC"},
    {"BEGIN INSERT INTO ORBIS_PCP.LOG (ID) VALUES (1); ORBIS.NAO_EXISTE; END;", "ORBIS.NAO_EXISTE"},
    {"BEGIN IF 1 = 1 THEN GOTO fim; END IF; END;", "GOTO is not supported"},
    {"DECLARE TYPE T IS TABLE OF NUMBER; BEGIN NULL; END;", "not supported"},
    {"BEGIN INSERT INTO ORBIS_PCP.LOG (ID) VALUES (1); INSERT INTO ORBIS_PCP.NADA VALUES (1); END;", "ORA-00942"},
    {"BEGIN ORBIS_PCP.PKG_LOG.GRAVA(1, 'x') END;", "PLS-00103"},
    {"BEGIN RAISE; END;", "PLS-00367"},
};

// Lets gtest print a failing case by its SQL instead of raw bytes.
void PrintTo(const BadBlock& c, std::ostream* os) { *os << c.sql; }

// Each generated test is named by its index in kBadBlocks, so reordering the table renames the
// tests.
INSTANTIATE_TEST_SUITE_P(BadInput, DbBlockErrors, ::testing::ValuesIn(kBadBlocks),
                         [](const ::testing::TestParamInfo<BadBlock>& info) { return std::to_string(info.index); });

} // namespace

namespace {

TEST_F(DbBlocks, TriggersRunHostRoutinesAndOracleSql)
{
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.CAIXA (ID NUMBER, PESO NUMBER)"));
    // A one-argument host function. When called from SQL, it logs apagada for the given id through
    // the connection and returns null.
    c->registerFunction(QStringLiteral("ORBIS_PCP.PKG_LOG.REGISTRA"), 1, [](Connection& conn, const QVariantList& args) {
        conn.execute(QStringLiteral("INSERT INTO ORBIS_PCP.LOG (ID, TEXTO) VALUES (:I, 'apagada')"),
                     {{QStringLiteral("I"), args.value(0)}});
        return QVariant();
    });
    // A temporary row trigger that calls the host function through SELECT ... FROM DUAL and
    // inserts an expression over OLD. For row 7 with PESO 3 the text becomes peso 1.5, so the
    // division must keep the fraction.
    c->execute(QStringLiteral("CREATE OR REPLACE TEMP TRIGGER TG_CAIXA BEFORE DELETE ON ORBIS_PCP.CAIXA FOR EACH ROW "
                              "BEGIN SELECT ORBIS_PCP.PKG_LOG.REGISTRA(OLD.ID) FROM DUAL; "
                              "INSERT INTO ORBIS_PCP.LOG (ID, TEXTO) VALUES (OLD.ID, 'peso ' || OLD.PESO / 2); END;"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.CAIXA VALUES (7, 3)"));
    c->execute(QStringLiteral("DELETE ORBIS_PCP.CAIXA WHERE ID = 7"));
    // Ordered by TEXTO, so apagada comes before peso 1.5.
    const ResultSet rs = c->execute(QStringLiteral("SELECT TEXTO FROM ORBIS_PCP.LOG ORDER BY TEXTO"));
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0].toString(), QStringLiteral("apagada"));
    EXPECT_EQ(rs.rows[1][0].toString(), QStringLiteral("peso 1.5"));
}

} // namespace
