/*
 * Password check dialog: a grid with user and password boxes whose case is forced while typing,
 * and the frame's "&OK" rewired to verify instead of closing. Each programmatic show clears
 * Conectou and prefills the user with the database user. Verification upper-cases the name, opens
 * Query1 so the module connection exists, and tries ConectaComo on the private "Database_Senha"
 * connection; success closes through the frame's OK, failure shows an error and keeps the dialog
 * open. Enter in the user box moves to the password; Enter or Esc in either box verifies.
 */
#include "login/TF_VerificaSenha.h"

#include "db/Database.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/TeclasFormulario.h"
#include "login/VerificacaoSenha.h"
#include "session/Lookups.h"
#include "session/Operator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace etq::login {

TF_VerificaSenha* F_VerificaSenha = nullptr;

namespace {

// Keeps the text as typed, with the caret where it was, in the given case.
void mantemCaixa(QLineEdit* edit, bool maiusculas)
{
    // Only textEdited triggers the rewrite; setText does not emit it, so the conversion cannot
    // call itself again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maiusculas](const QString& texto) {
        const QString convertido = maiusculas ? texto.toUpper() : texto.toLower();
        if (convertido != texto) {
            // setText puts the caret at the end, so it is saved and restored: typing "b" at
            // position 1 of "AC" gives "AbC", set as "ABC" with the caret back at 2.
            const int caret = edit->cursorPosition();
            edit->setText(convertido);
            edit->setCursorPosition(caret);
        }
    });
}

} // namespace

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent) : dialogs::TFilter5(parent), Query1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowTitle(QStringLiteral("Login"));

    auto* grade = new QGridLayout;
    clientLayout()->addLayout(grade);
    Label1 = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    grade->addWidget(Label1, 0, 0, 1, 2);
    Label2 = new QLabel(QStringLiteral("Usuário"), clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    Usuario = new QLineEdit(clientArea());
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Label2->setBuddy(Usuario);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Usuario, 1, 1);
    Label3 = new QLabel(QStringLiteral("Senha"), clientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    Senha = new QLineEdit(clientArea());
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    Label3->setBuddy(Senha);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(Senha, 2, 1);
    setTabOrder(Usuario, Senha);

    // Database user names are upper case and the host's passwords lower case.
    mantemCaixa(Usuario, true);
    mantemCaixa(Senha, false);
    // Also upper-cases a name that reached the box without typing once the box is left.
    connect(Usuario, &QLineEdit::editingFinished, this, [this] { Usuario->setText(Usuario->text().toUpper()); });

    Database_Login = std::make_unique<db::Database>(QStringLiteral("Database_Senha"));
    Query1.setSql(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));

    // "&OK" verifies instead of closing at once.
    disconnect(SpeedButton2, &QToolButton::clicked, this, &dialogs::TFilter5::SpeedButton2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_VerificaSenha::SpeedButton2Click);

    teclas_ = new TeclasFormulario(this, [this](QWidget* foco, QKeyEvent* tecla) {
        const bool enter = dialogs::teclaEnter(tecla);
        const bool esc = dialogs::teclaEsc(tecla);
        if (!enter && !esc)
            return false;
        if (foco == Usuario && enter) {
            Senha->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (foco == Usuario || foco == Senha) {
            SpeedButton2Click();
            return true;
        }
        return false;
    });

    FormCreate();
}

TF_VerificaSenha::~TF_VerificaSenha()
{
    // Cleared only when the module variable still points at this dialog, so a newer instance stays
    // registered.
    if (F_VerificaSenha == this)
        F_VerificaSenha = nullptr;
}

void TF_VerificaSenha::FormCreate() { encerra_item = false; }

void TF_VerificaSenha::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // Shows coming from the window system, such as restoring a minimized window, skip FormShow so
    // typed values and Conectou survive.
    if (!event->spontaneous())
        dialogs::guarded([this] { FormShow(); });
}

void TF_VerificaSenha::FormShow()
{
    Conectou = false;
    Usuario->setText(session::UsuarioBanco());
    if (Senha->isEnabled())
        Senha->setFocus(Qt::OtherFocusReason);
}

void TF_VerificaSenha::SpeedButton2Click()
{
    dialogs::guarded([this] { verifica(); });
}

void TF_VerificaSenha::verifica()
{
    // The user name as the database knows it, also when the box was not left.
    Usuario->setText(Usuario->text().toUpper());
    bool conectou = false;
    try {
        // Makes sure the module's connection is open, so that its settings can be copied.
        Query1.close();
        Query1.open();
        Query1.close();
        // An exception anywhere in the check leaves conectou false, so it is reported as a
        // mismatch.
        conectou = ConectaComo(*Database_Login, Usuario->text(), Senha->text());
    } catch (...) {
    }
    Conectou = conectou;
    if (conectou) {
        TFilter5::SpeedButton2Click();
        return;
    }
    session::Message m;
    m.text = QStringLiteral("Senha e usuário não combinam !");
    m.caption = QStringLiteral("Erro");
    m.icon = session::MessageIcon::Error;
    session::askOperator(m);
    // The dialog stays open with focus on the password for another try; Conectou is already false.
    Senha->setFocus(Qt::OtherFocusReason);
}

} // namespace etq::login
