/*
 * Turns session messages into dialogs. show moves the call onto the user-interface thread when
 * needed, and showHere picks the dialog by the message's style. The two free functions build the
 * system message box or the station message form and map the button pressed back to an Answer. The
 * message box keeps a table from each button it added to that button's answer, so both the Esc
 * choice and the clicked button come back as answers. When nothing maps, a fallback answer is
 * returned.
 */
#include "dialogs/WidgetOperator.h"

#include "dialogs/DialogRunner.h"
#include "dialogs/SoundService.h"
#include "dialogs/TF_ImpressaoEtiquetasMensagem.h"
#include "dialogs/TF_MensagemPadrao.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace etq::dialogs {

using session::Answer;
using session::Message;
using session::MessageIcon;

namespace {

// Ties an answer to the Qt standard button that carries it and to the caption shown on it; the &
// marks the shortcut letter.
struct ButtonText {
    Answer answer;
    QMessageBox::StandardButton button;
    const char* text;
};

// The Portuguese captions the operators know from the system's message boxes.
constexpr ButtonText kButtons[] = {
    {session::AnswerOk, QMessageBox::Ok, "OK"},
    {session::AnswerCancel, QMessageBox::Cancel, "Cancelar"},
    {session::AnswerAbort, QMessageBox::Abort, "&Anular"},
    {session::AnswerRetry, QMessageBox::Retry, "&Repetir"},
    {session::AnswerIgnore, QMessageBox::Ignore, "&Ignorar"},
    {session::AnswerYes, QMessageBox::Yes, "&Sim"},
    {session::AnswerNo, QMessageBox::No, "&Não"},
};

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer showMessageBox(const Message& message)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(message.caption.isEmpty() ? QGuiApplication::applicationDisplayName()
                                                 : message.caption);
    box.setText(message.text);
    box.setIcon(boxIcon(message.icon));
    // A message with no buttons gets a single OK button.
    const QList<Answer> answers = message.buttons.isEmpty() ? QList<Answer>{session::AnswerOk}
                                                            : message.buttons;
    QHash<QAbstractButton*, Answer> answerOf;
    // Buttons are added in the message's order. An answer not in kButtons adds no button, and an
    // answer listed twice adds two buttons.
    for (Answer a : answers) {
        for (const ButtonText& b : kButtons) {
            if (b.answer != a)
                continue;
            QPushButton* button = box.addButton(b.button);
            button->setText(QString::fromUtf8(b.text));
            button->setObjectName(QStringLiteral("Button%1").arg(int(a)));
            answerOf.insert(button, a);
            if (a == message.defaultButton)
                box.setDefaultButton(button);
        }
    }
    // Esc answers Cancel, else No, else the only button there is.
    Answer escapeAnswer = session::AnswerNone;
    if (answers.contains(session::AnswerCancel))
        escapeAnswer = session::AnswerCancel;
    else if (answers.contains(session::AnswerNo))
        escapeAnswer = session::AnswerNo;
    else if (answers.size() == 1)
        escapeAnswer = answers.first();
    // An escapeAnswer of AnswerNone matches no button, so the box then has no Esc button.
    for (auto it = answerOf.cbegin(); it != answerOf.cend(); ++it)
        if (it.value() == escapeAnswer)
            box.setEscapeButton(it.key());
    runModal(box);
    // clickedButton is null when the box closed without a button press. With buttons Yes and Retry
    // there is no Cancel or No and more than one button, so the Esc answer stays None and closing
    // returns Cancel.
    if (QAbstractButton* clicked = box.clickedButton(); clicked && answerOf.contains(clicked))
        return answerOf.value(clicked);
    return escapeAnswer != session::AnswerNone ? escapeAnswer : session::AnswerCancel;
}

Answer showStationMessage(const Message& message)
{
    TF_ImpressaoEtiquetasMensagem form;
    form.Label1->setText(message.text);
    form.setMessageFont(message.fontSize);
    // A message offering Yes or No shows SpeedButton2 and SpeedButton3; any other message shows
    // only SpeedButton1.
    const bool yesNo = message.buttons.contains(session::AnswerYes)
        || message.buttons.contains(session::AnswerNo);
    form.SpeedButton2->setVisible(yesNo);
    form.SpeedButton3->setVisible(yesNo);
    form.SpeedButton1->setVisible(!yesNo);
    // resultado is reset so that a form closed without a button falls to the default branch: No
    // for a yes/no message, OK otherwise.
    form.resultado = 0;
    runModal(form);
    switch (form.resultado) {
    case 6: return session::AnswerYes;
    case 7: return session::AnswerNo;
    case 1: return session::AnswerOk;
    default: return yesNo ? session::AnswerNo : session::AnswerOk;
    }
}

Answer WidgetOperator::showHere(const Message& message)
{
    switch (message.style) {
    case session::MessageStyle::Standard:
        MostraMensagemPadrao(message.text, message.fontSize, message.errorSound);
        return session::AnswerOk;
    case session::MessageStyle::StationDialog:
        return showStationMessage(message);
    case session::MessageStyle::SystemBox:
        if (message.errorSound)
            playErrorSound();
        return showMessageBox(message);
    }
    // Reached only for a style value outside the three cases above.
    return message.defaultButton;
}

Answer WidgetOperator::show(const Message& message)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return showHere(message);
    // Widgets live on the user-interface thread; the asking thread waits there.
    Answer answer = message.defaultButton;
    // BlockingQueuedConnection runs the lambda on the application's thread and blocks this thread
    // until it returns, so the captured references to answer and message stay valid for the whole
    // call.
    QMetaObject::invokeMethod(
        app, [&] { answer = showHere(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

void WidgetOperator::install()
{
    // A function-local static: repeated install calls register the same instance, which lives
    // until the process ends.
    static WidgetOperator instance;
    session::setOperatorChannel(&instance);
}

} // namespace etq::dialogs
