/*
 * Sets up a stay-on-top tool window with two window-wide shortcut actions, Esc and F9, that also
 * fill its right-click menu; nothing is connected to them here. The first show centres the window,
 * and later shows leave it where it is.
 */
#include "dialogs/TF_Pesquisa5.h"

#include "dialogs/FormPlacement.h"

#include <QAction>

namespace etq::dialogs {

TF_Pesquisa5::TF_Pesquisa5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Pesquisa5"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    MI_Sair = new QAction(QStringLiteral("&Sair"), this);
    MI_Sair->setObjectName(QStringLiteral("MI_Sair"));
    MI_Sair->setShortcut(QKeySequence(Qt::Key_Escape));
    MI_Sair->setShortcutContext(Qt::WindowShortcut);
    MI_Localizar = new QAction(QStringLiteral("&Localizar"), this);
    MI_Localizar->setObjectName(QStringLiteral("MI_Localizar"));
    MI_Localizar->setShortcut(QKeySequence(Qt::Key_F9));
    MI_Localizar->setShortcutContext(Qt::WindowShortcut);
    addAction(MI_Sair);
    addAction(MI_Localizar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TF_Pesquisa5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // placed_ limits centring to once per window, so a position the operator chose is kept.
    if (!placed_) {
        placed_ = true;
        centerOnScreen(this);
    }
}

} // namespace etq::dialogs
