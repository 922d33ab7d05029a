/*
 * Implements Enter-to-advance with an application-wide event filter. eventFilter picks out plain
 * Enter presses aimed at the form's window, settles which widget they belong to, and hands that
 * widget to moveOn, which either leaves Enter alone or moves the focus or the grid's current
 * column. Returning true from the filter consumes the key, so the control never sees an Enter that
 * moved on. The filter stays installed for the navigator's lifetime, which follows the form as its
 * QObject parent.
 */
#include "dialogs/EnterKeyNavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace etq::dialogs {

namespace {

bool isEnter(const QKeyEvent* key)
{
    // The keypad flag is masked out so the pad's Enter counts, while Shift or Ctrl with Enter is
    // left to the widget.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

bool columnHidden(const QAbstractItemView* view, int column)
{
    if (auto* table = qobject_cast<const QTableView*>(view))
        return table->isColumnHidden(column);
    if (auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->isColumnHidden(column);
    return false;
}

void nextColumn(QAbstractItemView* grid)
{
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid() || !grid->model())
        return;
    const int columns = grid->model()->columnCount(current.parent());
    int column = current.column();
    // At most columns steps, so with every column hidden the loop ends back on the current one.
    // Example: 4 columns, current 3, column 0 hidden: 0 is skipped and 1 is chosen.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!columnHidden(grid, column))
            break;
    }
    grid->setCurrentIndex(grid->model()->index(current.row(), column, current.parent()));
}

void focusNext(QWidget* form, QWidget* focused)
{
    QWidget* w = focused;
    for (;;) {
        // The focus chain is circular; getting back to the start, or to null, means there is no
        // other candidate and the focus stays.
        w = w->nextInFocusChain();
        if (!w || w == focused)
            return;
        // Skips widgets of other windows, hidden or disabled ones, ones not taking Tab focus, and
        // ones that hand their focus to a proxy.
        if (w->window() == form && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form)
            && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

EnterKeyNavigator::EnterKeyNavigator(QWidget* form, bool requireFocus)
    : QObject(form), form_(form), requireFocus_(requireFocus)
{
    // The form must see Enter before the focused control does ("key preview").
    if (qApp)
        qApp->installEventFilter(this);
}

EnterKeyNavigator::~EnterKeyNavigator()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool EnterKeyNavigator::moveOn(QWidget* form, QWidget* focused)
{
    // Only widgets in the form's own window are moved from.
    if (!focused || focused->window() != form)
        return false;
    if (focused->property("etqOwnEnter").toBool())
        return false;
    if (qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused)
        || qobject_cast<QPushButton*>(focused))
        return false;
    if (auto* grid = qobject_cast<QAbstractItemView*>(focused)) {
        nextColumn(grid);
        return true;
    }
    focusNext(form, focused);
    return true;
}

bool EnterKeyNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key))
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Enter in any other window, including dialogs opened from this form, is let through.
    if (target->window() != form_)
        return false;
    QWidget* focused = QApplication::focusWidget();
    // A key event travels up the parents; only its first delivery counts.
    if (focused && focused != target)
        return false;
    // With no focused widget, requireFocus decides whether the receiving widget is treated as the
    // focused one.
    if (!focused) {
        if (requireFocus_)
            return false;
        focused = target;
    }
    try {
        return moveOn(form_, focused);
    } catch (...) {
        // A control that refuses to lose the focus leaves it where it is.
        return true;
    }
}

} // namespace etq::dialogs
