#pragma once
// The standard shop-floor message: large, centred, word-wrapped text the operator must
// acknowledge, with the error sound for errors.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace etq::dialogs {

class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    // Results of the buttons, as message boxes number them.
    enum Result { ResultOk = 1, ResultYes = 6, ResultNo = 7 };

    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* B_Ok = nullptr;    // "Ok", default
    QPushButton* B_Sim = nullptr;   // "&Sim"
    QPushButton* B_Nao = nullptr;   // "&Não"

    bool DisparaSomErro = false;    // play the error sound when shown

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows text (trimmed) in the standard message with the given font size; OK only.
void MostraMensagemPadrao(const QString& text, int fontSize, bool errorSound);

} // namespace etq::dialogs
