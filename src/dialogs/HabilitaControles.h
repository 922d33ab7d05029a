#pragma once
// Switches a whole area of a form between editable and locked. Plain edit boxes become
// read-only rather than disabled, so their text can still be selected and copied; the
// other controls are enabled or disabled; labels, panels and pictures stay as they are.
class QWidget;

namespace etq::dialogs {

void HabilitaControles(QWidget* container, bool enable);

} // namespace etq::dialogs
