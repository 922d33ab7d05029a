/*
 * Builds the base of the single-window screens. Pending events run first. The form becomes a
 * resizable top-level window with minimize, maximize and close buttons. A "&Sair" tool button
 * closes it; Esc and the right-click menu item MI_Sair both just click that button. An
 * EnterKeyNavigator, built with false, handles the Enter key.
 */
#include "dialogs/TF_Single_Form5.h"

#include "dialogs/EnterKeyNavigator.h"
#include "dialogs/ToolBarStrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>
#include <QToolButton>

namespace etq::dialogs {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    // Windows that were asked to close or repaint finish that before this one builds.
    QCoreApplication::processEvents();
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setResizable(true);
    setSizeGripEnabled(true);

    // Closing goes through the button's clicked signal, so Esc and the menu item take the same
    // path as a click.
    B_Sair = addToolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a tela"), QStyle::SP_DialogCloseButton);
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);

    MI_Sair = new QAction(QStringLiteral("&Sair"), this);
    MI_Sair->setObjectName(QStringLiteral("MI_Sair"));
    MI_Sair->setShortcut(QKeySequence(Qt::Key_Escape));
    MI_Sair->setShortcutContext(Qt::WindowShortcut);
    connect(MI_Sair, &QAction::triggered, B_Sair, &QToolButton::click);
    addAction(MI_Sair);
    // With ActionsContextMenu, the form's actions, MI_Sair among them, make up its right-click
    // menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    enter_ = new EnterKeyNavigator(this, false);
}

} // namespace etq::dialogs
