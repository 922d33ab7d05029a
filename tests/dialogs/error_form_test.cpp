// The error form: the host's translation of the technical text, the copy for support,
// silent aborts that never reach it, and the accounting path with its inconsistency list.
#include "DialogTest.h"

#include "db/DbError.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/TF_Erro.h"
#include "session/Abort.h"
#include "support/HostDb.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using etq::module::TF_Erro;
using etq::test::child;

namespace {

// Fixture that gives each test its own host database and a TF_Erro form, and installs that form as
// the target of error handling, so that exceptions caught by guarded() reach it.
class DialogsErrorForm : public etq::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        db_ = std::make_unique<etq::test::HostDb>();
        form_ = std::make_unique<TF_Erro>();
        etq::module::InstalaTratamentoErro(form_.get());
    }
    void TearDown() override
    {
        // Uninstall the form before destroying it, so error handling is never left pointing at a
        // deleted form between tests.
        etq::module::InstalaTratamentoErro(nullptr);
        form_.reset();
        db_.reset();
        DialogTest::TearDown();
    }

    // Adds a row that maps a text fragment to the message shown in its place. The first test shows
    // that the fragment only needs to appear somewhere in the technical text: "ORA-00001" is
    // matched inside a longer database message.
    void translation(const QString& fragment, const QString& message)
    {
        db_->exec("INSERT INTO ORBIS.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) "
                  "VALUES (ORBIS.SQ_MENSAGEM_ERRO.NEXTVAL, :T, :M)",
                  {{"T", fragment}, {"M", message}});
    }

    // Inserts `count` pending inconsistencies for company 1. Their dates step back one day each:
    // row 0 is today and row 2 is two days ago. Keys run CHAVE-0, CHAVE-1 and so on. Each row gets
    // its own numbered description unless one shared description is passed in.
    void pending(int count, const QString& description = {})
    {
        for (int i = 0; i < count; ++i)
            db_->exec("INSERT INTO ORBIS_FIS.INCONSISTENCIA_PENDENTE "
                      "(ID_INCONSISTENCIA_PENDENTE, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                      "VALUES (ORBIS_FIS.SQ_INCONSISTENCIA_PENDENTE.NEXTVAL, 1, TRUNC(SYSDATE) - :I, :C, 'NF', :D, :E)",
                      {{"I", i}, {"C", QString("CHAVE-%1").arg(i)}, {"D", QString("DOC %1").arg(i)},
                       {"E", description.isEmpty() ? QString("Conta contábil não encontrada %1").arg(i)
                                                   : description}});
    }

    std::unique_ptr<etq::test::HostDb> db_;
    std::unique_ptr<TF_Erro> form_;
};

// A translated error shows only the host's message. The copy action puts five lines on the
// clipboard: a header, the shown text, a blank line, a second header and the technical text.
TEST_F(DialogsErrorForm, ShowsTheHostsTranslationAndCopiesFiveLines)
{
    translation("ORA-00001", "Registro já cadastrado.");
    etq::test::ScriptedOperator op;
    QString shown;
    op.onDialog([&](QDialog& d) {
        shown = child<QPlainTextEdit>(d, "Memo1")->toPlainText();
        EXPECT_EQ(d.windowTitle(), "Mensagem");
        // The copy is triggered while the dialog is still open, so the clipboard holds the texts
        // of this error.
        form_->MI_Copiar->trigger();
        etq::test::saveScreen(d, "TF_Erro");
        child<QPushButton>(d, "SpeedButton1")->click();
    });
    const QString technical = "ORA-00001: restrição exclusiva (ORBIS_PCP.PK_LOTE_ENTRADA) violada";
    etq::dialogs::guarded([&] { throw etq::db::DbError(technical); });
    EXPECT_EQ(shown, "Registro já cadastrado.");
    EXPECT_EQ(form_->sMensagemTecnica, technical);
    // Splitting on '\n' gives exactly five entries; for example, the blank third line comes from
    // the empty string between the two blocks.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), "****** Mensagem Exibida ******");
    EXPECT_EQ(lines.at(1), "Registro já cadastrado.");
    EXPECT_EQ(lines.at(2), "");
    EXPECT_EQ(lines.at(3), "****** Mensagem Técnica ******");
    EXPECT_EQ(lines.at(4), technical);
    EXPECT_EQ(op.dialogsLeftOpen(), 0);
}

// Return pressed in the memo closes the form with Accepted instead of adding a new line. Translate
// is called directly here, without guarded().
TEST_F(DialogsErrorForm, EnterClosesTheBox)
{
    etq::test::ScriptedOperator op;
    op.onDialog([&](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(child<QPlainTextEdit>(d, "Memo1"), Qt::Key_Return);
    });
    form_->Translate("falha qualquer");
    EXPECT_EQ(op.dialogsLeftOpen(), 0);
    EXPECT_EQ(form_->result(), QDialog::Accepted);
}

TEST_F(DialogsErrorForm, AnUntranslatedTextIsShownAsItIs)
{
    etq::test::ScriptedOperator op;
    QString shown;
    op.onDialog([&](QDialog& d) {
        shown = child<QPlainTextEdit>(d, "Memo1")->toPlainText();
        d.accept();
    });
    form_->Translate("Falha sem tradução");
    EXPECT_EQ(shown, "Falha sem tradução");
}

// The translation function is replaced by one that throws a connection error. Translate must not
// let that failure escape: it falls back to showing the technical text unchanged.
TEST_F(DialogsErrorForm, WhenTheTranslationFailsTheTechnicalTextIsShown)
{
    db_->connection().registerFunction("ORBIS.PKG_ERRO.MENSAGEM_ERRO", 1,
                                       [](etq::db::Connection&, const QVariantList&) -> QVariant {
        throw etq::db::DbError("ORA-03113: fim de arquivo no canal de comunicação");
    });
    etq::test::ScriptedOperator op;
    QString shown;
    op.onDialog([&](QDialog& d) {
        shown = child<QPlainTextEdit>(d, "Memo1")->toPlainText();
        d.accept();
    });
    form_->Translate("ORA-01013: operação cancelada");
    EXPECT_EQ(shown, "ORA-01013: operação cancelada");
    EXPECT_EQ(form_->sMensagemTecnica, "ORA-01013: operação cancelada");
}

// An abort raised with abortSilently inside guarded() opens no dialog and shows no message.
TEST_F(DialogsErrorForm, SilentAbortsNeverReachTheForm)
{
    etq::test::ScriptedOperator op;
    etq::dialogs::guarded([] { etq::session::abortSilently(); });
    EXPECT_TRUE(op.dialogs().isEmpty());
    EXPECT_TRUE(op.messages().isEmpty());
}

// An error text containing CTB_ONLINE opens the accounting inconsistency list instead of F_Erro.
// The list shows the pending rows and prints them to a PDF file. After it closes, both
// inconsistency tables are empty.
TEST_F(DialogsErrorForm, AccountingErrorListsTheInconsistenciesThenClearsThem)
{
    // With these settings the print button writes a PDF into the test directory, and "Relatório
    // gravado em …" is the only message the operator sees.
    setSetting("Relatorio/Saida", "PDF");
    setSetting("Relatorio/Diretorio", dir_.filePath("relatorios"));
    pending(3);
    etq::test::ScriptedOperator op;
    int rows = 0;
    QString total, title;
    QStringList headers;
    op.onDialog([&](QDialog& d) {
        // This cast holds only because the sole dialog opened is this form, which is checked right
        // after the call.
        auto& list = static_cast<etq::dialogs::TF_ProcessarContabilizacaoInconsistencia&>(d);
        title = d.windowTitle();
        auto* grid = child<QTableView>(d, "DBGrid1");
        rows = grid->model()->rowCount();
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        total = child<QLabel>(d, "L_Total")->text();
        etq::test::saveScreen(d, "TF_ProcessarContabilizacaoInconsistencia");
        child<QToolButton>(d, "B_Imprime")->click();
        EXPECT_TRUE(QFile::exists(list.ultimoArquivo));
        child<QToolButton>(d, "B_Sair")->click();
    });
    etq::dialogs::guarded([] { throw etq::db::DbError("ORA-20100: CTB_ONLINE - lançamento sem conta"); });
    EXPECT_EQ(op.dialogs(), QStringList{"F_ProcessarContabilizacaoInconsistencia"})
        << "no message box for an accounting error";
    EXPECT_EQ(title, "Inconsistências Contábeis");
    EXPECT_EQ(rows, 3);
    // The total label has no space after the colon: three pending rows give "Total:3".
    EXPECT_EQ(total, "Total:3");
    EXPECT_EQ(headers, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    ASSERT_EQ(op.messageTexts().size(), 1);
    EXPECT_TRUE(op.messageTexts().first().startsWith("Relatório gravado em "));
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_PENDENTE"), 0);
}

// With CTB_ONLINE embedded in other text but nothing pending, no list and no message appear, and
// nothing is copied into the accounting table.
TEST_F(DialogsErrorForm, AccountingErrorWithNothingRecordedShowsNothing)
{
    etq::test::ScriptedOperator op;
    form_->Translate("xxCTB_ONLINExx");
    EXPECT_TRUE(op.dialogs().isEmpty());
    EXPECT_TRUE(op.messages().isEmpty());
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}

// Only the upper-case mark triggers the accounting path. Lower case goes to F_Erro, and the
// pending row stays where it was.
TEST_F(DialogsErrorForm, TheAccountingMarkIsCaseSensitive)
{
    etq::test::ScriptedOperator op;
    pending(1);
    op.onDialog([](QDialog& d) { d.accept(); });
    form_->Translate("ctb_online em minúsculas");
    EXPECT_EQ(op.dialogs(), QStringList{"F_Erro"});
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_PENDENTE"), 1) << "nothing recorded";
}

// When the list cannot be created, Translate lets the DbError escape, yet both tables are still
// emptied.
TEST_F(DialogsErrorForm, TheTableIsClearedEvenWhenTheListFails)
{
    etq::test::ScriptedOperator op;
    pending(2);
    // The list names the session's company when it is created: without the company table
    // it cannot be created.
    db_->exec("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(1); END;");
    // Dropping the company table after setting the session company makes creating the list fail.
    db_->exec("DROP TABLE ORBIS_FIS.EMPRESA");
    EXPECT_THROW(form_->Translate("CTB_ONLINE"), etq::db::DbError);
    EXPECT_TRUE(op.dialogs().isEmpty());
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_PENDENTE"), 0);

    // Through the handler the list's failure is shown in a plain error box.
    pending(1);
    // Through guarded(), the list's failure (the table is still dropped) ends in a single error
    // box instead of the list.
    etq::dialogs::guarded([] { throw std::runtime_error("CTB_ONLINE"); });
    ASSERT_EQ(op.messages().size(), 1);
    EXPECT_EQ(op.messages().first().icon, etq::session::MessageIcon::Error);
    EXPECT_EQ(db_->count("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}

} // namespace
