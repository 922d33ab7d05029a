// Rewriting SQL texts: plain replacement and switching tagged optional blocks.
#include "session/SqlText.h"
#include "session/SessionError.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq::session;

// The three cases pin the scan rule. After each match, searching resumes past the inserted
// replacement, and matches never overlap. For example, "aaa" with "aa" replaced by "b" matches at
// 0 and resumes at 2, where only "a" is left, giving "ba".
TEST(SubstituiTexto, ReplacesEveryOccurrenceWithoutRescanning)
{
    // Each ':' becomes '::', and because scanning skips the inserted text, the new colons are not
    // doubled again.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("a:b:c"), QStringLiteral(":"), QStringLiteral("::")),
              QStringLiteral("a::b::c"));
    // The replacement contains the search text: scanning continues after it.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("xx"), QStringLiteral("x"), QStringLiteral("xx")),
              QStringLiteral("xxxx"));
    EXPECT_EQ(SubstituiTexto(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")),
              QStringLiteral("ba"));
}

TEST(SubstituiTexto, IsCaseSensitiveAndIgnoresAnEmptySearch)
{
    // Matching is exact in case: only the lowercase "abc" is replaced, and "Abc" stays.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("Abc abc"), QStringLiteral("abc"), QStringLiteral("X")),
              QStringLiteral("Abc X"));
    // An empty search text returns the input unchanged rather than matching at every position.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("abc"), QString(), QStringLiteral("X")), QStringLiteral("abc"));
}

TEST(AlternaBlocos, ActivatingSwitchesEveryBlockOfTheTagAndUndoublesColons)
{
    const QString sql = QStringLiteral(
        "SELECT * FROM T WHERE 1 = 1\n"
        "/*FILTRO(R) AND A = ::A FILTRO(R)*/\n"
        "AND B = :B\n"
        "/*FILTRO(R) AND C = ::C FILTRO(R)*/");
    EXPECT_EQ(AlternaBlocosTexto(sql, {QStringLiteral("FILTRO")}, true),
              QStringLiteral("SELECT * FROM T WHERE 1 = 1\n"
                             "/*FILTRO(I)*/ AND A = :A /*FILTRO(F)*/\n"
                             "AND B = :B\n"
                             "/*FILTRO(I)*/ AND C = :C /*FILTRO(F)*/"));
}

TEST(AlternaBlocos, DeactivatingDoublesColonsInsideTheBlockOnly)
{
    // Only ":Y" inside the block is doubled; ":X" before the start marker keeps its single colon.
    const QString sql = QStringLiteral("SELECT :X FROM T /*ORD(I)*/ ORDER BY :Y /*ORD(F)*/");
    EXPECT_EQ(AlternaBlocosTexto(sql, {QStringLiteral("ORD")}, false),
              QStringLiteral("SELECT :X FROM T /*ORD(R) ORDER BY ::Y ORD(R)*/"));
}

// Turning a block off and on again gives back the exact text, including the spaces around the
// markers.
TEST(AlternaBlocos, SwitchesBackAndForthToTheSameText)
{
    const QString active = QStringLiteral("SELECT 1 FROM DUAL /*A(I)*/ WHERE X = :X /*A(F)*/");
    const QString off = AlternaBlocosTexto(active, {QStringLiteral("A")}, false);
    EXPECT_NE(off, active);
    EXPECT_EQ(AlternaBlocosTexto(off, {QStringLiteral("A")}, true), active);
}

TEST(AlternaBlocos, LeavesTextUnchangedWhenAMarkerIsMissingOrTheFormIsAlreadyWanted)
{
    const QString noEnd = QStringLiteral("SELECT 1 /*T(R) ORDER BY ::X");
    EXPECT_EQ(AlternaBlocosTexto(noEnd, {QStringLiteral("T")}, true), noEnd);
    const QString active = QStringLiteral("SELECT 1 /*T(I)*/ ORDER BY :X /*T(F)*/");
    EXPECT_EQ(AlternaBlocosTexto(active, {QStringLiteral("T")}, true), active);
    EXPECT_EQ(AlternaBlocosTexto(QStringLiteral("SELECT 1"), {QStringLiteral("T")}, false),
              QStringLiteral("SELECT 1"));
}

TEST(AlternaBlocos, EndsWhenAnEndMarkerComesBeforeItsStart)
{
    const QString sql = QStringLiteral("T(R)*/ SELECT 1 /*T(R) X");
    EXPECT_EQ(AlternaBlocosTexto(sql, {QStringLiteral("T")}, true), sql);
}

TEST(AlternaBlocos, ChoosesOneOrderingAmongSeveral)
{
    // What the station's product grid does: all orderings off, then the chosen one on.
    const QString sql = QStringLiteral(
        "SELECT * FROM TMP\n"
        "/*DESCRICAO(I)*/ ORDER BY TMP.DESCRICAO /*DESCRICAO(F)*/\n"
        "/*CODIGO_PRODUTO(R) ORDER BY TMP.CODIGO_PRODUTO CODIGO_PRODUTO(R)*/\n"
        "/*MAIS_PRODUZIDO(R) ORDER BY TMP.peso_produzido DESC MAIS_PRODUZIDO(R)*/");
    // Switching off all three tags puts DESCRICAO into its R form and leaves CODIGO_PRODUTO,
    // already in R form, as it was. Switching on only MAIS_PRODUZIDO then selects that single
    // ORDER BY.
    QString off = AlternaBlocosTexto(
        sql, {QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("MAIS_PRODUZIDO")},
        false);
    EXPECT_EQ(AlternaBlocosTexto(off, {QStringLiteral("MAIS_PRODUZIDO")}, true),
              QStringLiteral("SELECT * FROM TMP\n"
                             "/*DESCRICAO(R) ORDER BY TMP.DESCRICAO DESCRICAO(R)*/\n"
                             "/*CODIGO_PRODUTO(R) ORDER BY TMP.CODIGO_PRODUTO CODIGO_PRODUTO(R)*/\n"
                             "/*MAIS_PRODUZIDO(I)*/ ORDER BY TMP.peso_produzido DESC /*MAIS_PRODUZIDO(F)*/"));
}

TEST(AlternaBlocosSQL, ParametersStillInTheTextKeepTheirValues)
{
    // The grid's way: every ordering off, parameters set, then one ordering on.
    etq::db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringList{QStringLiteral("SELECT * FROM T WHERE ID = :ID"),
                         QStringLiteral("/*POR_NOME(I)*/ AND NOME = :NOME /*POR_NOME(F)*/")});
    // With the block off, the text holds "::NOME", and the query no longer reports NOME as a
    // parameter.
    AlternaBlocosSQL(q, {QStringLiteral("POR_NOME")}, false);
    EXPECT_FALSE(q.hasParam(QStringLiteral("NOME")));
    q.setParam(QStringLiteral("ID"), 7);
    AlternaBlocosSQL(q, {QStringLiteral("POR_NOME")}, true);
    EXPECT_TRUE(q.hasParam(QStringLiteral("NOME")));
    // The value 7 given to ID between the two switches survives the rewrite of the SQL text.
    EXPECT_EQ(q.paramValue(QStringLiteral("ID")).toInt(), 7);
    // The query's lines are joined with "\n" in sqlText.
    EXPECT_EQ(q.sqlText(), QStringLiteral("SELECT * FROM T WHERE ID = :ID\n/*POR_NOME(I)*/ AND NOME = :NOME /*POR_NOME(F)*/"));
}

TEST(SubstituiTextoSQL, RewritesEveryLineInPlace)
{
    etq::db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringList{QStringLiteral("SELECT :A FROM X"), QStringLiteral("WHERE X.B = X.C")});
    // The replacement runs on each line of the query. It also rewrites "X" where it is a
    // qualifier, as in "X.B", and a dotted name is accepted as the replacement.
    SubstituiTextoSQL(q, QStringLiteral("X"), QStringLiteral("ORBIS_PCP.T"));
    EXPECT_EQ(q.sql(), (QStringList{QStringLiteral("SELECT :A FROM ORBIS_PCP.T"),
                                    QStringLiteral("WHERE ORBIS_PCP.T.B = ORBIS_PCP.T.C")}));
}

TEST(SubstituiTextoSQL, OnlyNamesReplaceNames)
{
    etq::db::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringList{QStringLiteral("SELECT * FROM X")});
    // A replacement holding spaces or a comment dash is rejected, and so is a search text with a
    // space. Both throw SessionError.
    EXPECT_THROW(SubstituiTextoSQL(q, QStringLiteral("X"), QStringLiteral("X WHERE 1 = 1 --")), SessionError);
    EXPECT_THROW(SubstituiTextoSQL(q, QStringLiteral("FROM X"), QStringLiteral("Y")), SessionError);
    // After both rejected calls, the query's SQL is still the original line.
    EXPECT_EQ(q.sql(), QStringList{QStringLiteral("SELECT * FROM X")});
}
