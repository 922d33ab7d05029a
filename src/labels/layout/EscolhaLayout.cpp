/*
 * Answers the station's layout questions with one query each, built from the ConsultasLayout
 * statements. The station's values are bound as parameters, and the answers are plain numbers or
 * flags. The primary layout falls back from the order item to the product's material, and the
 * slaughter destination falls back from the sales order to the default one. Only the material path
 * talks to the operator, through a message dialog.
 */
#include "labels/layout/EscolhaLayout.h"

#include "db/Query.h"
#include "labels/layout/ConsultasLayout.h"
#include "labels/layout/ValoresTexto.h"
#include "session/Operator.h"

namespace etq::labels {

namespace {

void defineOuNulo(db::Query& q, const QString& nome, const QVariant& valor)
{
    // Null values go through setNull, so the parameter is SQL NULL; in a WHERE equality this
    // matches no row.
    if (valor.isNull())
        q.setNull(nome);
    else
        q.setParam(nome, valor);
}

void avisaLayoutInativo(const QString& id)
{
    session::Message m;
    m.style = session::MessageStyle::StationDialog;
    m.icon = session::MessageIcon::Error;
    m.text = QStringLiteral("Layout (") + id
        + QStringLiteral(") encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a copia!");
    m.buttons = {session::AnswerOk};
    m.defaultButton = session::AnswerOk;
    session::askOperator(m);
}

} // namespace

double BuscaLayoutImpressao(const ProdutoLayout& produto, const QString& operacao, bool informarLayoutReprocesso)
{
    // Reprint ("RE") skips the order item entirely. Reprocess mode uses the reprocess layout only
    // when informarLayoutReprocesso is also set; for example, "RP" with false still asks for the
    // normal layout.
    if (operacao != QLatin1String("RE")) {
        db::Query ordem;
        ordem.setSql(sql::layoutOrdem());
        ordem.setText(QStringLiteral("layout_reprocesso"),
                      informarLayoutReprocesso && operacao == QLatin1String("RP") ? QStringLiteral("S")
                                                                                   : QStringLiteral("N"));
        defineOuNulo(ordem, QStringLiteral("codigo_produto"), produto.codigoProduto);
        defineOuNulo(ordem, QStringLiteral("id_tabela_pcp"), produto.idTabelaPcp);
        ordem.open();
        if (!ordem.isEmpty())
            return ordem.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).asFloat();
    }
    db::Query material;
    material.setSql(sql::layoutMaterial());
    defineOuNulo(material, QStringLiteral("CODIGO_PRODUTO"), produto.codigoProduto);
    material.open();
    const QVariant id = material.isEmpty() ? QVariant() : material.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).value();
    const double ativo = material.isEmpty() ? 0 : material.fieldByName(QStringLiteral("ATIVO")).asFloat();
    // No row counts as inactive, so the warning also appears when the product has no material
    // layout, and 0 is then returned. The warning never stops the caller.
    if (ativo == 0)
        avisaLayoutInativo(textoNumeroGeral(id));
    return id.isNull() ? 0 : id.toDouble();
}

double buscaLayoutImpressaoSecundario(const ProdutoLayout& produto)
{
    db::Query q;
    q.setSql(sql::layoutSecundario());
    defineOuNulo(q, QStringLiteral("codigo_produto"), produto.codigoProduto);
    defineOuNulo(q, QStringLiteral("id_tabela_pcp"), produto.idTabelaPcp);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("ATIVO")).asFloat() != 1)
        return 0;
    return q.fieldByName(QStringLiteral("ID_LAYOUT_EXP_SECUNDARIO")).asFloat();
}

bool ImprimirEtiqueta(const QString& codigoProduto, bool painelProcessoVisivel, const QVariant& idLinhaProducao,
                      const QVariant& idProcesso)
{
    db::Query produto;
    produto.setSql(sql::imprimirEtiquetaProduto());
    produto.setText(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    produto.open();
    // The product's flag is checked first. Without the process panel, that flag alone decides.
    if (produto.isEmpty() || produto.field(0).asFloat() != 1)
        return false;
    if (!painelProcessoVisivel)
        return true;
    db::Query processo;
    processo.setSql(sql::processoLinha());
    defineOuNulo(processo, QStringLiteral("id_linha_producao"), idLinhaProducao);
    defineOuNulo(processo, QStringLiteral("id_processo"), idProcesso);
    processo.open();
    if (processo.isEmpty())
        return true;
    return processo.fieldByName(QStringLiteral("IMPRIMIR_ETIQUETA")).asFloat() == 1;
}

bool LoteAbateTesteiraDestino(const QVariant& idOrdemVenda)
{
    db::Query q;
    q.setSql(sql::loteAbateDestinoOrdem());
    defineOuNulo(q, QStringLiteral("id_ordem_venda"), idOrdemVenda);
    q.open();
    if (q.isEmpty()) {
        q.setSql(sql::loteAbateDestinoPadrao());
        q.open();
    }
    // When the order has no destination row, the same query object is reused with the default
    // statement. The flag must be exactly 1 for slaughter lots to appear.
    return !q.isEmpty() && q.field(0).asFloat() == 1;
}

} // namespace etq::labels
