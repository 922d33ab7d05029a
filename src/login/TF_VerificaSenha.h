#pragma once
// "Login": asks a user name and password before an operation that needs somebody's
// rights (second copy, last label). The caller reads Conectou and the user in Usuario,
// then checks that user's rights.
#include "db/Query.h"
#include "dialogs/TFilter5.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace etq::db {
class Database;
}

namespace etq::dialogs {
class TeclasFormulario;
}

namespace etq::login {

using dialogs::TeclasFormulario;

class TF_VerificaSenha : public dialogs::TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);
    ~TF_VerificaSenha() override;

    QLabel* Label1 = nullptr;     // "Digite o nome do usuário e a senha"
    QLabel* Label2 = nullptr;     // "Usuário"
    QLabel* Label3 = nullptr;     // "Senha"
    QLineEdit* Usuario = nullptr; // upper case
    QLineEdit* Senha = nullptr;   // shown as "*", lower case
    std::unique_ptr<db::Database> Database_Login;   // "Database_Senha"
    db::Query Query1;

    bool Conectou = false;        // the password was right
    bool encerra_item = false;

    void FormCreate();
    void FormShow();
    // "&OK": verifies; closes the dialog only when the password was right.
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void verifica();

    TeclasFormulario* teclas_ = nullptr;
};

// The password dialog while it is open (module variable F_VerificaSenha).
extern TF_VerificaSenha* F_VerificaSenha;

} // namespace etq::login
