/*
 * Builds the white tool bar strip at the top of a form and fills its bar with text buttons.
 * addToolBarStrip makes the panel with its bar and appends it to the form's layout. addToolButton
 * puts a button with a standard style icon on that bar. setToolButtonVisible shows or hides such a
 * button through the action the bar made for it.
 */
#include "dialogs/ToolBarStrip.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>

namespace etq::dialogs {

ToolBarStrip addToolBarStrip(QWidget* form, QBoxLayout* layout)
{
    ToolBarStrip strip;
    strip.panel = new QFrame(form);
    strip.panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    strip.panel->setAutoFillBackground(true);
    // The style sheet picks widgets by object name, so renaming Panel_ToolBar or ToolBar1 loses
    // the white background and the bottom line.
    strip.panel->setStyleSheet(QStringLiteral(
        "QFrame#Panel_ToolBar { background: white; border: none; border-bottom: 1px solid #808080; }"
        "QToolBar#ToolBar1 { background: white; border: none; }"));
    auto* panelLayout = new QVBoxLayout(strip.panel);
    // The top margin of 5 gives the gap above the bar, and the bottom margin of 1 keeps the bar
    // off the one-pixel bottom line.
    panelLayout->setContentsMargins(0, 5, 0, 1);
    panelLayout->setSpacing(0);
    strip.toolBar = new QToolBar(strip.panel);
    strip.toolBar->setObjectName(QStringLiteral("ToolBar1"));
    strip.toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    strip.toolBar->setMovable(false);
    strip.toolBar->setFloatable(false);
    panelLayout->addWidget(strip.toolBar);
    layout->addWidget(strip.panel);
    return strip;
}

QToolButton* addToolButton(QToolBar* bar, const QString& objectName, const QString& text,
                           const QString& hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(bar->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void setToolButtonVisible(QToolBar* bar, QToolButton* button, bool visible)
{
    // Every action whose widget is this button is changed; a button that is not on this bar
    // matches no action, and nothing happens.
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == button)
            action->setVisible(visible);
}

} // namespace etq::dialogs
