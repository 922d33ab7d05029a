#pragma once
// The operator in tests. Messages get the answers queued with answer(); modal dialogs run
// the steps queued with onDialog(), in the order they appear: a step fills the dialog's
// widgets and presses its buttons with QTest, as a person would. A message without an
// answer gets its default button and a dialog without a step is cancelled; both are
// counted so a test can tell that the code asked more than the script expected.
#include "dialogs/DialogRunner.h"
#include "session/Operator.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>

class QWidget;

namespace etq::test {

// The QApplication of a test program (created once, on first use).
void ensureApplication();

// Renders a widget to $ETQ_BUILD_DIR/screens/<name>.png for people to look at; returns
// the file name ("" when it could not be written).
QString saveScreen(QWidget& widget, const QString& name);

class ScriptedOperator : public session::OperatorChannel, public dialogs::DialogRunner {
public:
    using Step = std::function<void(QDialog&)>;

    // answerMessages false: only dialogs are scripted, and messages reach whatever channel
    // is installed (the real one, whose dialogs then come to the steps here).
    explicit ScriptedOperator(bool answerMessages = true);
    ~ScriptedOperator() override;
    ScriptedOperator(const ScriptedOperator&) = delete;
    ScriptedOperator& operator=(const ScriptedOperator&) = delete;

    void answer(session::Answer answer);
    void onDialog(Step step);

    session::Answer show(const session::Message& message) override;
    int run(QDialog& dialog) override;

    QList<session::Message> messages() const;
    QStringList messageTexts() const;
    QStringList dialogs() const;          // objectNames, in the order they were run
    int unansweredMessages() const;
    int unscriptedDialogs() const;
    int dialogsLeftOpen() const;          // steps that did not close their dialog
    int pendingAnswers() const;
    int pendingSteps() const;

private:
    mutable std::mutex mutex_;
    std::deque<session::Answer> answers_;
    std::deque<Step> steps_;
    QList<session::Message> messages_;
    QStringList dialogs_;
    int unanswered_ = 0;
    int unscripted_ = 0;
    int leftOpen_ = 0;
    bool answerMessages_;
    session::OperatorChannel* previousChannel_ = nullptr;
    dialogs::DialogRunner* previousRunner_ = nullptr;
};

} // namespace etq::test
