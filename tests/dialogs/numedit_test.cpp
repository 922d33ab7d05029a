// The numeric edit box: key filter, sign toggle, decimals, display and range check.
#include "DialogTest.h"

#include "dialogs/SoundService.h"
#include "dialogs/TNumEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace etq::dialogs;

namespace {

// Fixture: a shown, active window with the numeric edit and a second line edit. The second edit
// exists to move focus away, which triggers the leave handling.
class DialogsNumEdit : public etq::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        edit_ = new TNumEdit(window_.get());
        edit_->setObjectName("NumEdit1");
        other_ = new QLineEdit(window_.get());
        other_->setObjectName("other");
        layout->addWidget(edit_);
        layout->addWidget(other_);
        ASSERT_TRUE(showActive(*window_));
    }

    int beeps() const { return SoundService::instance().beepCount(); }

    std::unique_ptr<QWidget> window_;
    TNumEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

// A typed comma becomes '.', '-' toggles the sign, formattedText pads to the set decimals, and a
// letter is refused with one beep.
TEST_F(DialogsNumEdit, TypingCommaFiveGivesOneAndAHalfAndMinusTogglesTheSign)
{
    edit_->setDecimals(3);
    edit_->setFocus();
    // Gaining focus selects the whole text.
    EXPECT_EQ(edit_->selectedText(), edit_->text()) << "entering selects everything";
    QTest::keyClicks(edit_, "1,5");
    EXPECT_EQ(edit_->text(), "1.5");
    EXPECT_DOUBLE_EQ(edit_->value(), 1.5);
    EXPECT_EQ(edit_->formattedText(), "1.500");
    QTest::keyClick(edit_, '-');
    EXPECT_EQ(edit_->text(), "-1.5");
    EXPECT_DOUBLE_EQ(edit_->value(), -1.5);
    EXPECT_EQ(edit_->formattedText(), "-1.500");
    const int before = beeps();
    QTest::keyClick(edit_, 'a');
    EXPECT_EQ(edit_->text(), "-1.5");
    EXPECT_EQ(beeps(), before + 1);
}

// One typing case: the starting text and caret with nothing selected, the keys typed, the text
// that should result, where the caret should end up, and how many beeps should sound.
struct TypingCase {
    const char* name;
    int decimals;
    const char* text;   // text before typing, caret placed at `caret`, nothing selected
    int caret;
    const char* keys;
    const char* expected;
    int expectedCaret;  // -1: not checked
    int expectedBeeps;
};

// Worked cases with 2 decimals. In "12.34" with the caret at 1, '.' jumps the caret to 3; then '9'
// is inserted and the last digit dropped, giving "12.93". In "12345", '.' at 1 cuts to "1.23",
// while '.' at 3 leaves exactly two digits, giving "123.45".
const TypingCase kTyping[] = {
    {"minus adds the sign and keeps the caret on its digit", 2, "12.5", 1, "-", "-12.5", 2, 0},
    {"minus removes the sign", 2, "-12.5", 3, "-", "12.5", 2, 0},
    {"a letter is refused", 2, "12", 2, "x", "12", -1, 1},
    {"a blank is refused", 2, "12", 2, " ", "12", -1, 1},
    {"comma becomes the decimal separator", 2, "12", 2, ",", "12.", 3, 0},
    {"no separator without decimals", 0, "12", 2, ".", "12", -1, 1},
    {"separator present: the caret jumps after it", 2, "12.34", 1, ".", "12.34", 3, 0},
    {"full decimals: the last digit makes room", 2, "12.34", 1, ".9", "12.93", 4, 0},
    {"full decimals at the end: refused", 2, "12.34", 5, "5", "12.34", -1, 1},
    {"separator far from the end cuts to the decimals", 2, "12345", 1, ".", "1.23", 2, 0},
    {"separator near the end keeps the digits", 2, "12345", 3, ".", "123.45", 4, 0},
    {"nothing before the minus sign", 2, "-5", 0, "7", "-5", -1, 1},
    {"minus at the start of a negative value toggles", 2, "-5", 0, "-", "5", 0, 0},
    {"digits after the sign are fine", 2, "-5", 1, "7", "-75", 2, 0},
};

TEST_F(DialogsNumEdit, TypingRules)
{
    for (const TypingCase& c : kTyping) {
        SCOPED_TRACE(c.name);
        edit_->setDecimals(c.decimals);
        edit_->setFocus();
        edit_->setText(QString::fromUtf8(c.text));
        edit_->setCursorPosition(c.caret);
        ASSERT_FALSE(edit_->hasSelectedText());
        const int before = beeps();
        QTest::keyClicks(edit_, QString::fromUtf8(c.keys));
        EXPECT_EQ(edit_->text(), QString::fromUtf8(c.expected));
        // A negative expected caret means the caret is not checked for that case.
        if (c.expectedCaret >= 0) {
            EXPECT_EQ(edit_->cursorPosition(), c.expectedCaret);
        }
        EXPECT_EQ(beeps() - before, c.expectedBeeps);
    }
}

// With the whole text selected, '-' replaces it with a bare "-" instead of toggling the sign;
// typing 3 then gives -3.
TEST_F(DialogsNumEdit, MinusOverTheWholeSelectionIsTypedNormally)
{
    edit_->setDecimals(2);
    edit_->setValue(12);
    edit_->setFocus();
    ASSERT_EQ(edit_->selectedText(), "12.00");
    QTest::keyClick(edit_, '-');
    EXPECT_EQ(edit_->text(), "-");
    QTest::keyClicks(edit_, "3");
    EXPECT_DOUBLE_EQ(edit_->value(), -3);
}

// A separator typed over the whole selection replaces it: ".5" reads as 0.5.
TEST_F(DialogsNumEdit, SeparatorOverTheWholeSelectionReplacesIt)
{
    edit_->setDecimals(2);
    edit_->setValue(12);
    edit_->setFocus();
    QTest::keyClicks(edit_, ".5");
    EXPECT_EQ(edit_->text(), ".5");
    EXPECT_DOUBLE_EQ(edit_->value(), 0.5);
}

// Backspace and the copy, cut and paste shortcuts pass the key filter without beeping.
TEST_F(DialogsNumEdit, BackspaceAndClipboardKeysPass)
{
    edit_->setDecimals(2);
    edit_->setFocus();
    edit_->setText("12.34");
    edit_->setCursorPosition(5);
    const int before = beeps();
    QTest::keyClick(edit_, Qt::Key_Backspace);
    EXPECT_EQ(edit_->text(), "12.3");
    edit_->selectAll();
    QTest::keySequence(edit_, QKeySequence::Copy);
    QTest::keySequence(edit_, QKeySequence::Cut);
    EXPECT_EQ(edit_->text(), "");
    QTest::keySequence(edit_, QKeySequence::Paste);
    EXPECT_EQ(edit_->text(), "12.3");
    EXPECT_EQ(beeps(), before);
}

// value() keeps the digits and only the first '.': "1.2.3" reads 1.23 and the comma in "1,234.5"
// is dropped. A trailing '-' is ignored, and text with no digits reads 0.
TEST_F(DialogsNumEdit, ReadingTheValueKeepsDigitsAndTheFirstSeparator)
{
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.2.3", 1.23}, {"1,234.5", 1234.5}, {"-0", 0}, {"-7.25", -7.25}, {"", 0},
        {"abc", 0}, {"5-", 5}, {".", 0}, {"NumEdit1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        edit_->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit_->value(), c.value);
    }
}

// setValue writes the value with exactly the set decimals, with no exponent even for
// 123456789012.345, and selects everything when the edit has focus.
TEST_F(DialogsNumEdit, WritingTheValueFormatsItsDecimalsAndSelectsWhenFocused)
{
    edit_->setDecimals(3);
    edit_->setValue(2.5);
    EXPECT_EQ(edit_->text(), "2.500");
    edit_->setFocus();
    edit_->setValue(-0.125);
    EXPECT_EQ(edit_->text(), "-0.125");
    EXPECT_EQ(edit_->selectedText(), "-0.125");
    edit_->setValue(123456789012.345);
    EXPECT_EQ(edit_->text(), "123456789012.345");
}

TEST_F(DialogsNumEdit, DisplayWithoutFocusGroupsThousands)
{
    struct {
        int decimals;
        bool separators;
        double value;
        const char* shown;
    } cases[] = {
        {2, true, 1234567.5, "1,234,567.50"}, {2, false, 1234567.5, "1234567.50"},
        {2, true, -1234.5, "-1,234.50"},      {0, true, 1234, "1,234"},
        {3, true, 999.9996, "1,000.000"},     {2, true, 0, "0.00"},
        {2, true, 100, "100.00"},
    };
    for (const auto& c : cases) {
        edit_->setDecimals(c.decimals);
        edit_->setShowSeparator(c.separators);
        edit_->setValue(c.value);
        EXPECT_EQ(edit_->formattedText(), c.shown) << c.value;
    }
}

// A click that gives focus turns the grouped "1,234.5" into the plain "1234.50" and selects all of
// it.
TEST_F(DialogsNumEdit, EnteringShowsThePlainNumberAllSelected)
{
    edit_->setDecimals(2);
    other_->setFocus();
    edit_->setText("1,234.5");
    QTest::mouseClick(edit_, Qt::LeftButton, {}, QPoint(4, edit_->height() / 2));
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->text(), "1234.50");
    EXPECT_EQ(edit_->selectedText(), "1234.50") << "a click that gives the focus selects all";
}

// Range 0–100: leaving with 150 keeps the focus and reselects the text. With no handler set, this
// also beeps once.
TEST_F(DialogsNumEdit, LeavingOutsideTheRangeKeepsTheFocus)
{
    edit_->setDecimals(2);
    edit_->setMinValue(0);
    edit_->setMaxValue(100);
    edit_->setFocus();
    QTest::keyClicks(edit_, "150");
    const int before = beeps();
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->selectedText(), edit_->text());
    EXPECT_EQ(beeps(), before + 1) << "no handler: a beep";

    int called = 0;
    // Once a handler is set, it is called with the out-of-range value, and the focus still stays
    // in the edit.
    edit_->setOnOutOfRange([&](TNumEdit& e) {
        ++called;
        EXPECT_DOUBLE_EQ(e.value(), 150);
    });
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(edit_->hasFocus());

    // The text is selected after the refused leave, so these keys replace 150. Since 100 is inside
    // the range, the focus can leave and the handler is not called again.
    QTest::keyClicks(edit_, "100");
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(other_->hasFocus()) << "100 is inside the range";
    EXPECT_EQ(called, 1);
}

// With both ends left at zero, no range is checked, so -999 lets the focus leave.
TEST_F(DialogsNumEdit, NoRangeWhenBothEndsAreZero)
{
    edit_->setFocus();
    QTest::keyClicks(edit_, "-999");
    other_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(other_->hasFocus());
}

// Renders a right-aligned edit with 3 decimals, a centred negative value, a disabled edit and the
// unfocused 99.5; the only check is that a screenshot file was written.
TEST_F(DialogsNumEdit, RendersFormattedWhenNotFocused)
{
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    auto* right = new TNumEdit(window_.get());
    right->setDecimals(3);
    right->setValue(1234.5);
    auto* centre = new TNumEdit(window_.get());
    centre->setAlignment(Qt::AlignCenter);
    centre->setValue(-42);
    auto* disabled = new TNumEdit(window_.get());
    disabled->setValue(7);
    disabled->setEnabled(false);
    for (TNumEdit* e : {right, centre, disabled}) {
        layout->addWidget(e);
        e->show();
    }
    edit_->setValue(99.5);
    other_->setFocus();
    window_->resize(260, 200);
    EXPECT_FALSE(etq::test::saveScreen(*window_, "TNumEdit").isEmpty());
}

} // namespace
