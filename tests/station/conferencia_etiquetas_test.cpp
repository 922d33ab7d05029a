// The checks of the label conference against the in-memory host database: one scan after
// another, each accepted or refused with the message the operator sees, in the order the
// checks run (a code that fails two checks gets the first one's message).
#include "station/produto/ConferenciaEtiquetas.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq::station;
using etq::test::HostDb;

namespace {

QString etiqueta(qint64 item, qint64 produto, int numero)
{
    return QStringLiteral("%1%2%3")
        .arg(item, 10, 10, QLatin1Char('0'))
        .arg(produto, 8, 10, QLatin1Char('0'))
        .arg(numero, 4, 10, QLatin1Char('0'));
}

class ConferenciaEtiquetasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const qint64 linha = db.line();
        const qint64 produto = db.product();
        codigoProduto = db.scalar(QStringLiteral("SELECT CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO "
                                                 "WHERE SEQUENCIAL_PRODUTO = :s"),
                                  {{"s", produto}})
                            .toLongLong();
        ordem = db.order(linha, produto);
        outroItem = ordem.item + 100;
        outroProduto = codigoProduto + 1;
        c.vIdItemTabelaPCP = double(ordem.item);
    }

    // An internal label recorded by the line; returns its id.
    qint64 gravada(const QString& codigo, const etq::test::Cols& cols = {})
    {
        etq::test::Cols t = cols;
        t.insert(QStringLiteral("CODIGO_BARRA"), codigo);
        return db.internalLabel(t);
    }

    HostDb db;
    etq::test::OrderIds ordem;
    qint64 codigoProduto = 0;
    qint64 outroItem = 0;
    qint64 outroProduto = 0;
    ConferenciaEtiquetas c;
};

} // namespace

TEST_F(ConferenciaEtiquetasTest, CadaLeituraEAceitaOuRecusadaComSuaMensagem)
{
    const QString a = etiqueta(ordem.item, codigoProduto, 1);
    const QString b = etiqueta(ordem.item, codigoProduto, 2);
    const QString emCaixa = etiqueta(ordem.item, codigoProduto, 3);
    const QString outroItemMesmoProduto = etiqueta(outroItem, codigoProduto, 4);
    const QString outroProdutoMesmoItem = etiqueta(ordem.item, outroProduto, 5);
    const QString outroItemEProduto = etiqueta(outroItem, outroProduto, 6);
    const QString naoGravada = etiqueta(ordem.item, codigoProduto, 7);
    const qint64 idA = gravada(a);
    const qint64 idB = gravada(b);
    const qint64 caixa = db.box(ordem, {{"NUMERO_CAIXA", QStringLiteral("CX-77")}});
    gravada(emCaixa, {{"ID_LOTE_ENTRADA", caixa}});
    gravada(outroItemMesmoProduto);
    gravada(outroProdutoMesmoItem);
    gravada(outroItemEProduto);

    const QString invalido = QStringLiteral("Código de Barras Inválido, deverá possuir 22 posições!");
    const QString jaLida = QStringLiteral("Etiqueta já Lida!");
    const QString deOutroProduto = QStringLiteral("Etiqueta pertence ao produto (%1), diferente do produto da produção!")
                                       .arg(outroProduto, 8, 10, QLatin1Char('0'));
    const struct { QString codigo; QString mensagem; } leituras[] = {
        {QStringLiteral("123"), invalido},
        {a.left(21), invalido},
        {a + QLatin1Char('9'), invalido},
        {outroItemMesmoProduto, QStringLiteral("Etiqueta Lida não pertence a ordem de Produção Selecionada !")},
        {naoGravada, QStringLiteral("Etiqueta Interna não encontrada!")},
        {emCaixa, QStringLiteral("Etiqueta interna já foi lida já na montagem da caixa ( CX-77)!")},
        {a, QString()},
        {a, jaLida},
        // From here on the label read last fixes the product, before the order item counts.
        {outroProdutoMesmoItem, deOutroProduto},
        {outroItemEProduto, deOutroProduto},
        {b, QString()},
        {b, jaLida},
    };
    for (const auto& l : leituras) {
        const ResultadoConferencia r = c.confere(l.codigo);
        EXPECT_EQ(r.aceita, l.mensagem.isEmpty()) << l.codigo.toStdString();
        EXPECT_EQ(r.mensagem, l.mensagem) << l.codigo.toStdString();
    }

    ASSERT_EQ(c.lidas().size(), 2);
    EXPECT_EQ(c.lidas()[0].CODIGO_BARRA, a);
    EXPECT_EQ(c.lidas()[0].ID, double(idA));
    EXPECT_EQ(c.lidas()[0].CODIGO_PRODUTO, double(codigoProduto));
    EXPECT_EQ(c.lidas()[1].CODIGO_BARRA, b);
    EXPECT_EQ(c.lidas()[1].ID, double(idB));
}

TEST_F(ConferenciaEtiquetasTest, OProdutoDaUltimaLidaValeTambemParaAsQueOAberturaRepoe)
{
    // The labels of the box put back by the station count as read: a repeat is refused and
    // another product than the last one's is refused before the database is asked.
    TEtiquetaInterna lida;
    lida.CODIGO_BARRA = etiqueta(ordem.item, outroProduto, 1);
    lida.CODIGO_PRODUTO = double(outroProduto);
    lida.ID = 99;
    c.adiciona(lida);
    const QString mesma = lida.CODIGO_BARRA;
    const QString nova = etiqueta(ordem.item, codigoProduto, 2);
    gravada(nova);
    EXPECT_EQ(c.confere(mesma).mensagem, QStringLiteral("Etiqueta já Lida!"));
    EXPECT_EQ(c.confere(nova).mensagem,
              QStringLiteral("Etiqueta pertence ao produto (%1), diferente do produto da produção!")
                  .arg(codigoProduto, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(c.lidas().size(), 1);
}

TEST_F(ConferenciaEtiquetasTest, CampoQueNaoENumeroEErroDeConversao)
{
    // A letter in the order item, in the product or in the number of a 22-character code.
    const QString boa = etiqueta(ordem.item, codigoProduto, 1);
    gravada(boa);
    for (int posicao : {3, 14, 20}) {
        QString codigo = boa;
        codigo[posicao] = QLatin1Char('X');
        EXPECT_THROW(c.confere(codigo), ErroConversaoEtiquetaInterna) << codigo.toStdString();
    }
    EXPECT_TRUE(c.lidas().isEmpty());
    EXPECT_TRUE(c.confere(boa).aceita);
}
