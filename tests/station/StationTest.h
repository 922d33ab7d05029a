#pragma once
// Common ground of the station tests: the application, an in-memory host database with a
// plant the station can open on (a deboning line with an open order, this workstation's
// device parameters and one scale), the real login as the station's context, and a
// scripted operator. The station is the real form, shown offscreen; tests drive it by
// objectName.
//
//     plantaPadrao();                       // or build the plant row by row
//     TF_ImpressaoEtiquetas& e = abreEstacao();
//     QTest::keyClick(&e, Qt::Key_F1);
#include "session/ConfiguracaoInstalacao.h"
#include "login/TF_ImpressaoEtiquetasLogin.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace etq::test {

class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir_.isValid());
        session::DefineArquivoConfiguracaoInstalacao(dir_.filePath(QStringLiteral("etiquetas.ini")));
        db_ = std::make_unique<HostDb>();
        op_ = std::make_unique<ScriptedOperator>();
        empresa = db().defaultCompany();
        db().employee();
        produto = db().product();
    }

    void TearDown() override
    {
        fechaEstacao();
        op_.reset();
        db_.reset();
        session::DefineArquivoConfiguracaoInstalacao(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A deboning line (unless the columns say otherwise) with an open order of the
    // product, this workstation's device parameters and one TCP scale on a port nobody
    // listens on (the station connects only when production starts).
    void plantaPadrao(const Cols& linhaCols = {}, const Cols& balancaCols = {}, const Cols& parametrosCols = {})
    {
        linha = db().line(linhaCols);
        ordem = db().order(linha, produto);
        parametros = db().deviceParameters(parametrosCols);
        Cols b{{"IP_PORTA", 1}};
        for (auto it = balancaCols.begin(); it != balancaCols.end(); ++it)
            b.insert(it.key(), it.value());
        balanca = db().scale(parametros, b);
    }

    // The login as the station finds it after a confirmed login (lines, process, rights),
    // and the station made by it and shown.
    station::TF_ImpressaoEtiquetas& abreEstacao()
    {
        login_ = std::make_unique<login::TF_ImpressaoEtiquetasLogin>();
        login_->FormShow();
        login_->Q_DireitosUsuarioEstorno.close();
        login_->Q_DireitosUsuarioEstornoBeforeOpen();
        login_->Q_DireitosUsuarioEstorno.open();
        estacao_ = new station::TF_ImpressaoEtiquetas(*login_, login_.get());
        estacao_->show();
        estacao_->activateWindow();
        (void)QTest::qWaitForWindowActive(estacao_);
        return *estacao_;
    }

    void fechaEstacao()
    {
        delete estacao_;
        estacao_ = nullptr;
        login_.reset();
    }

    station::TF_ImpressaoEtiquetas& estacao() { return *estacao_; }
    login::TF_ImpressaoEtiquetasLogin& login() { return *login_; }
    HostDb& db() { return *db_; }
    ScriptedOperator& op() { return *op_; }

    // The station's widget of that name and type (a failure when missing).
    template <class W>
    W* w(const char* nome)
    {
        W* x = estacao_->findChild<W*>(QString::fromLatin1(nome));
        EXPECT_NE(x, nullptr) << "no widget named " << nome;
        return x;
    }

    qint64 empresa = 0;
    qint64 produto = 0;
    qint64 linha = 0;
    OrderIds ordem;
    qint64 parametros = 0;
    qint64 balanca = 0;

private:
    QTemporaryDir dir_;
    std::unique_ptr<HostDb> db_;
    std::unique_ptr<ScriptedOperator> op_;
    std::unique_ptr<login::TF_ImpressaoEtiquetasLogin> login_;
    station::TF_ImpressaoEtiquetas* estacao_ = nullptr;
};

// Waits (letting events run) until the condition holds; false after the time is up.
inline bool esperaAte(const std::function<bool()>& condicao, int ms = 5000)
{
    return QTest::qWaitFor(condicao, ms);
}

} // namespace etq::test
