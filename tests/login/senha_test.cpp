// The password dialog, the release dialog and the tare entry: a password is right exactly
// when the database accepts a connection with it, for any of its users.
#include "LoginTest.h"

#include "host/Users.h"
#include "login/TF_ImpressaoEtiquetasTara.h"
#include "login/TF_LoginLiberacaoPesagemDesossa.h"
#include "login/TF_VerificaSenha.h"
#include "dialogs/TNumEdit.h"

#include <QLineEdit>
#include <QToolButton>

using etq::login::TF_LoginLiberacaoPesagemDesossa;
using etq::login::TF_VerificaSenha;

namespace {

// The exact error text TF_VerificaSenha shows for a rejected password; the Escape test expects the
// operator's messages to be exactly this one line.
const QString kSenhaErrada = QStringLiteral("Senha e usuário não combinam !");
// The SUPERVISOR password is all lower case, so the tests can type it in upper case and check that
// the password box lowers it.
const QString kSenhaSupervisor = QStringLiteral("chefe-da-linha");

class PasswordDialogTest : public etq::test::LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // Adds a second database user beside the fixture's operator, so the tests show that any
        // user with a right password connects, not only the preset OPERADOR.
        etq::host::addUser(db().connection(), QStringLiteral("SUPERVISOR"), kSenhaSupervisor,
                           etq::host::HashCost::Minimal);
    }

    // Clears the box first, so a preset text such as OPERADOR is replaced rather than appended to.
    static void digita(QLineEdit* edit, const QString& texto)
    {
        edit->clear();
        QTest::keyClicks(edit, texto);
    }
};

TEST_F(PasswordDialogTest, VerificaSenhaAcceptsAnotherUserTypedInLowerCase)
{
    TF_VerificaSenha dialog;
    EXPECT_FALSE(dialog.encerra_item);
    ASSERT_TRUE(showActive(dialog));
    EXPECT_EQ(dialog.Usuario->text(), QStringLiteral("OPERADOR"));
    EXPECT_TRUE(dialog.Senha->hasFocus());
    EXPECT_FALSE(dialog.Conectou);

    // The user box upper-cases what is typed: "supervisor" reads back as SUPERVISOR.
    digita(dialog.Usuario, QStringLiteral("supervisor"));
    EXPECT_EQ(dialog.Usuario->text(), QStringLiteral("SUPERVISOR"));
    QTest::keyClick(dialog.Usuario, Qt::Key_Return);
    EXPECT_TRUE(dialog.Senha->hasFocus()) << "Enter in the user box moves to the password";
    // The password box does the opposite: upper-case keys come out lower case, so
    // kSenhaSupervisor.toUpper() is stored as kSenhaSupervisor.
    QTest::keyClicks(dialog.Senha, kSenhaSupervisor.toUpper());
    EXPECT_EQ(dialog.Senha->text(), kSenhaSupervisor);
    QTest::keyClick(dialog.Senha, Qt::Key_Return);

    // A right password shows no message. The dialog accepts and hides, and it keeps the user it
    // connected with.
    EXPECT_TRUE(op().messageTexts().isEmpty());
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Usuario->text(), QStringLiteral("SUPERVISOR"));
}

TEST_F(PasswordDialogTest, VerificaSenhaEscapeInEitherBoxVerifiesAndAWrongPasswordStaysOpen)
{
    // The cases are Escape in the user box, Escape in the password box, and Escape with the
    // password left empty. Each one must give the same single error.
    const struct {
        const char* caixa;
        QString senha;
    } casos[] = {{"Usuario", QStringLiteral("errada")}, {"Senha", QStringLiteral("errada")}, {"Senha", QString()}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caixa);
        // Each case has its own ScriptedOperator, so its message list holds only that case's
        // message.
        etq::test::ScriptedOperator operador;
        TF_VerificaSenha dialog;
        ASSERT_TRUE(showActive(dialog));
        digita(dialog.Senha, caso.senha);
        // Finds the box by object name, so caixa must be a child name of the dialog (Usuario or
        // Senha).
        QLineEdit* caixa = dialog.findChild<QLineEdit*>(QString::fromLatin1(caso.caixa));
        caixa->setFocus();
        // Escape here verifies like Enter does. On a wrong or empty password the dialog shows the
        // error, stays open and puts focus back on the password box.
        QTest::keyClick(caixa, Qt::Key_Escape);

        EXPECT_EQ(operador.messageTexts(), QStringList{kSenhaErrada});
        EXPECT_EQ(operador.messages().value(0).icon, etq::session::MessageIcon::Error);
        EXPECT_FALSE(dialog.Conectou);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.Senha->hasFocus());
    }
}

TEST_F(PasswordDialogTest, VerificaSenhaCancelDoesNotVerify)
{
    TF_VerificaSenha dialog;
    ASSERT_TRUE(showActive(dialog));
    digita(dialog.Senha, db().password());
    // SpeedButton1 rejects the dialog without a verification. Even with the right password typed,
    // Conectou stays false and no message appears.
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(dialog.Conectou);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(op().messageTexts().isEmpty());
}

TEST_F(PasswordDialogTest, ReleaseLoginAcceptsAnyUserWithTheRightPassword)
{
    TF_LoginLiberacaoPesagemDesossa dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Login para Liberação"));
    ASSERT_TRUE(showActive(dialog));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("OPERADOR"));
    EXPECT_TRUE(dialog.Edit2->hasFocus());

    // The release dialog keeps the user as typed: Username ends as "supervisor", while UserCode is
    // the id the database holds under SUPERVISOR.
    digita(dialog.Edit1, QStringLiteral("supervisor"));
    digita(dialog.Edit2, kSenhaSupervisor);
    QTest::keyClick(dialog.Edit2, Qt::Key_Return);

    EXPECT_TRUE(dialog.Conected);
    EXPECT_EQ(dialog.Username, QStringLiteral("supervisor"));
    const qint64 id = db().scalar(QStringLiteral("SELECT USER_ID FROM ALL_USERS WHERE USERNAME = 'SUPERVISOR'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(dialog.UserCode, id);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(op().messageTexts().isEmpty());

    // Cancelling a later attempt keeps what the last verification found.
    ASSERT_TRUE(showActive(dialog));
    // Unlike TF_VerificaSenha, Escape closes this dialog as Rejected. It leaves Conected true from
    // the earlier accepted attempt.
    QTest::keyClick(dialog.Edit2, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Conected);
}

TEST_F(PasswordDialogTest, ReleaseLoginWithAWrongPasswordClosesSilently)
{
    // The cases are a wrong password, a password the case name gives as another user's, and an
    // unknown user with a valid password. None of them may connect.
    const struct {
        const char* caso;
        QString usuario;
        QString senha;
    } casos[] = {
        {"wrong password", QStringLiteral("SUPERVISOR"), QStringLiteral("nao-e-esta")},
        {"password of another user", QStringLiteral("SUPERVISOR"), QStringLiteral("senha-de-teste")},
        {"unknown user", QStringLiteral("NINGUEM"), kSenhaSupervisor},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new dialog for each case, so Conected and Username start cleared.
        TF_LoginLiberacaoPesagemDesossa dialog;
        ASSERT_TRUE(showActive(dialog));
        digita(dialog.Edit1, caso.usuario);
        digita(dialog.Edit2, caso.senha);
        QTest::mouseClick(dialog.B_Ok, Qt::LeftButton);
        EXPECT_FALSE(dialog.Conected);
        EXPECT_TRUE(dialog.Username.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
    // A failed release login hides the dialog without any message; this check covers all three
    // cases at once.
    EXPECT_TRUE(op().messageTexts().isEmpty());
}

TEST_F(PasswordDialogTest, TareEntryEndsWithOkOnEnterAndCancelOnEscape)
{
    // Enter must end the tare entry as Accepted and Escape as Rejected; both close the dialog.
    const struct {
        Qt::Key tecla;
        int resultado;
    } casos[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& caso : casos) {
        etq::login::TF_ImpressaoEtiquetasTara dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informe a Tara..."));
        EXPECT_EQ(dialog.NumEdit2->decimals(), 3);
        EXPECT_TRUE(dialog.NumEdit2->showSeparator());
        ASSERT_TRUE(showActive(dialog));
        dialog.NumEdit2->setFocus();
        // The value is set directly before the key. The check below shows that neither outcome
        // resets the tare.
        dialog.NumEdit2->setValue(1.25);
        QTest::keyClick(dialog.NumEdit2, caso.tecla);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), caso.resultado);
        EXPECT_DOUBLE_EQ(dialog.NumEdit2->value(), 1.25);
    }
}

} // namespace
