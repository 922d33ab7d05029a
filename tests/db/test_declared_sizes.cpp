// Declared sizes hold as on Oracle: a text longer than its VARCHAR2(n) and a number that
// does not fit its NUMBER(p,s) are refused, on INSERT and UPDATE, and a number is kept
// rounded to its scale; the same statements give the same answers on both backends.
#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/OracleFormat.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::db;

namespace {

// Every fixture test starts from this table. COD and NOME allow one and four characters. PESO
// allows three integer digits and two decimals, QTD three integer digits and none, and TOTAL has
// no precision, so any number fits it. For NUMBER(5,2) the largest value is 999.99: 999.995 rounds
// to 1000.00, which needs four integer digits and is refused.
const char* kTable = "CREATE TABLE ORBIS_PCP.MEDIDA (ID NUMBER(10) NOT NULL, COD VARCHAR2(1), NOME VARCHAR2(4), "
                     "PESO NUMBER(5,2), QTD NUMBER(3), TOTAL NUMBER)";

// Turns a fetched value into the text the tests compare. An invalid or null value becomes
// backslash-N, a double goes through plainNumberText, and anything else uses QVariant's own
// conversion to text.
QString render(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\\N");
    // Numbers arriving as doubles are formatted by plainNumberText instead of QVariant::toString,
    // so both backends are compared through the same number formatting.
    if (v.typeId() == QMetaType::Double)
        return plainNumberText(v.toDouble());
    return v.toString();
}

// Runs a statement; its error text, empty when it ran.
QString errorOf(Connection& c, const QString& sql, const QVector<Param>& params = {})
{
    // Only DbError is caught; any other exception leaves this function and fails the test as an
    // error. An empty return means the statement ran without a DbError.
    try {
        c.execute(sql, params);
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}

// Each test runs once per backend. The fixture gives each test its own database, builds kTable and
// inserts row ID 1 with COD 'A', NOME 'ABCD', PESO 1, QTD 1 and TOTAL null. The tests compare
// against that row after refused statements.
class DbDeclaredSizes : public ::testing::TestWithParam<test::BackendKind> {
protected:
    void SetUp() override
    {
        // On PostgreSQL each test gets a freshly created database, so rows and columns added by
        // one test never reach another. location_ keeps its name for TearDown.
        if (GetParam() == test::BackendKind::Postgres) {
            auto* cluster = etq::test::PgCluster::instance();
            // When the cluster could not be started, the test stops here and reports the cluster's
            // own failure text.
            ASSERT_TRUE(cluster) << etq::test::PgCluster::failure().toStdString();
            location_ = cluster->freshDatabase(QStringLiteral("etq_sizes"));
            c = cluster->connectAdmin(location_);
        } else {
            c = test::memoryConnection();
        }
        // A fatal failure in SetUp ends it early, and googletest then does not run the test body.
        ASSERT_TRUE(c);
        c->execute(QString::fromLatin1(kTable));
        // NOME is filled to its full four characters, so any longer value written by a test is
        // over the limit.
        c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, COD, NOME, PESO, QTD) VALUES (1, 'A', 'ABCD', 1, 1)"));
    }
    void TearDown() override
    {
        // The connection is released first, so no session of this test is still on the database
        // when it is dropped.
        c.reset();
        // location_ is only set on PostgreSQL, so an embedded run drops nothing.
        if (!location_.isEmpty())
            etq::test::PgCluster::instance()->dropDatabase(location_);
    }
    // Only the embedded backend is held to the exact message text; on PostgreSQL the tests check
    // just the error-code prefix.
    bool sqlite() const { return GetParam() == test::BackendKind::Sqlite; }
    // Reads one column of row 1, rendered. The column name is spliced into the SQL text, so it
    // must be a plain column name.
    QString value(const QString& column)
    {
        return render(test::scalar(*c, QStringLiteral("SELECT %1 FROM ORBIS_PCP.MEDIDA WHERE ID = 1").arg(column)));
    }

    // Shared by every test of the fixture; it is set in SetUp and reset in TearDown.
    std::shared_ptr<Connection> c;
    QString location_;
};

// Four forms are tried: an insert, an update with a literal, a computed concatenation and a PL/SQL
// block. Each writes 'MFX' or COD || 'FX', three characters against COD's maximum of one, hence
// actual: 3, maximum: 1.
TEST_P(DbDeclaredSizes, ATextLongerThanItsColumnIsRefusedNamingTheColumn)
{
    const QString expected =
        QStringLiteral("ORA-12899: value too large for column \"ORBIS_PCP\".\"MEDIDA\".\"COD\" (actual: 3, maximum: 1)");
    for (const QString& sql : {QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, COD) VALUES (2, 'MFX')"),
                               QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET COD = 'MFX' WHERE ID = 1"),
                               QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET COD = COD || 'FX'"),
                               QStringLiteral("BEGIN UPDATE ORBIS_PCP.MEDIDA SET COD = 'MFX'; END;")}) {
        const QString error = errorOf(*c, sql);
        // The embedded message must match to the last character, including the quoted schema,
        // table and column names.
        if (sqlite())
            EXPECT_EQ(error, expected) << sql.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-12899: "))) << sql.toStdString() << ": " << error.toStdString();
    }
    // Also when the value comes as a parameter.
    const QString bound = errorOf(*c, QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET NOME = :NOME"),
                                  {Param{QStringLiteral("NOME"), QStringLiteral("ABCDE")}});
    // 'ABCDE' has five characters and NOME allows four, which gives actual: 5, maximum: 4 in the
    // embedded text.
    EXPECT_TRUE(bound.startsWith(QStringLiteral("ORA-12899: "))) << bound.toStdString();
    if (sqlite())
        EXPECT_TRUE(bound.endsWith(QStringLiteral("\"MEDIDA\".\"NOME\" (actual: 5, maximum: 4)"))) << bound.toStdString();
    // After all the refusals, row 1 still holds its original values and no row 2 exists, so a
    // refused statement leaves the table as it was.
    EXPECT_EQ(value(QStringLiteral("COD")), QStringLiteral("A"));
    EXPECT_EQ(value(QStringLiteral("NOME")), QStringLiteral("ABCD"));
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.MEDIDA")).toInt(), 1);
    // Lengths count characters, not bytes; a text that fits is kept whole.
    c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET COD = 'Ç', NOME = 'AÇÃO'"));
    // 'AÇÃO' is four characters but six UTF-8 bytes (Ç and Ã take two each), so it fits NOME's
    // four only because characters are counted.
    EXPECT_EQ(value(QStringLiteral("NOME")), QStringLiteral("AÇÃO"));
}

struct NumberCase {
    const char* column;
    const char* value; // SQL literal, or what is bound as a number
    const char* stored; // nullptr: refused with ORA-01438
};

const NumberCase kNumbers[] = {
    {"PESO", "1.005", "1.01"},     {"PESO", "-1.005", "-1.01"},    {"PESO", "999.994", "999.99"},
    {"PESO", "999.99", "999.99"},  {"PESO", "12.5", "12.5"},       {"PESO", "999.995", nullptr},
    {"PESO", "12345.6", nullptr},  {"PESO", "-1000", nullptr},     {"PESO", "0.004", "0"},
    {"QTD", "2.5", "3"},           {"QTD", "-2.5", "-3"},          {"QTD", "999", "999"},
    {"QTD", "999.4", "999"},       {"QTD", "999.5", nullptr},      {"QTD", "1000", nullptr},
    {"QTD", "-1000", nullptr},     {"TOTAL", "123456789.123456", "123456789.123456"},
};

// A number that does not fit must raise ORA-01438 and leave the stored data untouched, whichever
// statement form writes it.
TEST_P(DbDeclaredSizes, ANumberIsRoundedToItsScaleOrRefusedWhenItDoesNotFit)
{
    for (const NumberCase& n : kNumbers) {
        const QString column = QString::fromLatin1(n.column);
        const QString literal = QString::fromLatin1(n.value);
        // Each case is tried three ways: an update with a literal, an update with a bound double,
        // and an insert of a new row 7.
        const QString statements[] = {
            QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET %1 = %2 WHERE ID = 1").arg(column, literal),
            QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET %1 = :V WHERE ID = 1").arg(column),
            QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, %1) VALUES (7, %2)").arg(column, literal),
        };
        for (const QString& sql : statements) {
            // Resetting row 1 before every statement gives a known value to compare with after a
            // refused update.
            c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET PESO = 1, QTD = 1, TOTAL = NULL WHERE ID = 1"));
            const QString before = value(column);
            // Only the statement with :V gets a parameter. It is bound as a double, so a literal
            // such as 1.005 arrives as its nearest binary value and must still be stored rounded
            // as listed.
            const QString error = errorOf(*c, sql, sql.contains(QLatin1String(":V")) ? QVector<Param>{Param{QStringLiteral("V"), literal.toDouble()}} : QVector<Param>{});
            const bool insert = sql.startsWith(QLatin1String("INSERT"));
            // The insert writes row 7 and the updates touch row 1, so the read-back targets
            // whichever row the statement wrote.
            const QString where = insert ? QStringLiteral("7") : QStringLiteral("1");
            const QString stored =
                render(test::scalar(*c, QStringLiteral("SELECT %1 FROM ORBIS_PCP.MEDIDA WHERE ID = %2").arg(column, where)));
            if (n.stored) {
                EXPECT_TRUE(error.isEmpty()) << sql.toStdString() << " " << n.value << ": " << error.toStdString();
                EXPECT_EQ(stored, QString::fromLatin1(n.stored)) << sql.toStdString() << " " << n.value;
            } else {
                EXPECT_TRUE(error.startsWith(QStringLiteral(
                    "ORA-01438: value larger than specified precision allowed for this column")))
                    << sql.toStdString() << " " << n.value << ": " << error.toStdString();
                // A refused insert must leave no row 7, and a refused update must leave the value
                // read before it.
                EXPECT_EQ(stored, insert ? QStringLiteral("<no row>") : before) << sql.toStdString();
            }
            // Row 7 is removed after every statement so the next insert can reuse ID 7; when
            // nothing was inserted, the delete affects no rows.
            c->execute(QStringLiteral("DELETE FROM ORBIS_PCP.MEDIDA WHERE ID = 7"));
        }
    }
}

// 10 / 3 = 3.333… is stored in PESO (scale 2) as 3.33. 10 / 4 = 2.5 is stored in QTD (scale 0) as
// 3, half rounded away from zero.
TEST_P(DbDeclaredSizes, AComputedUpdateIsRoundedToo)
{
    c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET PESO = 10, QTD = 10"));
    c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET PESO = PESO / 3, QTD = QTD / 4"));
    EXPECT_EQ(value(QStringLiteral("PESO")), QStringLiteral("3.33"));
    EXPECT_EQ(value(QStringLiteral("QTD")), QStringLiteral("3"));
    // The equality with the literal 3.33 holds only if the stored value itself was rounded, not
    // merely shown rounded.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.MEDIDA WHERE PESO = 3.33")).toInt(), 1);
    // A sum that binary numbers cannot hold exactly is stored as its decimal value.
    c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET PESO = :A + :B"),
               {Param{QStringLiteral("A"), 0.1}, Param{QStringLiteral("B"), 0.2}});
    // In doubles, 0.1 + 0.2 is slightly above 0.3; the count of one shows the column holds exactly
    // 0.3.
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.MEDIDA WHERE PESO = 0.3")).toInt(), 1);
}

// Columns added by ALTER TABLE get the same checks, and dropping QTD must not disturb them.
TEST_P(DbDeclaredSizes, ColumnsAddedAndDroppedLaterKeepTheRules)
{
    c->execute(QStringLiteral("ALTER TABLE ORBIS_PCP.MEDIDA ADD TARA NUMBER(4,1)"));
    c->execute(QStringLiteral("ALTER TABLE ORBIS_PCP.MEDIDA ADD LOTE VARCHAR2(2)"));
    c->execute(QStringLiteral("ALTER TABLE ORBIS_PCP.MEDIDA DROP COLUMN QTD"));
    c->execute(QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET TARA = 1.25, PESO = 2.345"));
    // TARA is NUMBER(4,1), so 1.25 rounds to 1.3.
    EXPECT_EQ(value(QStringLiteral("TARA")), QStringLiteral("1.3"));
    // PESO keeps two decimals, so 2.345 rounds to 2.35.
    EXPECT_EQ(value(QStringLiteral("PESO")), QStringLiteral("2.35"));
    // 0.05 rounds to 0.1 in TARA and 0.125 to 0.13 in PESO. A number concatenated into text loses
    // its leading zero, giving .1/.13.
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, TARA, PESO) VALUES (2, 0.05, 0.125)"));
    EXPECT_EQ(render(test::scalar(*c, QStringLiteral("SELECT TARA || '/' || PESO FROM ORBIS_PCP.MEDIDA WHERE ID = 2"))),
              QStringLiteral(".1/.13"));
    // 1000 needs four integer digits, but NUMBER(4,1) allows three.
    EXPECT_TRUE(errorOf(*c, QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET TARA = 1000")).startsWith(QStringLiteral("ORA-01438")));
    // LOTE is VARCHAR2(2), and 'ABC' has three characters.
    EXPECT_TRUE(errorOf(*c, QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET LOTE = 'ABC'")).startsWith(QStringLiteral("ORA-12899")));
}

// Oracle adds several columns in one bracketed list, each with its type, default and rules.
TEST_P(DbDeclaredSizes, ABracketedListAddsEveryColumnWithItsRules)
{
    // Three columns are added in one bracketed list, each with its own type, and LOTE with a
    // default.
    c->execute(QStringLiteral("ALTER TABLE ORBIS_PCP.MEDIDA ADD (TARA NUMBER(4,1), LOTE VARCHAR2(2) DEFAULT 'A', "
                              "DATA_PESO DATE)"));
    // LOTE is left out of the insert, so it must take its DEFAULT 'A'. TARA 1.25 rounds to 1.3 at
    // scale 1.
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, TARA, DATA_PESO) "
                              "VALUES (2, 1.25, TO_DATE('15/12/2026', 'DD/MM/YYYY'))"));
    EXPECT_EQ(render(test::scalar(*c, QStringLiteral("SELECT TARA || '/' || LOTE || '/' || TO_CHAR(DATA_PESO, "
                                                     "'DD/MM/YYYY') FROM ORBIS_PCP.MEDIDA WHERE ID = 2"))),
              QStringLiteral("1.3/A/15/12/2026"));
    EXPECT_TRUE(errorOf(*c, QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET LOTE = 'ABC'")).startsWith(QStringLiteral("ORA-12899")));
    EXPECT_TRUE(errorOf(*c, QStringLiteral("UPDATE ORBIS_PCP.MEDIDA SET TARA = 1000")).startsWith(QStringLiteral("ORA-01438")));
}

// Both the CHAR and BYTE qualifiers must parse. 'ÇÃO' is three characters and fits NOME, and
// 'AÇÃO' is six UTF-8 bytes (1+2+2+1) and fits TEXTO. A four-character value in NOME is refused.
TEST_P(DbDeclaredSizes, LengthsDeclaredInCharactersOrBytesAreAccepted)
{
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.ROTULO (NOME VARCHAR2(3 CHAR), TEXTO VARCHAR2(6 BYTE))"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.ROTULO VALUES ('ÇÃO', 'AÇÃO')"));
    EXPECT_TRUE(errorOf(*c, QStringLiteral("INSERT INTO ORBIS_PCP.ROTULO (NOME) VALUES ('AÇÃO')"))
                    .startsWith(QStringLiteral("ORA-12899")));
}

// Test names come from backendName, so each test is listed once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, DbDeclaredSizes,
                         ::testing::Values(test::BackendKind::Sqlite, test::BackendKind::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

// Embedded backend only. 'AÇÃ' is three characters but 1+2+2 = 5 bytes, so VARCHAR2(3 BYTE)
// reports actual: 5, maximum: 3. CHAR(2) refuses the three-character 'ABC'.
TEST(DbDeclaredSizesSqlite, ALengthDeclaredInBytesCountsTheUtf8Bytes)
{
    auto c = test::memoryConnection();
    c->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.ROTULO (TEXTO VARCHAR2(3 BYTE), NOME VARCHAR2(3 CHAR), "
                              "SIGLA CHAR(2))"));
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.ROTULO VALUES ('ABC', 'ÇÃO', 'AB')"));
    EXPECT_EQ(errorOf(*c, QStringLiteral("INSERT INTO ORBIS_PCP.ROTULO (TEXTO) VALUES ('AÇÃ')")),
              QStringLiteral("ORA-12899: value too large for column \"ORBIS_PCP\".\"ROTULO\".\"TEXTO\" (actual: 5, maximum: 3)"));
    EXPECT_TRUE(errorOf(*c, QStringLiteral("INSERT INTO ORBIS_PCP.ROTULO (SIGLA) VALUES ('ABC')")).startsWith(QStringLiteral("ORA-12899")));
    // CHAR keeps what was written (no blank padding here).
    EXPECT_EQ(test::scalar(*c, QStringLiteral("SELECT LENGTH(SIGLA) FROM ORBIS_PCP.ROTULO")).toInt(), 2);
}

// The table is created through one connection and checked through a second one opened on the same
// directory. The limits must therefore be kept with the database itself, not with the connection
// that created the table.
TEST(DbDeclaredSizesSqlite, AFileDatabaseOpenedAgainKeepsTheRules)
{
    // QTemporaryDir deletes its directory when it goes out of scope, at the end of the test.
    QTemporaryDir dir;
    Connection::createEmbedded(dir.path())->execute(QString::fromLatin1(kTable));
    auto c = Connection::openEmbedded(dir.path());
    EXPECT_TRUE(errorOf(*c, QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, COD) VALUES (1, 'MFX')"))
                    .startsWith(QStringLiteral("ORA-12899")));
    // 1.005 is still rounded to 1.01 after reopening, so scales survive as well as lengths.
    c->execute(QStringLiteral("INSERT INTO ORBIS_PCP.MEDIDA (ID, PESO) VALUES (1, 1.005)"));
    EXPECT_EQ(render(test::scalar(*c, QStringLiteral("SELECT PESO FROM ORBIS_PCP.MEDIDA"))), QStringLiteral("1.01"));
}

} // namespace
