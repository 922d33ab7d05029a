// The generic search dialog against the in-memory host database: listing, searching by
// column, operator and case, sorting by a title, one-row return, hidden ROWID columns,
// and a search word that can never become SQL.
#include "DialogTest.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/TF_PesquisaGlobal.h"
#include "dialogs/TF_PesquisaGlobal2.h"
#include "dialogs/TF_PesquisaGlobal5.h"
#include "dialogs/TF_PesquisaGlobal5Report.h"
#include "support/HostDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace etq::dialogs;
using etq::test::child;

namespace {

// Most tests use this statement. Column 0 holds the product code that Open returns, and column 1
// holds the description that the tests read back with column().
const QString kProdutos = QStringLiteral(
    "SELECT CODIGO_PRODUTO, DESCRICAO FROM ORBIS_VEN.PRODUTO");

class DialogsSearch : public etq::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        db_ = std::make_unique<etq::test::HostDb>();
        // The six descriptions let the operators tell rows apart: one is mixed case with an
        // accent, one holds a quote, and two share the prefix PICANHA.
        for (const char* d : {"PICANHA BOVINA", "ALCATRA BOVINA", "COSTELA SUINA", "Abcdário Especial",
                              "PICANHA D'ANGUS", "LOMBO SUINO"})
            codes_[QString::fromUtf8(d)] = 1000 + db_->product({{"DESCRICAO", QString::fromUtf8(d)}});
        // Error messages are collected into errors_ instead of shown, so the tests can assert on
        // how many there were and what they said.
        setErrorHandler([this](const QString& m) { errors_ << m; });
    }
    void TearDown() override
    {
        // The handler is cleared before the database goes, so no message lands in errors_ after
        // the fixture is gone.
        setErrorHandler({});
        db_.reset();
        DialogTest::TearDown();
    }

    // Only sets the operator combo and the word; it does not search. The caller must then call
    // Localizar or press Enter.
    static void type(QDialog& d, const char* op, const QString& word)
    {
        auto& f = static_cast<TF_PesquisaGlobal5&>(d);
        f.ComboBox2->setCurrentText(QString::fromUtf8(op));
        f.Word_Search->setText(word);
    }
    // Returns the text of column c for every grid row, in the grid's current order.
    static QStringList column(TF_PesquisaGlobal5& f, int c)
    {
        QStringList values;
        for (int r = 0; r < f.DBGrid1->model()->rowCount(); ++r)
            values << f.DBGrid1->model()->index(r, c).data().toString();
        return values;
    }
    // Counts the statement lines that begin with "WHERE ". A search that replaces the condition
    // keeps this count at 1, while one that appends to it would raise it.
    static int whereLines(const TF_PesquisaGlobal5& f)
    {
        return int(f.Query.sql().filter(QRegularExpression(QStringLiteral("^WHERE "))).size());
    }

    std::unique_ptr<etq::test::HostDb> db_;
    QMap<QString, qint64> codes_;
    QStringList errors_;
};

TEST_F(DialogsSearch, OpensWithTheColumnListOperatorsAndTheWordFocused)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    bool wordFocused = false, localizaEnabled = true;
    QStringList columns, operators;
    int rows = 0;
    // Runs while the dialog is on screen. Results are copied into locals here and checked after
    // Open returns.
    op.onDialog([&](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        wordFocused = f.Word_Search->hasFocus();
        // Read before any typing: with an empty word B_Localiza is disabled. After "BOV" is typed
        // it must be enabled.
        localizaEnabled = f.B_Localiza->isEnabled();
        for (int i = 0; i < f.ComboBox1->count(); ++i)
            columns << f.ComboBox1->itemText(i);
        for (int i = 0; i < f.ComboBox2->count(); ++i)
            operators << f.ComboBox2->itemText(i);
        rows = f.DBGrid1->model()->rowCount();
        QTest::keyClicks(f.Word_Search, "BOV");
        EXPECT_TRUE(f.B_Localiza->isEnabled());
        etq::test::saveScreen(d, "TF_PesquisaGlobal5");
        child<QToolButton>(d, "B_Cancela")->click();
    });
    // Cancelling makes Open return a null QVariant.
    EXPECT_TRUE(f.Open(kProdutos, 1, 2, 3, pgWordSearch, QString()).isNull()) << "cancel gives null";
    EXPECT_EQ(f.windowTitle(), "Pesquisa ");
    EXPECT_TRUE(wordFocused);
    EXPECT_FALSE(localizaEnabled) << "no word, no search";
    EXPECT_EQ(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    EXPECT_EQ(operators, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(f.ComboBox1->currentText(), "DESCRICAO");
    EXPECT_EQ(f.ComboBox2->currentText(), "Contendo");
    EXPECT_EQ(rows, 6);
    // The word-search style sets Tag to 1, while pgSingle leaves it at 0 (see ListOnlyStyle...).
    EXPECT_EQ(f.Tag, 1);
    // Open closes the query once the dialog is finished, so SQL text has to be captured before
    // then.
    EXPECT_FALSE(f.Query.isOpen()) << "closed after the dialog";
}

TEST_F(DialogsSearch, OneRowFoundIsReturnedWithoutAClick)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    op.onDialog([&](QDialog& d) {
        type(d, "Contendo", "alcatra");   // "&Maiúsculas" upper-cases the word
        f.Localizar();
    });
    // Exactly one row matched, so Open returned that row's code and closed the dialog without a
    // confirming click.
    EXPECT_EQ(f.Open(kProdutos, 1, 2, 3, pgWordSearch, QString()).toLongLong(), codes_["ALCATRA BOVINA"]);
    EXPECT_EQ(op.dialogsLeftOpen(), 0);
}

TEST_F(DialogsSearch, TwoRowsWaitOnTheFirstAndOkReturnsTheCurrentRow)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    QStringList found;
    bool stillOpen = false;
    op.onDialog([&](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        type(d, "Contendo", "BOVINA");
        // Enter in the word box searches. With two matches the dialog stays open and focus moves
        // to the grid, on row 0.
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
        stillOpen = d.isVisible();
        found = column(f, 1);
        EXPECT_TRUE(f.DBGrid1->hasFocus()) << "Enter in the word moves on to the grid";
        EXPECT_EQ(f.DBGrid1->currentIndex().row(), 0);
        // Moving to row 1 and pressing Enter in the grid confirms that row, which is why PICANHA
        // BOVINA comes back.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    });
    // Passing "DESCRICAO" as the ordering puts ALCATRA before PICANHA in the results.
    const QVariant result = f.Open(kProdutos, 1, 2, 3, pgWordSearch, "DESCRICAO");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(found, (QStringList{"ALCATRA BOVINA", "PICANHA BOVINA"})) << "initial ordering kept";
    EXPECT_EQ(result.toLongLong(), codes_["PICANHA BOVINA"]);
}

// One table row: an operator, the word typed, the object name of the case radio button, and the
// descriptions expected in grid order.
struct OperatorCase {
    const char* op;
    const char* word;
    const char* caseOption;
    QStringList expected;
};

TEST_F(DialogsSearch, OperatorsAndCaseOptions)
{
    // Examples: "ABC" with RB_Identico finds nothing, since the stored text is "Abc…", while
    // RB_Minusculas finds it. "=" trims and upper-cases "  lombo suino ". "<" "B" keeps ALCATRA
    // and Abcdário because both start with 'A'.
    const OperatorCase cases[] = {
        {"Iniciado", "picanha", "RB_Maiusculas", {"PICANHA BOVINA", "PICANHA D'ANGUS"}},
        {"Finalizado", "suina", "RB_Maiusculas", {"COSTELA SUINA"}},
        {"Contendo", "ABC", "RB_Minusculas", {"Abcdário Especial"}},
        {"Contendo", "ABC", "RB_Identico", {}},
        {"Contendo", "Abc", "RB_Identico", {"Abcdário Especial"}},
        {"=", "  lombo suino ", "RB_Maiusculas", {"LOMBO SUINO"}},
        {"<", "B", "RB_Maiusculas", {"ALCATRA BOVINA", "Abcdário Especial"}},
        {">=", "P", "RB_Maiusculas", {"PICANHA BOVINA", "PICANHA D'ANGUS"}},
        {"<>", "LOMBO SUINO", "RB_Identico",
         {"ALCATRA BOVINA", "Abcdário Especial", "COSTELA SUINA", "PICANHA BOVINA", "PICANHA D'ANGUS"}},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.word + " " + c.caseOption);
        etq::test::ScriptedOperator op;
        TF_PesquisaGlobal5 f;
        QStringList found;
        op.onDialog([&](QDialog& d) {
            child<QRadioButton>(d, c.caseOption)->setChecked(true);
            type(d, c.op, QString::fromUtf8(c.word));
            f.Localizar();
            // A single match closes the dialog by itself, so in that case the result is read from
            // the query rather than from the grid.
            if (d.isVisible()) {
                found = column(f, 1);
                d.reject();
            } else {
                found = QStringList{f.Query.value(0, 1).toString()};
            }
        });
        // "DESCRICAO" ordering fixes the order of the expected lists, e.g. "ALCATRA…" before
        // "Abcdário…" because 'L' sorts before 'b'.
        f.Open(kProdutos, 1, 2, 3, pgWordSearch, "DESCRICAO");
        EXPECT_EQ(found, c.expected);
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    }
}

TEST_F(DialogsSearch, AQuoteInTheWordIsSearchedLiterallyAndNeverWrittenIntoTheText)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    QString sqlAfter;
    op.onDialog([&](QDialog& d) {
        type(d, "Contendo", "D'ANG");
        f.Localizar();
    });
    // Captured on finished, before Open closes the query, because the SQL text is checked after
    // Open returns.
    QObject::connect(&f, &QDialog::finished, [&] { sqlAfter = f.Query.sqlText(); });
    EXPECT_EQ(f.Open(kProdutos, 1, 2, 3, pgWordSearch, QString()).toLongLong(), codes_["PICANHA D'ANGUS"]);
    EXPECT_FALSE(sqlAfter.contains("D'ANG"));
    // The word is bound through the :kSearchParam parameter, so the statement text never holds the
    // typed word.
    EXPECT_TRUE(sqlAfter.contains(":" + TF_PesquisaGlobal5::kSearchParam));
    EXPECT_TRUE(errors_.isEmpty());

    // A word made to break out of a literal finds nothing and harms nothing.
    TF_PesquisaGlobal5 g;
    int rows = -1;
    op.onDialog([&](QDialog& d) {
        // Under "=" this whole text is compared as one value. No description equals it, so no row
        // matches, and the table still holds all six products afterwards.
        type(d, "=", "X' OR '1'='1");
        g.Localizar();
        rows = g.DBGrid1->model()->rowCount();
        d.reject();
    });
    g.Open(kProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(db_->count("ORBIS_VEN.PRODUTO"), 6);
}

TEST_F(DialogsSearch, OnlyAColumnOfTheStatementCanBeSearched)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    QStringList sqlBefore, sqlAfter;
    bool stillOpen = false;
    op.onDialog([&](QDialog& d) {
        // Adds a combo item that is not one of the statement's columns. Localizar must reject it,
        // leave the SQL as it was, report one error and keep the dialog open.
        f.ComboBox1->addItem("DESCRICAO\") IS NOT NULL OR (\"X");
        f.ComboBox1->setCurrentIndex(f.ComboBox1->count() - 1);
        f.Word_Search->setText("A");
        sqlBefore = f.Query.sql();
        f.Localizar();
        sqlAfter = f.Query.sql();
        stillOpen = d.isVisible();
        d.reject();
    });
    f.Open(kProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_TRUE(stillOpen) << "the dialog stays open after an error";
    EXPECT_EQ(sqlAfter, sqlBefore);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.first().contains("Coluna de pesquisa inválida"));
}

TEST_F(DialogsSearch, SearchingTwiceReplacesTheConditionAndSortingKeepsIt)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    int wheresAfterTwo = 0;
    QStringList sortedByCode, sortedByName;
    op.onDialog([&](QDialog& d) {
        type(d, "Contendo", "PICANHA");
        f.Localizar();
        // The second search must replace the PICANHA condition rather than add to it, so
        // whereLines stays at 1.
        type(d, "Contendo", "A");
        f.Localizar();
        wheresAfterTwo = whereLines(f);
        // Upper-cased "A" appears in every description except LOMBO SUINO, which leaves 5 rows.
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 5) << "all but LOMBO SUINO";
        type(d, "Contendo", "S");
        f.Localizar();   // COSTELA SUINA, Abcdário Especial, PICANHA D'ANGUS, LOMBO SUINO
        // A click on a column title orders by it.
        QHeaderView* header = f.DBGrid1->horizontalHeader();
        // A click 5 px into the title of section 1 orders the grid by description, so "Abcdário"
        // comes first because 'A' sorts before 'C'.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        sortedByName = column(f, 1);
        // Ordering by column 0 (the code) gives back the order in which the fixture inserted the
        // four products.
        f.OrdenarPor(0);
        sortedByCode = column(f, 1);
        EXPECT_EQ(whereLines(f), 1);
        // The search condition survives both sorts, and there is only ever one ORDER BY line.
        EXPECT_EQ(f.Query.sql().filter("ORDER BY \"").size(), 1);
        d.reject();
    });
    f.Open(kProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(wheresAfterTwo, 1);
    EXPECT_EQ(sortedByName,
              (QStringList{"Abcdário Especial", "COSTELA SUINA", "LOMBO SUINO", "PICANHA D'ANGUS"}));
    EXPECT_EQ(sortedByCode,
              (QStringList{"COSTELA SUINA", "Abcdário Especial", "PICANHA D'ANGUS", "LOMBO SUINO"}));
}

// The leading column is aliased ROWID. It is hidden in the grid and left out of the search
// columns, and the product code still comes back.
TEST_F(DialogsSearch, RowIdColumnsAreHiddenAndNotOffered)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    QStringList columns;
    bool rowIdHidden = false;
    op.onDialog([&](QDialog& d) {
        for (int i = 0; i < f.ComboBox1->count(); ++i)
            columns << f.ComboBox1->itemText(i);
        rowIdHidden = f.DBGrid1->isColumnHidden(0);
        type(d, "Iniciado", "LOMBO");
        f.Localizar();
    });
    // Compared with the kProdutos calls, the first two numeric arguments are one higher, matching
    // the extra column placed in front.
    const QVariant code = f.Open(
        "SELECT SEQUENCIAL_PRODUTO ROWID, CODIGO_PRODUTO, DESCRICAO FROM ORBIS_VEN.PRODUTO", 2, 3, 3,
        pgWordSearch, QString());
    EXPECT_EQ(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    EXPECT_EQ(f.ComboBox1->currentText(), "DESCRICAO");
    EXPECT_TRUE(rowIdHidden);
    EXPECT_EQ(code.toLongLong(), codes_["LOMBO SUINO"]);
}

TEST_F(DialogsSearch, ListOnlyStyleHidesTheSearchBarAndFocusesTheGrid)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    bool barVisible = true, gridFocused = false, menuEnabled = true;
    op.onDialog([&](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        barVisible = f.Panel1->isVisible();
        gridFocused = f.DBGrid1->hasFocus();
        menuEnabled = f.MI_Localizar->isEnabled();
        // Row 2 in description order is ALCATRA, Abcdário, COSTELA, i.e. COSTELA SUINA.
        const QPoint at = f.DBGrid1->visualRect(f.DBGrid1->model()->index(2, 1)).center();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
        // The single click selects the row, and the double click confirms it and closes the
        // dialog.
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, at);
    });
    const QVariant code = f.Open(kProdutos, 1, 2, 3, pgSingle, "DESCRICAO");
    EXPECT_FALSE(barVisible);
    EXPECT_TRUE(gridFocused);
    EXPECT_FALSE(menuEnabled);
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(code.toLongLong(), codes_["COSTELA SUINA"]) << "double click confirms";
}

// An invalid statement makes Open throw DbError before any dialog is shown, so the operator never
// sees one.
TEST_F(DialogsSearch, ABrokenStatementFailsOpenWithoutShowingTheDialog)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5 f;
    EXPECT_THROW(f.Open("SELECT CODIGO FROM TABELA_QUE_NAO_EXISTE", 1, 1, 3, pgWordSearch, QString()),
                 etq::db::DbError);
    EXPECT_TRUE(op.dialogs().isEmpty());
}

// This variant labels its button "&Pesquisar", lists Contendo first and selects it by default, and
// adds no ORDER BY line.
TEST_F(DialogsSearch, PesquisaGlobal2StartsWithContendoAndHasNoInitialOrdering)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal2 f;
    EXPECT_EQ(f.B_Localiza->text(), "&Pesquisar");
    QString firstOperator, defaultOperator;
    op.onDialog([&](QDialog& d) {
        firstOperator = f.ComboBox2->itemText(0);
        defaultOperator = f.ComboBox2->currentText();
        type(d, "Contendo", "costela");
        f.Localizar();
    });
    EXPECT_EQ(f.Open(kProdutos, 1, 2, 1, pgWordSearch).toLongLong(), codes_["COSTELA SUINA"]);
    EXPECT_EQ(firstOperator, "Contendo");
    EXPECT_EQ(defaultOperator, "Contendo");
    EXPECT_TRUE(f.Query.sql().filter(QRegularExpression("^ORDER BY")).isEmpty());
}

// In this older dialog the caller's statement carries :WordSearch, and ComboBox1 picks the match
// kind instead of a column. pattern() trims the word, upper-cases it and adds '%': " ab " with
// Conteudo gives "%AB%".
TEST_F(DialogsSearch, PesquisaGlobalFillsTheCallersWordSearchParameterAndReturnsTheWholeRow)
{
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal f;
    int before = -1, after = -1;
    op.onDialog([&](QDialog& d) {
        before = f.DBGrid1->model()->rowCount();
        f.ComboBox1->setCurrentIndex(TF_PesquisaGlobal::FinalizadoPor);
        f.Word_Search->setText("suino");
        // With FinalizadoPor, "suino" matches only LOMBO SUINO, since COSTELA SUINA ends in SUINA.
        QTest::keyClick(f.Word_Search, Qt::Key_Return);
        after = f.DBGrid1->model()->rowCount();
        etq::test::saveScreen(d, "TF_PesquisaGlobal");
        child<QToolButton>(d, "B_OK")->click();
    });
    const QVariant result = f.Open(
        "SELECT DESCRICAO, CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO WHERE UPPER(DESCRICAO) LIKE :WordSearch", 2);
    EXPECT_EQ(before, 6);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(result.toLongLong(), codes_["LOMBO SUINO"]);
    // Registro holds the whole chosen row in the statement's column order: description first, then
    // code.
    ASSERT_EQ(f.Registro.size(), 2);
    EXPECT_EQ(f.Registro.at(0).toString(), "LOMBO SUINO");
    EXPECT_EQ(TF_PesquisaGlobal::pattern(" ab ", TF_PesquisaGlobal::Conteudo), "%AB%");
    EXPECT_EQ(TF_PesquisaGlobal::pattern("ab", TF_PesquisaGlobal::IniciadoPor), "AB%");
}

TEST_F(DialogsSearch, ReportVariantTicksRowsAcrossSearchesAndFiltersActiveOnes)
{
    // The layouts: two active, one inactive, one without a state.
    for (const char* d : {"ETIQUETA CAIXA", "ETIQUETA PALLET", "ETIQUETA ANTIGA", "ETIQUETA TESTE"})
        db_->layout({{"DESCRICAO", d}});
    // ATIVO is 0 for ANTIGA and NULL for TESTE. Both must count as inactive, which gives 2 active
    // and 2 inactive rows.
    db_->exec("UPDATE ORBIS_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE DESCRICAO = 'ETIQUETA ANTIGA'");
    db_->exec("UPDATE ORBIS_VEN.LAYOUT_EXP SET ATIVO = NULL WHERE DESCRICAO = 'ETIQUETA TESTE'");
    // The SEL column sets which rows start ticked. Here only CAIXA is ticked when the dialog
    // opens.
    const QString sql = "SELECT ID_LAYOUT_EXP, DESCRICAO, ATIVO, "
                        "CASE WHEN DESCRICAO = 'ETIQUETA CAIXA' THEN 1 ELSE 0 END SEL "
                        "FROM ORBIS_VEN.LAYOUT_EXP";
    auto id = [&](const char* d) {
        return db_->scalar("SELECT ID_LAYOUT_EXP FROM ORBIS_VEN.LAYOUT_EXP WHERE DESCRICAO = :D",
                           {{"D", d}}).toLongLong();
    };
    etq::test::ScriptedOperator op;
    TF_PesquisaGlobal5Report f;
    int activeRows = -1, inactiveRows = -1;
    op.onDialog([&](QDialog& d) {
        // Ordered by description: ANTIGA, CAIXA, PALLET, TESTE; SEL ticks CAIXA.
        EXPECT_FALSE(f.marcado(0));
        EXPECT_TRUE(f.marcado(1));
        // Unticking CB_Inativos leaves only the active rows, and unticking CB_Ativos leaves only
        // the inactive ones.
        child<QCheckBox>(d, "CB_Inativos")->setChecked(false);
        activeRows = f.DBGrid1->model()->rowCount();
        child<QCheckBox>(d, "CB_Inativos")->setChecked(true);
        child<QCheckBox>(d, "CB_Ativos")->setChecked(false);
        inactiveRows = f.DBGrid1->model()->rowCount();
        child<QCheckBox>(d, "CB_Ativos")->setChecked(true);
        // Narrow to the pallet label, tick it, come back to the whole list.
        type(d, "Contendo", "PALLET");
        f.Localizar();
        ASSERT_TRUE(d.isVisible()) << "a single row does not close a multi-selection";
        // With only PALLET showing, B_MarcarTodos ticks just that row. The tick must still be
        // there when the search goes back to the full list.
        child<QToolButton>(d, "B_MarcarTodos")->click();
        type(d, "Contendo", "ETIQUETA");
        f.Localizar();
        etq::test::saveScreen(d, "TF_PesquisaGlobal5Report");
        child<QToolButton>(d, "B_OK")->click();
    });
    TParametrosPesquisa p;
    p.SQL = sql;
    p.OrderField = "DESCRICAO";
    const QVariantList chosen = f.Open(p);
    EXPECT_EQ(activeRows, 2);
    EXPECT_EQ(inactiveRows, 2);
    QList<qint64> ids;
    for (const QVariant& v : chosen)
        ids << v.toLongLong();
    // The chosen ids follow description order, so CAIXA comes before PALLET.
    EXPECT_EQ(ids, (QList<qint64>{id("ETIQUETA CAIXA"), id("ETIQUETA PALLET")}));

    // Invert, then clear; cancelling gives nothing.
    op.onDialog([&](QDialog& d) {
        // Each Open starts again from SEL, so only CAIXA is ticked. Inverting ticks the other
        // three, which is why Open returns 3 ids.
        child<QToolButton>(d, "B_InverterSelecao")->click();
        EXPECT_TRUE(f.marcado(0));
        EXPECT_FALSE(f.marcado(1));
        child<QToolButton>(d, "B_OK")->click();
    });
    EXPECT_EQ(f.Open(p).size(), 3);
    op.onDialog([&](QDialog& d) { child<QToolButton>(d, "B_Cancela")->click(); });
    // Cancelling returns an empty list, whatever was ticked.
    EXPECT_TRUE(f.Open(p).isEmpty());
}

} // namespace
