#pragma once
// Common ground of the dialog tests: the application, a settings file of the test's own,
// and a scripted operator that is gone again after each test.
#include "devices/ConfiguracaoInstalacao.h"
#include "support/ScriptedOperator.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace etq::test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir_.isValid());
        settingsFile_ = dir_.filePath(QStringLiteral("etiquetas.ini"));
        devices::DefineArquivoConfiguracaoInstalacao(settingsFile_);
    }

    void TearDown() override
    {
        devices::DefineArquivoConfiguracaoInstalacao(QString());
        // Windows closed by the test go away before the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setSetting(const QString& key, const QVariant& value)
    {
        QSettings ini(settingsFile_, QSettings::IniFormat);
        ini.setValue(key, value);
        ini.sync();
    }

    // Shows a top-level widget and waits until it is the active window, so that focus
    // moves as it does on a real screen.
    static bool showActive(QWidget& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

    QTemporaryDir dir_;
    QString settingsFile_;
};

// The widget of that objectName inside a window; fails the test when it is not there.
template <class W>
W* child(QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no widget named " << name;
    return w;
}

} // namespace etq::test
