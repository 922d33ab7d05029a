#pragma once
// The module started in a test program, then the in-memory host database. The order
// matters: the module's "Data_Base" must be the one the module's queries find, so it is
// registered before the fixture's own.
#include "devices/ConfiguracaoInstalacao.h"
#include "module/Modulo.h"
#include "module/RelogioServidor.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace etq::test {

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(dir_.isValid());
        devices::DefineArquivoConfiguracaoInstalacao(dir_.filePath(QStringLiteral("etiquetas.ini")));
        op_ = std::make_unique<ScriptedOperator>();
        module::IniciaModulo(dir_.path());
        db_ = std::make_unique<HostDb>();
    }

    void TearDown() override
    {
        module::LibExit();
        module::DefineRelogioLocal({});
        db_.reset();
        op_.reset();
        devices::DefineArquivoConfiguracaoInstalacao(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A session row as the host writes it before handing over its connection.
    void linhaSessao(const QString& nome, const QString& valor, int ordem)
    {
        db().insert(QStringLiteral("ORBIS.ORBIS_SESSION"),
                    {{"NAME", QStringLiteral("*BDE*") + nome}, {"C_VALUE", valor}, {"N_VALUE", ordem}});
    }

    void dbSync() { module::DBSync(nullptr, &db().connection(), nullptr); }

    HostDb& db() { return *db_; }
    ScriptedOperator& op() { return *op_; }

    QTemporaryDir dir_;
    std::unique_ptr<ScriptedOperator> op_;
    std::unique_ptr<HostDb> db_;
};

} // namespace etq::test
