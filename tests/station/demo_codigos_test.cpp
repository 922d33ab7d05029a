// The codes the README offers on the demo plant name the products they say, and each of
// those products finds an order on its line with its details.
#include "host/demo/DemoCodigos.h"
#include "host/demo/DemoPlant.h"
#include "station/codigos/CapturaCodigo.h"
#include "station/codigos/Ean13.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/codigos/EtiquetaPorcionado.h"
#include "station/produto/LocalizacaoOrdem.h"
#include "station/produto/VerificacoesProduto.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::station;

namespace {

// What the station makes of a code typed into the product field (or the order label
// field, for the order label).
QString produtoDoCodigo(const host::DemoCode& c)
{
    // The kind text is checked first. A code whose kind mentions a production order is read as an
    // order label and yields that order's product, or an empty string when no order matches.
    const QString kind = QString::fromUtf8(c.kind);
    if (kind.contains(QStringLiteral("ordem de produção"))) {
        const auto o = ordemDaEtiqueta(c.code, 1);
        return o ? o->codigoProduto : QString();
    }
    // The remaining checks run in a set order: portioned barcode, then EAN-13, then the internal
    // label on the captured digits. A failed portioned read gives an empty string rather than
    // falling through to the later checks.
    if (ehEtiquetaPorcionado(c.code)) {
        TEtiquetaPorcionado e;
        return leEtiquetaPorcionado(c.code, e) ? QString::number(e.codigoProduto) : QString();
    }
    if (leEan13(c.code))
        return produtoDoEan(c.code, 1);
    const QString digitos = digitosCapturados(c.code);
    if (ehEtiquetaInterna(digitos))
        return QString::number(produtoEtiquetaInterna(digitos).value_or(0));
    // Anything else is taken as a plain product code.
    return c.code;
}

} // namespace

// Builds the demo plant and, for each README code, checks that it resolves to its listed product.
// That product must then locate an order whose details load, have an EAN and not be blocked.
TEST(DemoCodigos, EveryCodeNamesItsProductAndTheProductFindsItsOrder)
{
    test::HostDb db(QString::fromLatin1(host::kDemoOperator));
    host::DemoPlantOptions options;
    options.workstation = QStringLiteral("ESTACAO-DEMO");
    options.printerFile = QStringLiteral("/tmp/impressora.txt");
    host::createDemoPlant(db.connection(), options);

    const auto codes = host::demoCodes();
    // At least six codes must be offered, so an empty list cannot pass the loop with no checks
    // run.
    ASSERT_GE(codes.size(), 6);
    for (const auto& c : codes) {
        const QString produto = produtoDoCodigo(c);
        ASSERT_EQ(produto, QString::number(c.product)) << c.kind << ": " << c.code.toStdString();

        const qint64 linha = c.product / 1000;
        ContextoProduto contexto;
        contexto.empresa = 1;
        contexto.linha = linha;
        contexto.tipoProcesso = db.scalar(QStringLiteral("SELECT TIPO_PROCESSO FROM ORBIS_PCP.LINHA_PRODUCAO "
                                                         "WHERE ID_LINHA_PRODUCAO = :l"), {{"l", linha}}).toString();
        // origemLogin copies the line's process type, and Origem is derived from that type through
        // origemEstacao.
        contexto.origemLogin = contexto.tipoProcesso;
        contexto.Origem = origemEstacao(contexto.tipoProcesso);
        contexto.processo = linha == 1 ? 1 : 0;
        DadosProduto dados;
        dados.codigo_produto_new = produto;
        LocalizacaoOrdem l;
        const auto r = l.localiza(contexto, dados, produto, produto, true);
        EXPECT_FALSE(r.semCandidatas) << c.kind;
        ASSERT_FALSE(l.idOrdemAtual().isNull()) << c.kind;
        ASSERT_TRUE(l.abreDetalhes(contexto, dados, l.idOrdemAtual(), l.idItemAtual(), produto)) << c.kind;
        EXPECT_FALSE(dados.detalhes.ID_ITEM_TABELA_PCP.isNull()) << c.kind;
        EXPECT_FALSE(dados.detalhes.DESCRICAO.isEmpty()) << c.kind;
        EXPECT_GT(dados.detalhes.PESO_BRUTO, 0) << c.kind;
        EXPECT_TRUE(produtoComEan(produto).has_value()) << c.kind;
        EXPECT_FALSE(produtoBloqueado(produto)) << c.kind;
    }
}

// For each demo line, takes the line's process type and first product and locates an order for it
// without reading any code; the details must open.
TEST(DemoCodigos, EveryDemoLineLocatesAnOrderForItsFirstProduct)
{
    test::HostDb db(QString::fromLatin1(host::kDemoOperator));
    host::DemoPlantOptions options;
    options.workstation = QStringLiteral("ESTACAO-DEMO");
    host::createDemoPlant(db.connection(), options);
    const struct { qint64 linha; const char* tipo; const char* produto; } casos[] = {
        {1, "D", "1002"}, {2, "E", "2001"}, {3, "M", "3002"}, {4, "T", "4001"}};
    for (const auto& c : casos) {
        ContextoProduto contexto;
        contexto.empresa = 1;
        contexto.linha = c.linha;
        contexto.tipoProcesso = QString::fromLatin1(c.tipo);
        contexto.Origem = origemEstacao(contexto.tipoProcesso);
        DadosProduto dados;
        dados.codigo_produto_new = QString::fromLatin1(c.produto);
        LocalizacaoOrdem l;
        l.localiza(contexto, dados, dados.codigo_produto_new, dados.codigo_produto_new, true);
        ASSERT_FALSE(l.idOrdemAtual().isNull()) << c.tipo;
        EXPECT_TRUE(l.abreDetalhes(contexto, dados, l.idOrdemAtual(), l.idItemAtual(), dados.codigo_produto_new))
            << c.tipo;
    }
}
