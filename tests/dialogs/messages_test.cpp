// The standard message, the station message dialog, the error sound and the operator
// channel that turns messages from below the screens into these dialogs.
#include "DialogTest.h"

#include "dialogs/CaptionPanel.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/SoundService.h"
#include "dialogs/TF_ImpressaoEtiquetasMensagem.h"
#include "dialogs/TF_MensagemPadrao.h"
#include "dialogs/WidgetOperator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <thread>

using namespace etq::dialogs;
using etq::session::Answer;
using etq::session::Message;
using etq::session::MessageStyle;
using etq::test::child;

namespace {

// Fixture with helpers for the sound tests: a fake player script and a bounded wait for its
// output.
class DialogsMessages : public etq::test::DialogTest {
protected:
    // A "player" that writes the file it was given into a marker file, so the test sees
    // that a real child process was started with the sound file.
    QString writePlayer()
    {
        // The script writes its first argument with printf '%s' and no newline, so the marker file
        // holds exactly the path it was given.
        const QString script = dir_.filePath("player.sh");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n")
                    .arg(dir_.filePath("played")).toUtf8());
        f.close();
        // Owner execute permission lets the player setting start the script directly.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    QString waitForPlayed()
    {
        QFile played(dir_.filePath("played"));
        // The player runs on its own; give it a generous bound to start.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            // The size check matters because the shell's redirect creates the file before printf
            // writes into it; reading it too early would return an empty string.
            if (played.exists() && played.size() > 0 && played.open(QIODevice::ReadOnly))
                return QString::fromUtf8(played.readAll());
            QTest::qWait(20);
        }
        return {};
    }
};

// The standard message trims surrounding blanks and the trailing newline, uses the given point
// size, and shows only the OK button.
TEST_F(DialogsMessages, StandardMessageShowsTheTrimmedTextWithOkOnly)
{
    etq::test::ScriptedOperator op;
    QString shown;
    int pointSize = 0;
    bool simVisible = true, naoVisible = true, okVisible = false;
    op.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Mensagem");
        auto* label = child<QLabel>(d, "lblMsg");
        shown = label->text();
        pointSize = label->font().pointSize();
        simVisible = child<QPushButton>(d, "B_Sim")->isVisible();
        naoVisible = child<QPushButton>(d, "B_Nao")->isVisible();
        okVisible = child<QPushButton>(d, "B_Ok")->isVisible();
        etq::test::saveScreen(d, "TF_MensagemPadrao");
        child<QPushButton>(d, "B_Ok")->click();
    });
    MostraMensagemPadrao("   Produto não encontrado!  \n", 21, false);
    EXPECT_EQ(shown, "Produto não encontrado!");
    EXPECT_EQ(pointSize, 21);
    EXPECT_FALSE(simVisible);
    EXPECT_FALSE(naoVisible);
    EXPECT_TRUE(okVisible);
    EXPECT_EQ(op.dialogs(), QStringList{"F_MensagemPadrao"});
    EXPECT_EQ(op.dialogsLeftOpen(), 0);
}

// When the configured error sound file does not exist, one beep is counted and the outcome is
// Beep.
TEST_F(DialogsMessages, StandardMessageBeepsWhenTheSoundFileIsMissing)
{
    setSetting("Som/ArquivoErro", dir_.filePath("nao-existe.wav"));
    etq::test::ScriptedOperator op;
    const int before = SoundService::instance().beepCount();
    op.onDialog([](QDialog& d) { child<QPushButton>(d, "B_Ok")->click(); });
    MostraMensagemPadrao("Erro", 15, true);
    EXPECT_EQ(SoundService::instance().beepCount(), before + 1);
    EXPECT_EQ(SoundService::instance().lastOutcome(), SoundService::Outcome::Beep);
}

// With the sound flag false, neither a beep nor a file play is counted.
TEST_F(DialogsMessages, StandardMessageWithoutSoundIsSilent)
{
    etq::test::ScriptedOperator op;
    const int beeps = SoundService::instance().beepCount();
    const int files = SoundService::instance().fileCount();
    op.onDialog([](QDialog& d) { child<QPushButton>(d, "B_Ok")->click(); });
    MostraMensagemPadrao("Aviso", 15, false);
    EXPECT_EQ(SoundService::instance().beepCount(), beeps);
    EXPECT_EQ(SoundService::instance().fileCount(), files);
}

TEST_F(DialogsMessages, ErrorSoundPlaysTheConfiguredFileThroughTheSettingsPlayer)
{
    const QString wav = dir_.filePath("Erro.wav");
    // The file is created empty; only its existence is needed for the File outcome.
    QFile(wav).open(QIODevice::WriteOnly);
    setSetting("Som/ArquivoErro", wav);
    setSetting("Som/Tocador", writePlayer());
    etq::test::ScriptedOperator op;
    op.onDialog([](QDialog& d) { child<QPushButton>(d, "B_Ok")->click(); });
    MostraMensagemPadrao("Erro", 15, true);
    EXPECT_EQ(SoundService::instance().lastOutcome(), SoundService::Outcome::File);
    EXPECT_EQ(waitForPlayed(), wav);
}

// When the player command cannot be started, the error sound falls back to a beep.
TEST_F(DialogsMessages, ErrorSoundBeepsWhenThePlayerIsNotInstalled)
{
    const QString wav = dir_.filePath("Erro.wav");
    QFile(wav).open(QIODevice::WriteOnly);
    setSetting("Som/ArquivoErro", wav);
    setSetting("Som/Tocador", "tocador-que-nao-existe -q");
    EXPECT_EQ(playErrorSound(), SoundService::Outcome::Beep);
}

// The OK sound of an accepted label: the workstations' own file by default (a Windows path
// that is no file here, so the beep), the configured file through the player otherwise.
TEST_F(DialogsMessages, OkSoundPlaysTheConfiguredFileOrBeeps)
{
    // The default OK sound path is a Windows path that is no file here, so the first call beeps.
    EXPECT_EQ(SoundService::instance().okFile(), QStringLiteral("C:\\Work\\Ok.wav"));
    const int beeps = SoundService::instance().beepCount();
    EXPECT_EQ(playOkSound(), SoundService::Outcome::Beep);
    EXPECT_EQ(SoundService::instance().beepCount(), beeps + 1);

    const QString wav = dir_.filePath("Ok.wav");
    QFile(wav).open(QIODevice::WriteOnly);
    setSetting("Som/ArquivoOK", wav);
    // The error file is configured as well, so the path that reaches the player shows that the OK
    // sound reads Som/ArquivoOK.
    setSetting("Som/ArquivoErro", dir_.filePath("Erro.wav"));
    setSetting("Som/Tocador", writePlayer());
    EXPECT_EQ(playOkSound(), SoundService::Outcome::File);
    EXPECT_EQ(waitForPlayed(), wav);
}

// One station-dialog case: the operator's action, the expected `resultado` code and the expected
// dialog result.
struct StationCase {
    const char* name;
    std::function<void(QDialog&)> press;
    int resultado;
    int dialogResult;
};

// The codes are Sim → 6 (Accepted), Não → 7 (Rejected) and OK → 1 (Accepted). Esc answers 7 and
// the letter S answers 6.
TEST_F(DialogsMessages, StationMessageAnswersSixSevenOrOne)
{
    const StationCase cases[] = {
        {"Sim", [](QDialog& d) { child<QPushButton>(d, "SpeedButton2")->click(); }, 6, QDialog::Accepted},
        {"Nao", [](QDialog& d) { child<QPushButton>(d, "SpeedButton3")->click(); }, 7, QDialog::Rejected},
        {"OK", [](QDialog& d) { child<QPushButton>(d, "SpeedButton1")->click(); }, 1, QDialog::Accepted},
        {"Esc", [](QDialog& d) {
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             QTest::keyClick(&d, Qt::Key_Escape);
         }, 7, QDialog::Rejected},
        {"letter S", [](QDialog& d) {
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             QTest::keyClick(&d, Qt::Key_S);
         }, 6, QDialog::Accepted},
    };
    for (const StationCase& c : cases) {
        SCOPED_TRACE(c.name);
        etq::test::ScriptedOperator op;
        TF_ImpressaoEtiquetasMensagem form;
        form.Label1->setText("Confirma a troca do lote?");
        form.SpeedButton1->hide();
        const int beeps = SoundService::instance().beepCount();
        op.onDialog(c.press);
        EXPECT_EQ(runModal(form), c.dialogResult);
        EXPECT_EQ(form.resultado, c.resultado);
        // Every show plays the error sound, which counts as one beep here.
        EXPECT_EQ(SoundService::instance().beepCount(), beeps + 1) << "the error sound on every show";
        EXPECT_FALSE(form.montagem_pallet);
    }
}

// Esc still answers 7 when the yes and no buttons are hidden.
TEST_F(DialogsMessages, StationMessageEscAnswersNoEvenWithTheButtonsHidden)
{
    etq::test::ScriptedOperator op;
    TF_ImpressaoEtiquetasMensagem form;
    form.Panel1->setCaption("Pallet completo");
    form.SpeedButton2->hide();
    form.SpeedButton3->hide();
    op.onDialog([](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runModal(form);
    EXPECT_EQ(form.resultado, 7);
}

// After setMessageFont(24, red), the label keeps point size 24 once the dialog has closed.
TEST_F(DialogsMessages, StationMessageRendersLargeText)
{
    etq::test::ScriptedOperator op;
    TF_ImpressaoEtiquetasMensagem form;
    form.Label1->setText("Peso fora do limite!\nConfirma a impressão?");
    form.setMessageFont(24, Qt::red);
    form.SpeedButton1->hide();
    op.onDialog([](QDialog& d) {
        etq::test::saveScreen(d, "TF_ImpressaoEtiquetasMensagem");
        child<QPushButton>(d, "SpeedButton2")->click();
    });
    runModal(form);
    EXPECT_EQ(form.Label1->font().pointSize(), 24);
    EXPECT_EQ(form.resultado, 6);
}

// --- the operator channel of the screens

class DialogsWidgetChannel : public DialogsMessages {
protected:
    // Saves the current operator channel and installs the widget channel. TearDown restores the
    // saved channel, so later tests keep their own.
    void SetUp() override
    {
        DialogsMessages::SetUp();
        previous_ = etq::session::operatorChannel();
        WidgetOperator::install();
    }
    void TearDown() override
    {
        etq::session::setOperatorChannel(previous_);
        DialogsMessages::TearDown();
    }
    etq::session::OperatorChannel* previous_ = nullptr;
};

TEST_F(DialogsWidgetChannel, SystemBoxShowsCaptionTextAndPortugueseButtons)
{
    etq::test::ScriptedOperator op(false);
    QString title, text;
    QStringList buttons;
    op.onDialog([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        title = box.windowTitle();
        text = box.text();
        for (QAbstractButton* b : box.buttons())
            buttons << b->text();
        etq::test::saveScreen(d, "MessageBox_SimNao");
        // Clicking Button7 must come back from askOperator as AnswerNo.
        child<QPushButton>(d, "Button7")->click();
    });
    Message m;
    m.text = "Deseja estornar a caixa?";
    m.caption = "Estorno";
    m.icon = etq::session::MessageIcon::Question;
    m.buttons = {etq::session::AnswerYes, etq::session::AnswerNo};
    m.defaultButton = etq::session::AnswerNo;
    EXPECT_EQ(etq::session::askOperator(m), etq::session::AnswerNo);
    EXPECT_EQ(title, "Estorno");
    EXPECT_EQ(text, "Deseja estornar a caixa?");
    // The button texts are sorted, so the check does not depend on the order in which the box lays
    // out its buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Não", "&Sim"}));
}

// Esc answers No on a Yes/No box even when Yes is the default, and answers Cancel on an OK/Cancel
// box.
TEST_F(DialogsWidgetChannel, SystemBoxEscAnswersCancelOrNo)
{
    etq::test::ScriptedOperator op(false);
    auto pressEsc = [](QDialog& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    Message m;
    m.text = "Continuar?";
    m.buttons = {etq::session::AnswerYes, etq::session::AnswerNo};
    m.defaultButton = etq::session::AnswerYes;
    op.onDialog(pressEsc);
    EXPECT_EQ(etq::session::askOperator(m), etq::session::AnswerNo);
    m.buttons = {etq::session::AnswerOk, etq::session::AnswerCancel};
    op.onDialog(pressEsc);
    EXPECT_EQ(etq::session::askOperator(m), etq::session::AnswerCancel);
}

// The Standard style opens F_MensagemPadrao with trimmed text and answers Ok. The StationDialog
// style with Yes/No opens the station form with its OK button hidden, and SpeedButton2 answers
// Yes.
TEST_F(DialogsWidgetChannel, StandardAndStationStylesUseTheShopFloorDialogs)
{
    etq::test::ScriptedOperator op(false);
    QString standardText;
    op.onDialog([&](QDialog& d) {
        standardText = child<QLabel>(d, "lblMsg")->text();
        child<QPushButton>(d, "B_Ok")->click();
    });
    Message standard;
    standard.style = MessageStyle::Standard;
    standard.text = " Leitura inválida ";
    standard.fontSize = 18;
    EXPECT_EQ(etq::session::askOperator(standard), etq::session::AnswerOk);
    EXPECT_EQ(standardText, "Leitura inválida");

    bool okVisible = true;
    op.onDialog([&](QDialog& d) {
        okVisible = child<QPushButton>(d, "SpeedButton1")->isVisible();
        child<QPushButton>(d, "SpeedButton2")->click();
    });
    Message station;
    station.style = MessageStyle::StationDialog;
    station.text = "Imprimir etiqueta?";
    station.buttons = {etq::session::AnswerYes, etq::session::AnswerNo};
    EXPECT_EQ(etq::session::askOperator(station), etq::session::AnswerYes);
    EXPECT_FALSE(okVisible);
    EXPECT_EQ(op.dialogs(), (QStringList{"F_MensagemPadrao", "F_ImpressaoEtiquetasMensagem"}));
}

// askOperator called from a worker thread shows its dialog on the application thread and blocks
// the worker until the answer (Button6, Yes) comes back.
TEST_F(DialogsWidgetChannel, AQuestionFromAnotherThreadIsShownOnTheScreenThreadAndWaitedFor)
{
    etq::test::ScriptedOperator op(false);
    bool onScreenThread = false;
    op.onDialog([&](QDialog& d) {
        onScreenThread = QThread::currentThread() == qApp->thread();
        child<QPushButton>(d, "Button6")->click();
    });
    std::atomic<int> answer{-1};
    std::thread job([&] {
        Message m;
        m.text = "Etiqueta não impressa. Tentar de novo?";
        m.buttons = {etq::session::AnswerYes, etq::session::AnswerNo};
        answer = etq::session::askOperator(m);
    });
    QDeadlineTimer deadline(20000);
    // The main thread keeps processing events until the answer arrives. The dialog runs on this
    // thread, so joining first would keep it from ever being shown.
    while (answer.load() < 0 && !deadline.hasExpired())
        QTest::qWait(10);
    job.join();
    EXPECT_EQ(answer.load(), etq::session::AnswerYes);
    EXPECT_TRUE(onScreenThread);
}

} // namespace
