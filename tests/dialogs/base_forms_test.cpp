// The base forms: captions, tool buttons, Enter moving on, Esc, OK and Cancel.
#include "DialogTest.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/TCF_Login.h"
#include "dialogs/TF_Pesquisa5.h"
#include "dialogs/TF_Single_Form5.h"
#include "dialogs/TFilter5.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace etq::dialogs;
using etq::test::child;

namespace {

// Adds nothing to DialogTest: each test gets the application and its own settings file.
class DialogsBaseForms : public etq::test::DialogTest {};

// The four children are parented to clientArea, so the form deletes them. They are added to the
// layout in the order first, second, memo, grid, which is the order Enter walks.
struct SingleForm {
    TF_Single_Form5 form;
    QLineEdit* first = new QLineEdit(form.clientArea());
    QLineEdit* second = new QLineEdit(form.clientArea());
    QPlainTextEdit* memo = new QPlainTextEdit(form.clientArea());
    QTableView* grid = new QTableView(form.clientArea());
    // Two rows by three columns, so column 2 is the last one and Enter wraps from it.
    QStandardItemModel model{2, 3};

    SingleForm()
    {
        first->setObjectName("first");
        second->setObjectName("second");
        memo->setObjectName("memo");
        grid->setObjectName("grid");
        grid->setModel(&model);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(grid)})
            form.clientLayout()->addWidget(w);
    }
};

TEST_F(DialogsBaseForms, SingleFormHasTheSairButtonAndThePlaceholderCaption)
{
    SingleForm f;
    EXPECT_EQ(f.form.windowTitle(), "<Inserir um Título>");
    auto* sair = child<QToolButton>(f.form, "B_Sair");
    ASSERT_NE(sair, nullptr);
    EXPECT_EQ(sair->text(), "&Sair");
    EXPECT_EQ(sair->toolTip(), "Fechar a tela");
    EXPECT_NE(child<QToolBar>(f.form, "ToolBar1"), nullptr);
    EXPECT_NE(f.form.findChild<QWidget*>("Panel_ToolBar"), nullptr);
    ASSERT_NE(f.form.MI_Sair, nullptr);
    EXPECT_EQ(f.form.MI_Sair->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(DialogsBaseForms, EnterInAnEditMovesToTheNextControl)
{
    SingleForm f;
    // Focus changes are only checked after the window is active, since showActive waits for that.
    ASSERT_TRUE(showActive(f.form));
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    // The keypad's Enter does the same.
    QTest::keyClick(f.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f.memo->hasFocus());
    etq::test::saveScreen(f.form, "TF_Single_Form5");
}

TEST_F(DialogsBaseForms, EnterInAMultiLineTextStaysThere)
{
    SingleForm f;
    ASSERT_TRUE(showActive(f.form));
    f.memo->setFocus();
    QTest::keyClicks(f.memo, "a");
    // In a multi-line edit Return inserts a line break instead of moving on, giving "a\nb".
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, "b");
    EXPECT_TRUE(f.memo->hasFocus());
    EXPECT_EQ(f.memo->toPlainText(), "a\nb");
}

TEST_F(DialogsBaseForms, EnterInAGridMovesToTheNextColumnAndWrapsToTheFirst)
{
    SingleForm f;
    ASSERT_TRUE(showActive(f.form));
    f.grid->setFocus();
    // From (1,1), Return goes to (1,2), then wraps to (1,0) on the same row. Once column 1 is
    // hidden, Return from (1,0) lands on (1,2).
    f.grid->setCurrentIndex(f.model.index(1, 1));
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->currentIndex(), f.model.index(1, 2));
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->currentIndex(), f.model.index(1, 0)) << "same row, first column";
    EXPECT_TRUE(f.grid->hasFocus());
    // A hidden column is skipped.
    f.grid->setColumnHidden(1, true);
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->currentIndex(), f.model.index(1, 2));
}

TEST_F(DialogsBaseForms, AWidgetThatActsOnEnterItselfKeepsIt)
{
    SingleForm f;
    // With etqOwnEnter set, the edit keeps its focus and its own returnPressed fires exactly once.
    f.first->setProperty("etqOwnEnter", true);
    int pressed = 0;
    QObject::connect(f.first, &QLineEdit::returnPressed, [&] { ++pressed; });
    ASSERT_TRUE(showActive(f.form));
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.first->hasFocus());
    EXPECT_EQ(pressed, 1);
}

TEST_F(DialogsBaseForms, EscAndSairCloseTheSingleForm)
{
    etq::test::ScriptedOperator op;
    {
        SingleForm f;
        // The operator's handler runs once the modal dialog is open. Each block builds a fresh
        // form, and no dialog may be left open at the end.
        op.onDialog([](QDialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_EQ(runModal(f.form), QDialog::Rejected);
    }
    {
        SingleForm f;
        op.onDialog([](QDialog& d) { child<QToolButton>(d, "B_Sair")->click(); });
        // The result of the Sair click is not checked, only that the form is hidden afterwards.
        runModal(f.form);
        EXPECT_FALSE(f.form.isVisible());
    }
    EXPECT_EQ(op.dialogsLeftOpen(), 0);
}

struct FilterForm {
    TFilter5 form;
    QLineEdit* first = new QLineEdit(form.clientArea());
    QLineEdit* second = new QLineEdit(form.clientArea());
    int exits = 0;
    FilterForm()
    {
        first->setObjectName("first");
        second->setObjectName("second");
        form.clientLayout()->addWidget(first);
        form.clientLayout()->addWidget(second);
        // exits counts how many times the first edit was left.
        QObject::connect(first, &QLineEdit::editingFinished, [this] { ++exits; });
    }
};

TEST_F(DialogsBaseForms, FilterOkLeavesTheFocusedControlFirstThenAccepts)
{
    etq::test::ScriptedOperator op;
    FilterForm f;
    EXPECT_EQ(f.form.SpeedButton2->text(), "&OK");
    EXPECT_EQ(f.form.SpeedButton1->text(), "&Cancela");
    bool hadFocusWhenClicked = false;
    // OK is clicked while first still has focus. exits == 1 then proves the edit's leaving ran
    // before runModal returned Accepted.
    op.onDialog([&](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        f.first->setFocus();
        QTest::keyClicks(f.first, "12");
        hadFocusWhenClicked = f.first->hasFocus();
        etq::test::saveScreen(d, "TFilter5");
        child<QToolButton>(d, "SpeedButton2")->click();
    });
    EXPECT_EQ(runModal(f.form), QDialog::Accepted);
    EXPECT_TRUE(hadFocusWhenClicked);
    EXPECT_EQ(f.exits, 1) << "the edit's leaving ran before the dialog ended";
}

TEST_F(DialogsBaseForms, FilterCancelaRejects)
{
    etq::test::ScriptedOperator op;
    FilterForm f;
    op.onDialog([](QDialog& d) { child<QToolButton>(d, "SpeedButton1")->click(); });
    EXPECT_EQ(runModal(f.form), QDialog::Rejected);
}

TEST_F(DialogsBaseForms, FilterEnterMovesOnOnlyFromAFocusedControl)
{
    FilterForm f;
    ASSERT_TRUE(showActive(f.form));
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_TRUE(f.second->hasFocus());
    // Without a focused control Enter reaches the dialog untouched.
    f.second->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&f.form, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(DialogsBaseForms, LoginDialogShowsItsFieldsAndLowerCasesThePassword)
{
    TCF_Login login;
    EXPECT_EQ(child<QLabel>(login, "Label3")->text(), "Digite o nome e a Senha do Usuário");
    EXPECT_EQ(login.Label1->text(), "Usuário");
    EXPECT_EQ(login.Label2->text(), "Senha");
    EXPECT_EQ(login.Edit2->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(showActive(login));
    login.Edit2->setFocus();
    // Mixed-case typing in the password field is stored as "abc9".
    QTest::keyClicks(login.Edit2, "AbC9");
    EXPECT_EQ(login.Edit2->text(), "abc9");
    login.Edit1->setText("OPERADOR");
    etq::test::saveScreen(login, "TCF_Login");
}

TEST_F(DialogsBaseForms, PesquisaPopupStaysOnTopAndItsMenuDoesNothingByItself)
{
    TF_Pesquisa5 popup;
    popup.resize(240, 120);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(popup.MI_Sair->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(popup.MI_Localizar->shortcut(), QKeySequence(Qt::Key_F9));
    int searched = 0;
    QObject::connect(popup.MI_Localizar, &QAction::triggered, [&] { ++searched; });
    ASSERT_TRUE(showActive(popup));
    // Esc leaves the popup open, while F9 fires MI_Localizar exactly once.
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_TRUE(popup.isVisible()) << "Esc belongs to the descendants";
    QTest::keyClick(&popup, Qt::Key_F9);
    EXPECT_EQ(searched, 1);
    etq::test::saveScreen(popup, "TF_Pesquisa5");
}

} // namespace
