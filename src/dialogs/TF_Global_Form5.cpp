/*
 * Sets up the common dialog frame, a tool bar strip above a client widget. On the first show it
 * freezes the size unless the form is resizable, and centres the form.
 */
#include "dialogs/TF_Global_Form5.h"

#include "dialogs/FormPlacement.h"
#include "dialogs/ToolBarStrip.h"

#include <QVBoxLayout>

namespace etq::dialogs {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Added before the client area so the strip sits at the top.
    const ToolBarStrip strip = addToolBarStrip(this, layout);
    Panel_ToolBar = strip.panel;
    ToolBar1 = strip.toolBar;
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(client_);
    layout->addWidget(client_, 1);
}

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Acts only on the first show; later shows leave size and position alone.
    if (!placed_) {
        placed_ = true;
        // The size is taken here because the layout has settled by the first show.
        if (!resizable_)
            setFixedSize(size());
        centerOnScreen(this);
    }
}

} // namespace etq::dialogs
