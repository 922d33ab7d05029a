/*
 * Stands in for the operator in tests. The constructor makes sure a QApplication exists, then puts
 * itself in place of the current dialog runner and, when answerMessages is set, the current
 * operator channel; the destructor puts the saved ones back, so nested instances must end in
 * reverse order. show() answers messages from the front of the answer queue. run() takes the front
 * step for each dialog and runs it from a zero-delay timer inside the dialog's own event loop. One
 * mutex guards the queues, the records and the counters.
 */
#include "support/ScriptedOperator.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace etq::test {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of this call.
    static int argc = 1;
    static char name[] = "etq-test";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: destroying it after main() would outlive its plugins.
    new QApplication(argc, argv);
}

QString saveScreen(QWidget& widget, const QString& name)
{
    // Screens go under ETQ_BUILD_DIR when it is set, else under the working directory; a failed
    // mkpath gives an empty name.
    QString base = qEnvironmentVariable("ETQ_BUILD_DIR");
    if (base.isEmpty())
        base = QDir::currentPath();
    QDir dir(base);
    if (!dir.mkpath(QStringLiteral("screens")))
        return {};
    const QString file = dir.filePath(QStringLiteral("screens/") + name + QStringLiteral(".png"));
    // A widget that was never shown has not been sized by its layout yet; adjustSize resizes it to
    // its size hint so the grab is not drawn at a default geometry.
    if (!widget.isVisible())
        widget.adjustSize();
    return widget.grab().save(file) ? file : QString();
}

// ensureApplication comes first: the runner and channel installed next will create widgets.
ScriptedOperator::ScriptedOperator(bool answerMessages) : answerMessages_(answerMessages)
{
    ensureApplication();
    previousRunner_ = dialogs::dialogRunner();
    dialogs::setDialogRunner(this);
    if (answerMessages_) {
        previousChannel_ = session::operatorChannel();
        session::setOperatorChannel(this);
    }
}

ScriptedOperator::~ScriptedOperator()
{
    dialogs::setDialogRunner(previousRunner_);
    if (answerMessages_)
        session::setOperatorChannel(previousChannel_);
}

void ScriptedOperator::answer(session::Answer answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void ScriptedOperator::onDialog(Step step)
{
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
}

// Every message is recorded, answered or not; with no queued answer it counts as unanswered and
// gets message.defaultButton.
session::Answer ScriptedOperator::show(const session::Message& message)
{
    std::lock_guard lock(mutex_);
    messages_.append(message);
    if (answers_.empty()) {
        ++unanswered_;
        return message.defaultButton;
    }
    const session::Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

int ScriptedOperator::run(QDialog& dialog)
{
    struct Run {
        Step step;
        bool finished = false;
        bool returned = false;
        QEventLoop loop;
    };
    // The state is shared with the two lambdas because the timer can still fire after run()
    // returns; returned then tells it to do nothing.
    auto state = std::make_shared<Run>();
    {
        std::lock_guard lock(mutex_);
        dialogs_.append(dialog.objectName());
        if (steps_.empty()) {
            ++unscripted_;
        } else {
            state->step = std::move(steps_.front());
            steps_.pop_front();
        }
    }
    const auto connection = QObject::connect(&dialog, &QDialog::finished, &state->loop, [state] {
        state->finished = true;
        state->loop.quit();
    });
    // Clears a result the dialog may keep from an earlier run, so a step that closes it another
    // way is not read as accepted.
    dialog.setResult(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The step may delete the dialog; guard becomes null then and the code stops touching it.
    QPointer<QDialog> guard(&dialog);
    // The step runs once the dialog is up and its loop runs, as a person's input would.
    QTimer::singleShot(0, &dialog, [this, state, guard] {
        if (state->returned || !guard)
            return;
        if (state->step)
            state->step(*guard);
        // A dialog still open after its step is rejected; leftOpen_ counts only scripted dialogs,
        // since unscripted ones were already counted in unscripted_.
        if (guard && !state->finished) {
            if (state->step) {
                std::lock_guard lock(mutex_);
                ++leftOpen_;
            }
            guard->done(QDialog::Rejected);
        }
    });
    dialog.show();
    // The dialog can already have finished during show(), and entering the loop then would wait
    // forever.
    if (!state->finished)
        state->loop.exec(QEventLoop::DialogExec);
    state->returned = true;
    QObject::disconnect(connection);
    // A deleted dialog reads as Rejected.
    return guard ? dialog.result() : int(QDialog::Rejected);
}

QList<session::Message> ScriptedOperator::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

QStringList ScriptedOperator::messageTexts() const
{
    std::lock_guard lock(mutex_);
    QStringList texts;
    for (const auto& m : messages_)
        texts << m.text;
    return texts;
}

QStringList ScriptedOperator::dialogs() const
{
    std::lock_guard lock(mutex_);
    return dialogs_;
}

int ScriptedOperator::unansweredMessages() const
{
    std::lock_guard lock(mutex_);
    return unanswered_;
}

int ScriptedOperator::unscriptedDialogs() const
{
    std::lock_guard lock(mutex_);
    return unscripted_;
}

int ScriptedOperator::dialogsLeftOpen() const
{
    std::lock_guard lock(mutex_);
    return leftOpen_;
}

int ScriptedOperator::pendingAnswers() const
{
    std::lock_guard lock(mutex_);
    return int(answers_.size());
}

int ScriptedOperator::pendingSteps() const
{
    std::lock_guard lock(mutex_);
    return int(steps_.size());
}

} // namespace etq::test
