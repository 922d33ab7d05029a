// Which layouts a box gets and whether a product prints at all, as the station asks when
// it builds a label job; and the values a layout's SQL receives from the job's record.
// A real host database; the operator's answer to the inactive-layout warning is scripted.
#include "labels/layout/EscolhaLayout.h"
#include "labels/layout/ParametrosEtiqueta.h"
#include "session/Operator.h"
#include "session/Terminal.h"
#include "support/HostDb.h"

#include <gtest/gtest.h>

using namespace etq;
using namespace etq::labels;

namespace {

// The operator: every message recorded and answered with OK.
class OperadorGravado : public session::OperatorChannel {
public:
    // The channel is registered for exactly this object's lifetime and cleared in the destructor,
    // so messages from a later test are never recorded into a destroyed fixture member.
    OperadorGravado() { session::setOperatorChannel(this); }
    ~OperadorGravado() override { session::setOperatorChannel(nullptr); }
    session::Answer show(const session::Message& m) override
    {
        // Every message is kept so tests can check how many were shown and their style, text and
        // buttons. The reply is always OK, which is the scripted answer to the inactive-layout
        // warning.
        mensagens.push_back(m);
        return session::AnswerOk;
    }
    std::vector<session::Message> mensagens;
};

// Each test gets one line and one product, and an order for that product on the line. It also gets
// three distinct layouts: the order item's, the item's reprocessing one and the material's.
// Because the three ids differ, a result shows which source the lookup used.
class EscolhaLayout : public ::testing::Test {
protected:
    EscolhaLayout()
    {
        linha = db.line();
        produto = db.product();
        // The lookups take the product's code, not its id; the fixture makes the code the id plus
        // 1000, so product 5 is looked up as "1005".
        codigo = QString::number(1000 + produto);
        itemLayout = db.layout();
        reprocesso = db.layout();
        materialLayout = db.layout();
        // The material's layout is set apart from the item's so the reprint path and the no-item
        // path can be told from the item path.
        db.update(QStringLiteral("ORBIS_MAT.MATERIAL"), {{"ID_LAYOUT_EXP", materialLayout}},
                  QStringLiteral("CODIGO_MATERIAL = :m"), {{"m", produto}});
        // The order item carries itemLayout as its normal layout and reprocesso as its
        // reprocessing layout.
        ordem = db.order(linha, produto, {},
                         {{"ID_LAYOUT_EXP", itemLayout}, {"ID_LAYOUT_EXP_REPROCESSO", reprocesso}});
    }
    // These are the product details for the fixture's own product and order; tests that need
    // another product or none build their own pair instead.
    ProdutoLayout detalhes() const { return {codigo, ordem.order}; }

    test::HostDb db;
    OperadorGravado operador;
    qint64 linha = 0, produto = 0, itemLayout = 0, reprocesso = 0, materialLayout = 0;
    QString codigo;
    test::OrderIds ordem;
};

} // namespace

// The expected source depends on the case. "PR" always gives the item's layout. "RP" gives the
// reprocessing layout only when the caller says it is reprocessing. "RE" takes the material's
// layout and ignores the item.
TEST_F(EscolhaLayout, LayoutPrimarioPorOperacao)
{
    struct Caso {
        const char* operacao;
        bool informarReprocesso;
        qint64 esperado;
    };
    const Caso casos[] = {
        {"PR", false, itemLayout},
        {"PR", true, itemLayout},
        {"RP", false, itemLayout},
        {"RP", true, reprocesso},
        // Reprint mode never reads the order item: the material's layout.
        {"RE", true, materialLayout},
    };
    for (const Caso& c : casos) {
        // The trace reads, for example, "RP informa", so a failing case names its operation and
        // flag.
        SCOPED_TRACE(std::string(c.operacao) + (c.informarReprocesso ? " informa" : ""));
        // BuscaLayoutImpressao returns a double, so the expected id is converted before comparing.
        EXPECT_EQ(BuscaLayoutImpressao(detalhes(), QString::fromLatin1(c.operacao), c.informarReprocesso),
                  double(c.esperado));
    }
    // All layouts here are active, so no case may trigger the inactive-layout warning.
    EXPECT_TRUE(operador.mensagens.empty());
}

// The second product's material has a layout, but the order holds no item for it. The lookup then
// falls back to the material's layout.
TEST_F(EscolhaLayout, SemItemNaOrdemUsaOLayoutDoMaterial)
{
    const qint64 outro = db.product();
    db.update(QStringLiteral("ORBIS_MAT.MATERIAL"), {{"ID_LAYOUT_EXP", materialLayout}},
              QStringLiteral("CODIGO_MATERIAL = :m"), {{"m", outro}});
    EXPECT_EQ(BuscaLayoutImpressao({QString::number(1000 + outro), ordem.order}, QStringLiteral("PR"), false),
              double(materialLayout));
    // Product details closed: no item, the material of no product.
    EXPECT_EQ(BuscaLayoutImpressao({}, QStringLiteral("PR"), false), 0.0);
}

// The item exists, but its layout is null. The result is 0, not the material's layout: the
// fallback applies only when there is no item at all.
TEST_F(EscolhaLayout, ItemSemLayoutDaZeroSemCairNoMaterial)
{
    db.update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"ID_LAYOUT_EXP", QVariant()}},
              QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", ordem.item}});
    EXPECT_EQ(BuscaLayoutImpressao(detalhes(), QStringLiteral("PR"), false), 0.0);
}

// In reprint mode an inactive material layout raises one station dialog with only an OK button.
// The lookup still returns the layout's id, not 0.
TEST_F(EscolhaLayout, LayoutInativoDoMaterialAvisaMasDevolveOId)
{
    db.update(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"), {{"ATIVO", 0}}, QStringLiteral("ID_LAYOUT_EXP = :l"),
              {{"l", materialLayout}});
    EXPECT_EQ(BuscaLayoutImpressao(detalhes(), QStringLiteral("RE"), false), double(materialLayout));
    ASSERT_EQ(operador.mensagens.size(), 1u);
    EXPECT_EQ(operador.mensagens[0].style, session::MessageStyle::StationDialog);
    EXPECT_EQ(operador.mensagens[0].text,
              QStringLiteral("Layout (%1) encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!")
                  .arg(materialLayout));
    EXPECT_EQ(operador.mensagens[0].buttons, QList<session::Answer>{session::AnswerOk});
}

// A material with no layout still raises the same warning, with empty parentheses where the id
// goes, and the lookup returns 0.
TEST_F(EscolhaLayout, MaterialSemLayoutAvisaComIdVazio)
{
    db.update(QStringLiteral("ORBIS_MAT.MATERIAL"), {{"ID_LAYOUT_EXP", QVariant()}},
              QStringLiteral("CODIGO_MATERIAL = :m"), {{"m", produto}});
    EXPECT_EQ(BuscaLayoutImpressao(detalhes(), QStringLiteral("RE"), false), 0.0);
    ASSERT_EQ(operador.mensagens.size(), 1u);
    EXPECT_TRUE(operador.mensagens[0].text.startsWith(QStringLiteral("Layout () encontra-se Inativo!")));
}

// The secondary layout is 0 until the item names one. It then returns that id, and drops back to 0
// once the layout's ATIVO is null, so a null flag counts as inactive.
TEST_F(EscolhaLayout, SecundarioSoQuandoAtivo)
{
    EXPECT_EQ(buscaLayoutImpressaoSecundario(detalhes()), 0.0);
    const qint64 secundario = db.layout();
    db.update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"ID_LAYOUT_EXP_SECUNDARIO", secundario}},
              QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", ordem.item}});
    EXPECT_EQ(buscaLayoutImpressaoSecundario(detalhes()), double(secundario));
    db.update(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"), {{"ATIVO", QVariant()}}, QStringLiteral("ID_LAYOUT_EXP = :l"),
              {{"l", secundario}});
    EXPECT_EQ(buscaLayoutImpressaoSecundario(detalhes()), 0.0);
}

// The product's IMPRIMIR_ETIQUETA_PRODUCAO flag decides first, and an unknown code gives false.
// The process flag counts only when the panel argument is true and the line actually has that
// process. In the last case the process id plus 1000 is not on the line, so the product's true
// stands.
TEST_F(EscolhaLayout, ImprimirEtiquetaPeloProdutoEPeloProcesso)
{
    const qint64 processo = db.process(linha, {{"IMPRIMIR_ETIQUETA", 0}});
    const qint64 semEtiqueta = db.product({{"IMPRIMIR_ETIQUETA_PRODUCAO", 0}});
    struct Caso {
        const char* nome;
        QString codigo;
        bool painel;
        QVariant processo;
        bool esperado;
    };
    const Caso casos[] = {
        {"ProdutoImprime", codigo, false, QVariant(), true},
        {"ProdutoNaoImprime", QString::number(1000 + semEtiqueta), false, QVariant(), false},
        {"ProdutoDesconhecido", QStringLiteral("999999"), false, QVariant(), false},
        {"ProcessoNaoImprime", codigo, true, processo, false},
        {"ProcessoSemPainelNaoConta", codigo, false, processo, true},
        {"ProcessoQueALinhaNaoTem", codigo, true, processo + 1000, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ImprimirEtiqueta(c.codigo, c.painel, linha, c.processo), c.esperado);
    }
    // Turning the flag on for every line process makes the panel case print. This shows the
    // earlier false came from the process flag.
    db.exec(QStringLiteral("UPDATE ORBIS_PCP.LINHA_PRODUCAO_PROCESSO SET IMPRIMIR_ETIQUETA = 1"));
    EXPECT_TRUE(ImprimirEtiqueta(codigo, true, linha, processo));
}

// Order 10 points at destination 1, which has the teste flag, so the result is true. With no
// order, the default domestic destination is used; none exists yet, so the result is false.
TEST_F(EscolhaLayout, LoteAbateDoDestinoDaOrdemOuDoPadrao)
{
    db.insert(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
              {{"ID_DESTINO_ABATE", 1}, {"LOTE_ABATE_TESTEIRA", 1}, {"MERCADO_INTERNO", 0}, {"TIPO_DESTINO", QStringLiteral("E")}});
    db.insert(QStringLiteral("ORBIS_VEN.ORDEM_VENDA"), {{"ID_ORDEM_VENDA", 10}, {"ID_DESTINO_ABATE", 1}});
    EXPECT_TRUE(LoteAbateTesteiraDestino(10));
    // No sales order: the default domestic destination, which is missing here.
    EXPECT_FALSE(LoteAbateTesteiraDestino(QVariant()));
    db.insert(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
              {{"ID_DESTINO_ABATE", 2}, {"LOTE_ABATE_TESTEIRA", 1}, {"MERCADO_INTERNO", 1}, {"TIPO_DESTINO", QStringLiteral("D")}});
    // Order 99 was never inserted, so, like the null order, it falls back to domestic destination
    // 2, which now exists with the flag set.
    EXPECT_TRUE(LoteAbateTesteiraDestino(99));
    db.update(QStringLiteral("ORBIS_PEC.DESTINO_ABATE"), {{"LOTE_ABATE_TESTEIRA", 0}}, QStringLiteral("ID_DESTINO_ABATE = 1"));
    // Order 10 keeps its own destination even though the domestic default is flagged, so clearing
    // destination 1's flag gives false.
    EXPECT_FALSE(LoteAbateTesteiraDestino(10));
}

// Only placeholders the builder knows become entries; NAO_PREVISTO is skipped. Lookups succeed
// with names whose case differs from the SQL, such as :numero_caixa and "maquina".
TEST(ParametrosEtiqueta, ListaZplSoComOsNomesDoSqlETipados)
{
    test::HostDb db;
    const qint64 estacao = db.deviceParameters();
    const qint64 linha = db.line();
    TEtiqueta e;
    e.numeroCaixa = QStringLiteral("000000042");
    e.pesoLiquido = 10.5;
    e.qtdPC = 3;
    e.idLinhaProducao = double(linha);
    e.codigoEmpresa = 77;
    e.dataProducao = QDateTime(QDate(2026, 12, 15), QTime(6, 0));
    const TParametrosEtiquetaList lista = MontaParametrosEtiquetaZPL(
        e, QStringLiteral("SELECT 1 FROM DUAL WHERE :numero_caixa = :PESO AND :MAQUINA = :QUANTIDADE "
                          "AND :DATA = :CODIGO_EMPRESA AND :BANDA = :NAO_PREVISTO"));
    // The eight placeholders yield seven entries, because the unknown name is left out.
    EXPECT_EQ(lista.Count(), 7);
    struct Esperado {
        const char* nome;
        int tipo;
        QVariant valor;
    };
    // MAQUINA is the station's parameter-row id as text. With a line set, CODIGO_EMPRESA is the
    // database's default company, not the job's 77. QUANTIDADE is typed as float but holds the
    // integer 3.
    const Esperado esperados[] = {
        {"NUMERO_CAIXA", TipoTexto, QStringLiteral("000000042")},
        {"maquina", TipoTexto, QString::number(estacao)},
        {"DATA", TipoDataHora, e.dataProducao},
        {"PESO", TipoFlutuante, 10.5},
        {"QUANTIDADE", TipoFlutuante, qint64(3)},
        {"CODIGO_EMPRESA", TipoFlutuante, double(db.defaultCompany())},
        {"BANDA", TipoInteiro, qint64(0)},
    };
    for (const Esperado& x : esperados) {
        SCOPED_TRACE(x.nome);
        const TParametrosEtiqueta* p = lista.GetParam(QString::fromLatin1(x.nome));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tipoDados, x.tipo);
        EXPECT_EQ(p->valor, x.valor);
    }
    EXPECT_EQ(lista.GetParam(QStringLiteral("NAO_PREVISTO")), nullptr);
    // The first entry is named NUMERO_CAIXA in upper case although the SQL spelled it in lower
    // case. An index past the end gives a null pointer rather than failing.
    EXPECT_EQ(lista.Get(0)->nome, QStringLiteral("NUMERO_CAIXA"));
    EXPECT_EQ(lista.Get(7), nullptr);
}

// Unlike the ZPL list, every placeholder gets a parameter in SQL order, and unknown names such as
// X get null. The seven placeholders give seven parameters.
TEST(ParametrosEtiqueta, ClassicoNaOrdemDoSqlComDesconhecidosNulos)
{
    test::HostDb db;
    TEtiqueta e;
    e.numeroCaixa = QStringLiteral("7");
    e.codigoEmpresa = 5;   // no line: the job's company
    e.dataValidade = QDateTime(QDate(2027, 2, 1), QTime(13, 0));
    const QVector<db::Param> p = ParametrosLayoutClassico(
        e, QStringLiteral("SELECT 1 FROM DUAL WHERE :X = :DATA_VALIDADE AND :empresa = :NUMERO_CAIXA "
                          "AND :MAQUINA = :PRODUTO_SIMILAR AND :ID_CARCACA_PESAGEM = 0"));
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[0].name, QStringLiteral("X"));
    EXPECT_TRUE(p[0].value.isNull());
    // DATA_VALIDADE is passed as a date only: the 13:00 of the job's value is dropped.
    EXPECT_EQ(p[1].value, QVariant(QDate(2027, 2, 1)));
    EXPECT_EQ(p[2].name, QStringLiteral("empresa"));
    // With no line set, "empresa" takes the job's own company 5, as a double.
    EXPECT_EQ(p[2].value, QVariant(5.0));
    EXPECT_EQ(p[3].value, QVariant(QStringLiteral("7")));
    EXPECT_EQ(p[4].value, QVariant(QString()));   // no parameter row for this workstation
    EXPECT_EQ(p[5].value, QVariant(QString()));
    // ID_CARCACA_PESAGEM is bound as 0.0 here.
    EXPECT_EQ(p[6].value, QVariant(0.0));
}
