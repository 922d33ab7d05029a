// Failures that end up with the error handler; silent aborts that never do.
#include "DialogTest.h"

#include "db/DbError.h"
#include "dialogs/ErrorReporting.h"
#include "session/Abort.h"

#include <stdexcept>

using namespace etq::dialogs;

namespace {

// Clears the handler after each test, so the next test starts with none installed.
class DialogsErrorReporting : public etq::test::DialogTest {
protected:
    void TearDown() override
    {
        setErrorHandler({});
        DialogTest::TearDown();
    }
};

TEST_F(DialogsErrorReporting, SilentAbortsNeverReachTheHandler)
{
    etq::test::ScriptedOperator op;
    QStringList handled;
    // The handler only collects the texts it receives, so the test can compare them in order.
    setErrorHandler([&](const QString& m) { handled << m; });
    guarded([] { etq::session::abortSilently(); });
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_TRUE(op.messages().isEmpty());
}

TEST_F(DialogsErrorReporting, TheDatabaseTextAndOtherTextsReachTheHandler)
{
    etq::test::ScriptedOperator op;
    QStringList handled;
    setErrorHandler([&](const QString& m) { handled << m; });
    guarded([] { throw etq::db::DbError("ORA-00942: tabela ou visão não existe"); });
    guarded([] { throw std::runtime_error("falha inesperada"); });
    // A thrown value that is not a standard exception reaches the handler as "Erro desconhecido".
    guarded([] { throw 42; });
    EXPECT_EQ(handled, (QStringList{"ORA-00942: tabela ou visão não existe", "falha inesperada",
                                    "Erro desconhecido"}));
    // While a handler is installed, none of the three failures opens a message box.
    EXPECT_TRUE(op.messages().isEmpty());
}

TEST_F(DialogsErrorReporting, AFailingHandlerEndsInAPlainErrorBox)
{
    etq::test::ScriptedOperator op;
    // A handler that throws is replaced by an error box with the handler's own exception text;
    // "primeiro erro" is not shown.
    setErrorHandler([](const QString&) { throw etq::db::DbError("conexão perdida"); });
    guarded([] { throw std::runtime_error("primeiro erro"); });
    ASSERT_EQ(op.messages().size(), 1);
    EXPECT_EQ(op.messages().first().text, "conexão perdida");
    EXPECT_EQ(op.messages().first().icon, etq::session::MessageIcon::Error);
}

TEST_F(DialogsErrorReporting, WithoutAHandlerTheOperatorStillSeesTheText)
{
    etq::test::ScriptedOperator op;
    // With no handler installed, the failure text goes straight to a message box.
    guarded([] { throw std::runtime_error("sem formulário de erro"); });
    EXPECT_EQ(op.messageTexts(), QStringList{"sem formulário de erro"});
}

} // namespace
