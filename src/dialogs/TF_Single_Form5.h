#pragma once
// The single-window base of the station's screens: resizable, a "&Sair" tool button and
// Esc that close it, and Enter that moves on to the next control or grid column.
#include "dialogs/TF_Global_Form5.h"

class QAction;
class QToolButton;

namespace etq::dialogs {

class EnterKeyNavigator;

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair = nullptr;   // "&Sair", closes the form
    QAction* MI_Sair = nullptr;      // pop-up menu item "&Sair", Esc

private:
    EnterKeyNavigator* enter_ = nullptr;
};

} // namespace etq::dialogs
