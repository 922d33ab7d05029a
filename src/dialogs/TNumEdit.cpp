/*
 * A line edit for a number with a set count of decimals. The text is the only store of the number,
 * and value() parses it back on each call. While focused, the box shows plain text with no
 * grouping and filters every typed key. Without focus, paintEvent draws formattedText with
 * thousands grouping. The separators are shared by every TNumEdit. When focus leaves with the
 * value out of range, the box calls the out-of-range handler or beeps, then takes the focus back.
 */
#include "dialogs/TNumEdit.h"

#include "dialogs/SoundService.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>

namespace etq::dialogs {

namespace {
// These are shared by every instance; setSeparators changes how all boxes parse and paint from
// then on.
QChar g_decimal = QLatin1Char('.');
QChar g_thousands = QLatin1Char(',');
} // namespace

QChar TNumEdit::decimalSeparator() { return g_decimal; }
QChar TNumEdit::thousandSeparator() { return g_thousands; }

void TNumEdit::setSeparators(QChar decimal, QChar thousands)
{
    g_decimal = decimal;
    g_thousands = thousands;
}

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0);
}

void TNumEdit::setDecimals(int decimals)
{
    // The count is kept between 0 and 255.
    decimals_ = std::clamp(decimals, 0, 255);
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    showSeparator_ = show;
    update();
}

QString TNumEdit::plainText(double value) const
{
    QString text = QString::number(value, 'f', decimals_);
    // Drops the minus of a negative zero: -0.0 with 2 decimals prints as "-0.00" and becomes
    // "0.00".
    if (text.startsWith(QLatin1Char('-')) && value == 0)
        text.remove(0, 1);
    if (g_decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), g_decimal);
    return text;
}

double TNumEdit::value() const
{
    const QString t = text();
    // Text equal to the object's name reads as 0.
    if (!objectName().isEmpty() && t == objectName())
        return 0;
    QString number;
    bool separatorSeen = false;
    // Only ASCII digits and the first decimal separator are kept, so grouping commas and any later
    // separator drop out. With '.' as separator, "-1,234.5" gives "1234.5", and "1.2.3" gives
    // "1.23".
    for (const QChar ch : t) {
        if (ch.isDigit() && ch.unicode() < 128) {
            number += ch;
        } else if (ch == g_decimal && !separatorSeen) {
            number += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    bool ok = false;
    double v = number.toDouble(&ok);
    // Text with no digits, such as empty text, reads as 0.
    if (!ok)
        v = 0;
    // The sign comes only from a leading minus; a minus anywhere else is ignored.
    if (t.startsWith(QLatin1Char('-')) && v != 0)
        v = -v;
    return v;
}

void TNumEdit::setValue(double value)
{
    setText(plainText(value));
    // With focus, the new text is selected so the next key replaces it.
    if (hasFocus())
        selectAll();
}

QString TNumEdit::formattedText() const
{
    // The value is rounded again to the set decimals, and the integer part gets a thousands
    // separator every three digits. For example, 1234567.891 with 2 decimals gives "1234567.89"
    // and then "1,234,567.89"; a result that rounds to zero loses its minus.
    QString plain = QString::number(value(), 'f', decimals_);
    bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    if (plain.toDouble() == 0)
        negative = false;
    QString integer = plain.section(QLatin1Char('.'), 0, 0);
    const QString fraction = decimals_ > 0 ? plain.section(QLatin1Char('.'), 1, 1) : QString();
    if (showSeparator_)
        for (int at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, g_thousands);
    QString result = (negative ? QStringLiteral("-") : QString()) + integer;
    if (decimals_ > 0)
        result += g_decimal + fraction;
    return result;
}

bool TNumEdit::inRange() const
{
    // Without a range every value passes; with one, both bounds are inclusive.
    if (!hasRange())
        return true;
    const double v = value();
    return v >= minValue_ && v <= maxValue_;
}

bool TNumEdit::wholeTextSelected() const
{
    return hasSelectedText() && selectedText() == text();
}

void TNumEdit::refuse()
{
    beep();
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setText(plainText(value()));
    selectAll();
    // Focus taken by a mouse click is remembered because the same press would place the caret and
    // drop the selection; mousePressEvent then selects all once.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    selectOnClick_ = false;
    const Qt::FocusReason reason = event->reason();
    // Losing the focus to another window or a pop-up is no leaving of the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (inRange())
        return;
    if (onOutOfRange_)
        onOutOfRange_(*this);
    else
        beep();
    // The focus stays here until the value is within the range.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && isEnabled()) {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }
    });
}

void TNumEdit::toggleSign()
{
    QString t = text();
    int caret = cursorPosition();
    // The caret moves with the sign, so it stays on the same digit.
    if (t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        caret = std::max(0, caret - 1);
    } else {
        t.prepend(QLatin1Char('-'));
        ++caret;
    }
    setText(t);
    setCursorPosition(caret);
}

void TNumEdit::typeSeparator()
{
    // With no decimals, a separator is refused.
    if (decimals_ == 0) {
        refuse();
        return;
    }
    const QString t = text();
    const int present = t.indexOf(g_decimal);
    // When a separator is already there and the text is not all selected, the caret jumps past it
    // instead of adding a second one.
    if (present >= 0 && !wholeTextSelected()) {
        setCursorPosition(present + 1);
        return;
    }
    if (present < 0 && !hasSelectedText()) {
        const int caret = cursorPosition();
        // Digits after the caret beyond the decimal count are cut first. With 2 decimals, "12345"
        // and the caret at 2 becomes "1234", and inserting gives "12.34".
        if (t.size() - caret > decimals_) {
            setText(t.left(caret + decimals_));
            setCursorPosition(caret);
        }
    }
    insert(QString(g_decimal));
}

void TNumEdit::typeDigit(QChar digit)
{
    if (!hasSelectedText()) {
        const QString t = text();
        const int separator = t.indexOf(g_decimal);
        const int caret = cursorPosition();
        // The decimal part is full when the caret is past the separator and at least `decimals_`
        // digits follow it. At the end of the text the key is refused. For example, with 2
        // decimals, "1.25" with the caret before the 2 becomes "1.2", and typing 7 gives "1.72".
        if (separator >= 0 && caret > separator && t.size() - separator - 1 >= decimals_) {
            if (caret >= t.size()) {
                refuse();
                return;
            }
            // The decimal part is full: the last digit makes room for the new one.
            setText(t.left(t.size() - 1));
            setCursorPosition(caret);
        }
    }
    insert(QString(digit));
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    // Clipboard keys and Backspace are not filtered; pasted text goes in as is, and value() keeps
    // only its digits and first separator.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const int key = event->key();
    // Keys without a character (arrows, Home, Delete, function keys) and the keys that
    // move between controls are no typing.
    if (typed.isEmpty() || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
        || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = typed.at(0);
    // Typed '.' and ',' both mean the decimal separator, so grouping is never typed by hand.
    if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
        ch = g_decimal;
    // Only ASCII digits count, matching what value() keeps.
    const bool digit = ch.unicode() >= '0' && ch.unicode() <= '9';
    if (!digit && ch != QLatin1Char('-') && ch != g_decimal) {
        refuse();
        return;
    }
    // Nothing goes in front of the minus sign.
    if (ch != QLatin1Char('-') && value() < 0 && cursorPosition() == 0 && !hasSelectedText()) {
        refuse();
        return;
    }
    if (ch == QLatin1Char('-')) {
        // With all the text selected, a minus replaces it and starts a new negative number;
        // otherwise it flips the sign of the number already there.
        if (wholeTextSelected())
            insert(QStringLiteral("-"));
        else
            toggleSign();
    } else if (ch == g_decimal) {
        typeSeparator();
    } else {
        typeDigit(ch);
    }
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // While editing, the plain text is drawn by the line edit itself.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area.adjust(2, 1, -2, -1);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    // formattedText is drawn in place of text(), so grouping appears only when the box has no
    // focus.
    painter.drawText(area, int(alignment()), formattedText());
}

} // namespace etq::dialogs
