// HabilitaControles: edits become read-only, other controls disabled, recursively.
#include "DialogTest.h"

#include "dialogs/HabilitaControles.h"
#include "dialogs/TNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using etq::dialogs::HabilitaControles;
using etq::dialogs::TNumEdit;

namespace {

class DialogsHabilita : public etq::test::DialogTest {};

TEST_F(DialogsHabilita, LocksEditsReadOnlyAndDisablesTheRestRecursively)
{
    // Builds a panel with direct children, a group box holding an edit and a radio button, and a
    // nested panel inside the group with one more edit. This checks recursion three levels deep.
    QWidget pnl;
    auto* layout = new QVBoxLayout(&pnl);
    auto* edit = new QLineEdit(&pnl);
    auto* num = new TNumEdit(&pnl);
    auto* button = new QPushButton("Confirma", &pnl);
    auto* tool = new QToolButton(&pnl);
    auto* check = new QCheckBox("Tara", &pnl);
    auto* combo = new QComboBox(&pnl);
    // An editable combo box owns an internal line edit, which is checked separately below.
    combo->setEditable(true);
    auto* date = new QDateEdit(&pnl);
    auto* grid = new QTableView(&pnl);
    auto* label = new QLabel("Peso", &pnl);
    auto* group = new QGroupBox("Lote", &pnl);
    auto* groupLayout = new QVBoxLayout(group);
    auto* innerEdit = new QLineEdit(group);
    auto* radio = new QRadioButton("Abate", group);
    auto* innerPanel = new QWidget(group);
    auto* deepEdit = new QLineEdit(innerPanel);
    groupLayout->addWidget(innerEdit);
    groupLayout->addWidget(radio);
    groupLayout->addWidget(innerPanel);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, num, button, tool, check, combo, date, grid,
                                                      label, group})
        layout->addWidget(w);

    // Locking: every QLineEdit at any depth becomes read-only but stays enabled, so its text can
    // still be selected.
    HabilitaControles(&pnl, false);
    for (QLineEdit* e : {edit, innerEdit, deepEdit}) {
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(e->isEnabled()) << "text stays selectable";
    }
    // TNumEdit is disabled rather than made read-only, like the buttons, check box, combo, date
    // edit, grid and the radio button inside the group.
    for (QWidget* w : std::initializer_list<QWidget*>{num, button, tool, check, combo, date, grid, radio})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(num->isReadOnly());
    // The combo's internal edit is not made read-only, because the combo as a whole is disabled.
    EXPECT_FALSE(combo->lineEdit()->isReadOnly()) << "a combo box's own edit is left to it";
    // Labels, group boxes and plain container widgets stay enabled; the locking is applied to
    // their children instead.
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(innerPanel->isEnabled());

    // Passing true reverses both effects: edits become writable again and disabled controls are
    // enabled again.
    HabilitaControles(&pnl, true);
    for (QLineEdit* e : {edit, innerEdit, deepEdit})
        EXPECT_FALSE(e->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{num, button, tool, check, combo, date, grid, radio})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

} // namespace
