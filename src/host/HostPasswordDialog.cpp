/*
 * Builds a small form that asks for the password of a fixed user on a named database. The caller
 * runs it with exec() and, once it is accepted, reads the typed text through password().
 */
#include "host/HostPasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace etq::host {

HostPasswordDialog::HostPasswordDialog(const QString& user, const QString& database, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HostPasswordDialog"));
    setWindowTitle(QStringLiteral("etiquetas-host"));
    auto* form = new QFormLayout(this);
    auto* intro = new QLabel(QStringLiteral("Entrar no banco de dados %1").arg(database), this);
    intro->setWordWrap(true);
    form->addRow(intro);
    // The user is shown upper-cased and read-only, so the password is the only field the dialog
    // lets the operator change.
    auto* userBox = new QLineEdit(user.toUpper(), this);
    userBox->setObjectName(QStringLiteral("user"));
    userBox->setReadOnly(true);
    form->addRow(QStringLiteral("Usuário"), userBox);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Senha"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Entrar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Ok and Cancel map to accept and reject, which decide the result exec() hands back to the
    // caller.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Focus starts in the password box so the operator can type at once.
    password_->setFocus();
}

// Reads the box's text as it is now; runHost calls it only after exec() returned Accepted.
QString HostPasswordDialog::password() const { return password_->text(); }

} // namespace etq::host
