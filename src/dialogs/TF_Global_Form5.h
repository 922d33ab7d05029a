#pragma once
// The plain base of the module's forms: fixed border, centred, and the white tool bar
// strip at the top. Descendants put their controls into clientLayout().
#include <QDialog>

class QFrame;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace etq::dialogs {

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;

    QWidget* clientArea() const { return client_; }
    QVBoxLayout* clientLayout() const { return clientLayout_; }

protected:
    void showEvent(QShowEvent* event) override;
    // A fixed border keeps the size the form had when it was first shown.
    void setResizable(bool resizable) { resizable_ = resizable; }

private:
    QWidget* client_ = nullptr;
    QVBoxLayout* clientLayout_ = nullptr;
    bool resizable_ = false;
    bool placed_ = false;
};

} // namespace etq::dialogs
