/*
 * Builds the tare entry on the TFilter5 frame: a "Tara" label paired with a three-decimal number
 * box, and Ok and Cancel actions whose Enter and Esc shortcuts click the frame's own "&OK" and
 * "&Cancela" buttons, so keys and mouse go through the same path.
 */
#include "login/TF_ImpressaoEtiquetasTara.h"

#include "dialogs/TNumEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace etq::login {

TF_ImpressaoEtiquetasTara::TF_ImpressaoEtiquetasTara(QWidget* parent) : dialogs::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasTara"));
    setWindowTitle(QStringLiteral("Informe a Tara..."));

    auto* linha = new QHBoxLayout;
    clientLayout()->addLayout(linha);
    Label1 = new QLabel(QStringLiteral("Tara"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    NumEdit2 = new dialogs::TNumEdit(clientArea());
    NumEdit2->setObjectName(QStringLiteral("NumEdit2"));
    NumEdit2->setAlignment(Qt::AlignRight);
    NumEdit2->setDecimals(3);
    NumEdit2->setShowSeparator(true);
    Label1->setBuddy(NumEdit2);
    linha->addWidget(Label1);
    linha->addWidget(NumEdit2, 1);

    Ok1 = new QAction(QStringLiteral("&Ok"), this);
    Ok1->setObjectName(QStringLiteral("Ok1"));
    // Return and keypad Enter are both bound, so either key confirms.
    Ok1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancel1 = new QAction(QStringLiteral("&Cancel"), this);
    Cancel1->setObjectName(QStringLiteral("Cancel1"));
    Cancel1->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {Ok1, Cancel1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // The two actions also appear in the dialog's right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(Ok1, &QAction::triggered, SpeedButton2, &QToolButton::click);
    connect(Cancel1, &QAction::triggered, SpeedButton1, &QToolButton::click);
}

} // namespace etq::login
