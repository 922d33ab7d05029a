#pragma once
// The base of the module's small modal dialogs: "&OK" and "&Cancela" on the white tool
// bar, and Enter that moves on while some control has the focus.
#include <QDialog>

class QFrame;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace etq::dialogs {

class EnterKeyNavigator;

class TFilter5 : public QDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;   // "&OK"
    QToolButton* SpeedButton1 = nullptr;   // "&Cancela"

    QWidget* clientArea() const { return client_; }
    QVBoxLayout* clientLayout() const { return clientLayout_; }

public slots:
    void SpeedButton2Click();   // OK
    void SpeedButton1Click();   // Cancela

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The focused control loses the focus first, so that its own leaving checks run.
    void leaveFocusedControl();

    QWidget* client_ = nullptr;
    QVBoxLayout* clientLayout_ = nullptr;
    EnterKeyNavigator* enter_ = nullptr;
    bool placed_ = false;
};

} // namespace etq::dialogs
