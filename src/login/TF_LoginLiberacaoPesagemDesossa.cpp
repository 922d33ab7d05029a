/*
 * Supervisor release login: hides the base login's buttons and adds B_Ok and B_Cancel, with Enter
 * and Esc actions routed through FormKeyDown to the same handlers. On each window activation the
 * user box is refilled with the database user and focus goes to the password. B_OkClick checks the
 * password, stores Conected and, on success, Username and the USER_ID from ALL_USERS, then closes
 * through the frame's OK whatever the outcome. B_CancelClick disconnects Database_Login and closes
 * without checking.
 */
#include "login/TF_LoginLiberacaoPesagemDesossa.h"

#include "db/Database.h"
#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ToolBarStrip.h"
#include "session/Lookups.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace etq::login {

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent) : dialogs::TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginLiberacaoPesagemDesossa"));
    setWindowTitle(QStringLiteral("Login para Liberação"));

    // The inherited frame buttons are hidden so only B_Ok and B_Cancel act on the dialog.
    dialogs::setToolButtonVisible(ToolBar1, SpeedButton2, false);
    dialogs::setToolButtonVisible(ToolBar1, SpeedButton1, false);
    B_Ok = dialogs::addToolButton(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&OK"), QString(),
                                  QStyle::SP_DialogOkButton);
    B_Cancel = dialogs::addToolButton(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancela"), QString(),
                                      QStyle::SP_DialogCancelButton);
    connect(B_Ok, &QToolButton::clicked, this, &TF_LoginLiberacaoPesagemDesossa::B_OkClick);
    connect(B_Cancel, &QToolButton::clicked, this, &TF_LoginLiberacaoPesagemDesossa::B_CancelClick);

    // The form sees Enter and Esc before its controls do.
    MI_Ok = new QAction(this);
    MI_Ok->setObjectName(QStringLiteral("MI_Ok"));
    MI_Ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    MI_Cancel = new QAction(this);
    MI_Cancel->setObjectName(QStringLiteral("MI_Cancel"));
    MI_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : {MI_Ok, MI_Cancel}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(MI_Ok, &QAction::triggered, this, [this] { FormKeyDown(Qt::Key_Return); });
    connect(MI_Cancel, &QAction::triggered, this, [this] { FormKeyDown(Qt::Key_Escape); });
}

bool TF_LoginLiberacaoPesagemDesossa::event(QEvent* e)
{
    // The base class handles the event first and its result is returned unchanged; activation only
    // adds the refill and focus.
    const bool tratado = TCF_Login::event(e);
    if (e->type() == QEvent::WindowActivate)
        dialogs::guarded([this] { FormActivate(); });
    return tratado;
}

void TF_LoginLiberacaoPesagemDesossa::FormActivate()
{
    Edit1->setText(session::UsuarioBanco());
    Edit2->setFocus(Qt::OtherFocusReason);
}

bool TF_LoginLiberacaoPesagemDesossa::FormKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        B_OkClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        B_CancelClick();
        return true;
    }
    return false;
}

void TF_LoginLiberacaoPesagemDesossa::B_OkClick()
{
    dialogs::guarded([this] { verifica(); });
}

void TF_LoginLiberacaoPesagemDesossa::verifica()
{
    bool conectou = false;
    // Any exception from checkPassword counts as a wrong password; no message is shown, the caller
    // only reads Conected.
    try {
        checkPassword(Edit1->text(), Edit2->text());
        conectou = true;
    } catch (...) {
    }
    Conected = conectou;
    if (conectou) {
        Username = Edit1->text();
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringList{QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS "),
                             QStringLiteral("  WHERE USERNAME = :USUARIO ")});
        // The database knows its users by their upper-case names, however they were typed.
        q.setText(QStringLiteral("USUARIO"), Username.trimmed().toUpper());
        q.open();
        // USER_ID is read as a float and truncated to int; when no row matches, UserCode becomes
        // 0.
        UserCode = q.isEmpty() ? 0 : int(q.field(0).asFloat());
    }
    // Reached on both outcomes, so a failed check still closes the dialog.
    TFilter5::SpeedButton2Click();
}

void TF_LoginLiberacaoPesagemDesossa::B_CancelClick()
{
    dialogs::guarded([this] {
        // The login connection is dropped before closing; Conected, Username and UserCode keep
        // whatever an earlier check left.
        Database_Login->disconnect();
        TFilter5::SpeedButton1Click();
    });
}

} // namespace etq::login
