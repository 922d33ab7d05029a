#pragma once
// "Login para Liberação": a supervisor (any database user whose password is right)
// releases an operation. The caller reads Conected, Username and UserCode, then checks the
// rights it needs for that user.
#include "dialogs/TCF_Login.h"

class QAction;
class QToolButton;

namespace etq::login {

class TF_LoginLiberacaoPesagemDesossa : public dialogs::TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);

    QToolButton* B_Ok = nullptr;       // "&OK"
    QToolButton* B_Cancel = nullptr;   // "&Cancela"
    QAction* MI_Ok = nullptr;          // Enter
    QAction* MI_Cancel = nullptr;      // Esc

    bool Conected = false;   // the last verification accepted the password
    QString Username;        // the user that was accepted
    int UserCode = 0;        // that user's USER_ID in ALL_USERS

    void FormActivate();
    bool FormKeyDown(int key);
    // Verifies and closes the dialog, whatever the outcome.
    void B_OkClick();
    // Closes without verifying; Conected keeps its value.
    void B_CancelClick();

protected:
    bool event(QEvent* event) override;

private:
    void verifica();
};

} // namespace etq::login
