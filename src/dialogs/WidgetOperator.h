#pragma once
// The operator channel of the screens: messages from code below the screens become real
// dialogs (a message box, the standard message or the station message dialog). Asked
// from a label job's thread, the dialog is shown on the user-interface thread and the
// job waits for the answer.
#include "session/Operator.h"

namespace etq::dialogs {

class WidgetOperator : public session::OperatorChannel {
public:
    session::Answer show(const session::Message& message) override;

    // Installs one process-wide instance as the session's operator channel.
    static void install();

private:
    session::Answer showHere(const session::Message& message);
};

session::Answer showMessageBox(const session::Message& message);
session::Answer showStationMessage(const session::Message& message);

} // namespace etq::dialogs
