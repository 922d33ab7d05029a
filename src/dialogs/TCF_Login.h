#pragma once
// The base of the dialogs that ask a user name and password. The password is checked by
// opening a connection of its own (Database_Login) to the same database as "Data_Base":
// the connection opens exactly when the password is right, and the password is kept
// nowhere afterwards.
#include "dialogs/TFilter5.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace etq::db {
class Database;
}

namespace etq::dialogs {

class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr);
    ~TCF_Login() override;

    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr;   // "Digite o nome e a Senha do Usuário"
    QLabel* Label1 = nullptr;   // "Usuário"
    QLabel* Label2 = nullptr;   // "Senha"
    QLineEdit* Edit1 = nullptr; // user
    QLineEdit* Edit2 = nullptr; // password, shown as "*", typed in lower case
    std::unique_ptr<db::Database> Database_Login;

    // Opens and closes Database_Login as this user: throws etq::db::DbError when the
    // database refuses the user or the password. The password is not kept.
    void checkPassword(const QString& user, const QString& password);
};

} // namespace etq::dialogs
