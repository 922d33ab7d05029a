#pragma once
// Forms of the module open in the middle of the screen the operator looks at.
class QWidget;

namespace etq::dialogs {

void centerOnScreen(QWidget* form);

} // namespace etq::dialogs
