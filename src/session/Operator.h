#pragma once
// How code below the screens asks the operator something: a message that must be
// closed, a question with buttons. The screen layer installs the channel that shows
// real dialogs; tests install one that answers from a script.
#include <QList>
#include <QString>

namespace etq::session {

// Button results use the values the operator's answers have always had:
// 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
enum Answer { AnswerNone = 0, AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4,
              AnswerIgnore = 5, AnswerYes = 6, AnswerNo = 7 };

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageStyle {
    SystemBox,       // a plain message box with caption, icon and buttons
    Standard,        // the standard message: text, font size, error sound, OK only
    StationDialog    // the station message dialog: Yes/No or OK, Esc answers No
};

struct Message {
    MessageStyle style = MessageStyle::SystemBox;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QList<Answer> buttons{AnswerOk};
    Answer defaultButton = AnswerOk;
    int fontSize = 0;        // 0: the dialog's own size
    bool errorSound = false;
};

class OperatorChannel {
public:
    virtual ~OperatorChannel() = default;
    // Shows the message and waits for the operator; returns the answer.
    virtual Answer show(const Message& message) = 0;
};

// The installed channel; nullptr until the screen layer (or a test) installs one.
// Without a channel, show() logs the text and answers the default button.
void setOperatorChannel(OperatorChannel* channel);
OperatorChannel* operatorChannel();
Answer askOperator(const Message& message);

// Shorthands for the common boxes.
void tellOperator(const QString& text, const QString& caption = {},
                  MessageIcon icon = MessageIcon::Information);
void warnOperator(const QString& text, const QString& caption = {});

} // namespace etq::session
