/*
 * Builds the fixed-size modal base: a tool strip on top with "&OK" and "&Cancela", a client widget
 * with a vertical layout for subclasses to fill, and Enter navigation through an EnterKeyNavigator
 * built with true. Both buttons first take the focus off the control that has it in this window,
 * so its focus-out handling runs before done() ends the dialog. The dialog is centred on the
 * screen only the first time it is shown.
 */
#include "dialogs/TFilter5.h"

#include "dialogs/EnterKeyNavigator.h"
#include "dialogs/FormPlacement.h"
#include "dialogs/ToolBarStrip.h"

#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace etq::dialogs {

TFilter5::TFilter5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ToolBarStrip strip = addToolBarStrip(this, layout);
    Panel_ToolBar = strip.panel;
    ToolBar1 = strip.toolBar;
    SpeedButton2 = addToolButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"),
                                 QString(), QStyle::SP_DialogOkButton);
    SpeedButton1 = addToolButton(ToolBar1, QStringLiteral("SpeedButton1"),
                                 QStringLiteral("&Cancela"), QString(), QStyle::SP_DialogCancelButton);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFilter5::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFilter5::SpeedButton1Click);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(client_);
    layout->addWidget(client_, 1);

    enter_ = new EnterKeyNavigator(this, true);
}

void TFilter5::leaveFocusedControl()
{
    // Only a control inside this dialog loses focus; focus in another window is left alone.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == this)
        focused->clearFocus();
}

void TFilter5::SpeedButton2Click()
{
    leaveFocusedControl();
    // done() closes the dialog and makes result() report the chosen outcome to the caller.
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    leaveFocusedControl();
    done(QDialog::Rejected);
}

void TFilter5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once placed, later shows keep wherever the dialog was moved.
    if (!placed_) {
        placed_ = true;
        centerOnScreen(this);
    }
}

} // namespace etq::dialogs
