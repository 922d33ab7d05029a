#pragma once
// Common ground of the login tests: the application, an in-memory host database whose
// session user may label everything, a settings file of the test's own, and a scripted
// operator.
#include "devices/ConfiguracaoInstalacao.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace etq::test {

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir_.isValid());
        devices::DefineArquivoConfiguracaoInstalacao(dir_.filePath(QStringLiteral("etiquetas.ini")));
        db_ = std::make_unique<HostDb>();
        op_ = std::make_unique<ScriptedOperator>();
    }

    void TearDown() override
    {
        op_.reset();
        db_.reset();
        devices::DefineArquivoConfiguracaoInstalacao(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows a top-level widget and waits until it is the active window, so that focus
    // moves (and activation handlers run) as on a real screen.
    static bool showActive(QWidget& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

    HostDb& db() { return *db_; }
    ScriptedOperator& op() { return *op_; }

    QTemporaryDir dir_;
    std::unique_ptr<HostDb> db_;
    std::unique_ptr<ScriptedOperator> op_;
};

template <class W>
W* child(QWidget& window, const char* name)
{
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no widget named " << name;
    return w;
}

} // namespace etq::test
