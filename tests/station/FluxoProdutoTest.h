#pragma once
// The product workflow on the small form of named controls (FormularioProduto), against
// the in-memory host database: a deboning line, a product with a lot and an open order
// of it, production started. Tests type into the product field as an operator does; the
// operator's answers come from the scripted operator. No test of it records a box.
#include "station/FluxoProduto.h"
#include "station/FormularioProduto.h"
#include "support/HostDb.h"
#include "support/ScriptedOperator.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace etq::test {

using etq::station::ContextoProduto;
using etq::station::FluxoProduto;

class FluxoProdutoTest : public ::testing::Test {
public:   // table-driven cases reach the fixture
    void SetUp() override
    {
        ensureApplication();
        db = std::make_unique<HostDb>();
        op = std::make_unique<ScriptedOperator>();
        db->employee();
        linha = db->line({{"TIPO_PROCESSO", QStringLiteral("D")}});
        produto = db->product({{"PESO_BRUTO", 20.0}, {"DESCRICAO", QStringLiteral("CONTRAFILE BOVINO")}});
        lote = db->lot();
        ordem = db->order(linha, produto, {}, {{"ID_PARAMETRO_LOTE", lote}, {"LIMITE_MINIMO_PESO", 18.0}});
        contexto.empresa = db->defaultCompany();
        contexto.linha = linha;
        contexto.tipoProcesso = QStringLiteral("D");
        contexto.origemLogin = QStringLiteral("D");
        contexto.Origem = QStringLiteral("P");
        contexto.permiteSelecionarOp = 1;
        contexto.informarQtdePecas = 1;
        contexto.permiteAltDtImpresSdPrd = 1;
        form = std::make_unique<FormularioProduto>();
        fluxo = std::make_unique<FluxoProduto>(form.get(), [this] { return contexto; });
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->B_Producao->click();
    }
    void TearDown() override
    {
        EXPECT_EQ(db->count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA")), caixasPreparadas) << "product entry records no box";
        fluxo.reset();
        form.reset();
        op.reset();
        db.reset();
    }
    QString codigo(qint64 p) const { return QString::number(1000 + p); }
    // Types into the product field and leaves it with Tab, as an operator does.
    void digita(const QString& texto)
    {
        form->Edit2->setFocus(Qt::TabFocusReason);
        form->Edit2->clear();
        QTest::keyClicks(form->Edit2, texto);
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
    }

    std::unique_ptr<HostDb> db;
    std::unique_ptr<ScriptedOperator> op;
    std::unique_ptr<FormularioProduto> form;
    std::unique_ptr<FluxoProduto> fluxo;
    ContextoProduto contexto;
    qint64 linha = 0, produto = 0, lote = 0;
    OrderIds ordem;
    int caixasPreparadas = 0;   // boxes a test put in the database itself
};

} // namespace etq::test
