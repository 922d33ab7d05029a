/*
 * Shows a large, frameless message with Sim, Não and OK buttons and stores the choice in
 * resultado. Each show centres the dialog and plays the error sound. The buttons never take focus:
 * they answer to clicks and to their underlined letter typed with no modifier other than Alt or
 * keypad, and Escape answers as Não.
 */
#include "dialogs/TF_ImpressaoEtiquetasMensagem.h"

#include "dialogs/CaptionPanel.h"
#include "dialogs/FormPlacement.h"
#include "dialogs/SoundService.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace etq::dialogs {

namespace {

// Returns the upper-cased letter after the first '&': "&Sim" gives 'S'. With no '&', or with one
// at the very end, it returns a null character.
QChar mnemonic(const QString& text)
{
    const int at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
}

} // namespace

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    // Frameless, so there is no title bar or close button: the buttons, their letters and Escape
    // are the ways to answer.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(640, 300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new CaptionPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette menuPalette = Panel1->palette();
    // The panel's background takes the colour that menus use.
    menuPalette.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    Panel1->setPalette(menuPalette);
    layout->addWidget(Panel1);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    panelLayout->addWidget(Label1);
    panelLayout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SpeedButton2 = new QPushButton(QStringLiteral("&Sim"), Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("&Não"), Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton1}) {
        // With no focus and no auto-default, Enter never presses a button, and typed letters reach
        // keyPressEvent rather than a focused button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(140, 48);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    panelLayout->addLayout(buttons);

    MI_Nao = new QAction(QStringLiteral("&Não"), this);
    MI_Nao->setObjectName(QStringLiteral("MI_Nao"));
    // Escape is handled by this action and answers exactly as Não does.
    MI_Nao->setShortcut(QKeySequence(Qt::Key_Escape));
    MI_Nao->setShortcutContext(Qt::WindowShortcut);
    addAction(MI_Nao);

    connect(SpeedButton2, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
    connect(MI_Nao, &QAction::triggered, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton1Click);

    setMessageFont(20);
}

void TF_ImpressaoEtiquetasMensagem::setMessageFont(int pointSize, const QColor& color)
{
    // The label and the panel both get the font. A size of zero or less keeps the current size,
    // and both are always made bold.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Panel1)}) {
        QFont f = w->font();
        if (pointSize > 0)
            f.setPointSize(pointSize);
        f.setBold(true);
        w->setFont(f);
    }
    // An invalid colour leaves the label and caption colours unchanged.
    if (color.isValid()) {
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, color);
        Label1->setPalette(p);
        Panel1->setCaptionColor(color);
    }
    // The buttons keep a readable size of their own.
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton1}) {
        // The buttons are children of Panel1 and would take its new font, so their size is set
        // back to 14 points on every call; they stay bold.
        QFont f = b->font();
        f.setPointSize(14);
        b->setFont(f);
    }
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    // Sim stores 6 and accepts; Não below stores 7 and rejects; OK stores 1 and accepts.
    resultado = 6;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    resultado = 7;
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton1Click()
{
    resultado = 1;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centerOnScreen(this);
    // Played on every show, so a reused dialog sounds each time it appears.
    playErrorSound();
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* event)
{
    // Keypad and Alt are ignored, so "s" and Alt+S both count. Shift is not ignored, so a shifted
    // letter goes to the default handling.
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier && !event->text().isEmpty()) {
        const QChar letter = event->text().at(0).toUpper();
        for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton1}) {
            // Hidden or disabled buttons are skipped, so hiding Sim and Não leaves only OK
            // answering; the first match in Sim, Não, OK order wins.
            if (b->isVisible() && b->isEnabled() && mnemonic(b->text()) == letter) {
                b->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace etq::dialogs
