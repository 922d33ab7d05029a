/*
 * Builds and shows the station's standard acknowledgement box: a sunken panel with a centred,
 * word-wrapped label above three buttons that close the dialog with 1, 6 or 7.
 * MostraMensagemPadrao creates a form, sets its font, text and sound flag, leaves only "Ok"
 * visible and runs it modally. showEvent centres the window and plays the error sound when
 * DisparaSomErro is set.
 */
#include "dialogs/TF_MensagemPadrao.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/FormPlacement.h"
#include "dialogs/SoundService.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace etq::dialogs {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // No system buttons: the operator answers with the buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setMinimumWidth(480);

    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(Panel1);
    lblMsg = new QLabel(Panel1);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumHeight(90);
    panelLayout->addWidget(lblMsg);
    layout->addWidget(Panel1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    B_Ok = new QPushButton(QStringLiteral("Ok"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->setDefault(true);
    B_Sim = new QPushButton(QStringLiteral("&Sim"), this);
    B_Sim->setObjectName(QStringLiteral("B_Sim"));
    B_Nao = new QPushButton(QStringLiteral("&Não"), this);
    B_Nao->setObjectName(QStringLiteral("B_Nao"));
    for (QPushButton* b : {B_Ok, B_Sim, B_Nao}) {
        b->setMinimumSize(90, 32);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    // Each button ends the modal loop through done(), so whoever runs the dialog gets ResultOk,
    // ResultYes or ResultNo as its result code.
    connect(B_Ok, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(B_Sim, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(B_Nao, &QPushButton::clicked, this, [this] { done(ResultNo); });
}

void TF_MensagemPadrao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so a reused form is centred again and beeps again each time.
    centerOnScreen(this);
    if (DisparaSomErro)
        playErrorSound();
}

void MostraMensagemPadrao(const QString& text, int fontSize, bool errorSound)
{
    // Owned here and released on every path, also when showing it fails.
    auto form = std::make_unique<TF_MensagemPadrao>();
    QFont font = form->lblMsg->font();
    // A size of 0 or less keeps the label's default font size.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    form->lblMsg->setFont(font);
    form->lblMsg->setText(text.trimmed());
    form->DisparaSomErro = errorSound;
    form->B_Sim->hide();
    form->B_Nao->hide();
    form->B_Ok->show();
    // Resizes after Sim and Não are hidden, so the window fits the text and the lone Ok button.
    form->adjustSize();
    runModal(*form);
}

} // namespace etq::dialogs
