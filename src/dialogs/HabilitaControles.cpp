/*
 * Walks a container's direct children recursively and sorts each into a plain line edit, a control
 * or anything else. Line edits toggle read-only, controls toggle enabled, and other widgets are
 * only descended into.
 */
#include "dialogs/HabilitaControles.h"

#include "dialogs/TNumEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace etq::dialogs {

namespace {

enum class Kind { PlainEdit, Control, Other };

Kind kindOf(QWidget* w)
{
    // Tested first, so a TNumEdit takes this branch even if a later cast would also match it.
    if (qobject_cast<TNumEdit*>(w))
        return Kind::Control;   // an edit control of its own kind: enabled or disabled
    if (qobject_cast<QLineEdit*>(w))
        return Kind::PlainEdit;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w)
        || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return Kind::Control;
    return Kind::Other;
}

} // namespace

void HabilitaControles(QWidget* container, bool enable)
{
    if (!container)
        return;
    // Only direct children are taken here; deeper levels are reached by recursing through
    // non-control widgets, such as the edits inside a group box.
    const auto children = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const Kind kind = kindOf(child);
        // Controls keep their inner parts (a combo box's edit, a grid's viewport) as they are.
        if (kind == Kind::Other && !child->isWindow())
            HabilitaControles(child, enable);
        switch (kind) {
        case Kind::PlainEdit:
            static_cast<QLineEdit*>(child)->setReadOnly(!enable);
            break;
        case Kind::Control:
            child->setEnabled(enable);
            break;
        case Kind::Other:
            break;
        }
    }
}

} // namespace etq::dialogs
