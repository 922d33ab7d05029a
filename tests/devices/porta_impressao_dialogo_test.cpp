// The graphics sender's port dialog on ".\PORT.INI" of the current directory.
#include "devices/PortaImpressaoLocal.h"
#include "dialogs/TF_PortaImpressao.h"
#include "support/ScriptedOperator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test runs with a fresh temporary directory as the current directory, so the dialog's
// PORT.INI resolves there. TearDown puts the old directory back.
class PortaImpressaoDialogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The previous directory is saved before switching, so TearDown can restore it.
        anterior_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(anterior_); }

    QByteArray arquivo()
    {
        QFile f(dir_.filePath(QStringLiteral("PORT.INI")));
        // A marker stands in for a missing file, so "not written" differs from "written empty".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }

    etq::test::ScriptedOperator operador_;
    QTemporaryDir dir_;
    QString anterior_;
};

TEST_F(PortaImpressaoDialogoTest, MostraAPortaGuardadaEGravaAEscolhida)
{
    {
        QFile f(dir_.filePath(QStringLiteral("PORT.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds "[PORTA] " followed by the port name, and the dialog is expected to show
        // COM2 from it.
        f.write("[PORTA] COM2");
    }
    etq::dialogs::TF_PortaImpressao dialogo;
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Porta Impressão"));
    EXPECT_EQ(dialogo.btnOk->toolTip(), QStringLiteral("Confirma a Porta de Impressão"));
    dialogo.show();
    EXPECT_EQ(dialogo.cbPorta->currentText(), QStringLiteral("COM2"));

    // Nothing chosen: the error box, and the dialog stays open.
    dialogo.cbPorta->setCurrentText(QString());
    // With an empty choice, OK shows the error, keeps the dialog open and leaves the file as it
    // was.
    QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
    EXPECT_EQ(operador_.messageTexts(), QStringList{QStringLiteral("A porta de impressão não foi selecionada!")});
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(arquivo(), QByteArray("[PORTA] COM2"));

    // The name is saved exactly as typed, lower case included.
    dialogo.cbPorta->setCurrentText(QStringLiteral("lpt3"));
    QTest::mouseClick(dialogo.btnOk, Qt::LeftButton);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(arquivo(), QByteArray("[PORTA] lpt3"));
}

TEST_F(PortaImpressaoDialogoTest, SemArquivoComecaVazio)
{
    etq::dialogs::TF_PortaImpressao dialogo;
    dialogo.show();
    EXPECT_EQ(dialogo.cbPorta->currentText(), QString());
    // With no file, the combo box starts with empty text but still offers 11 entries.
    EXPECT_EQ(dialogo.cbPorta->count(), 11);
}

} // namespace
