/*
 * Each function builds its own query, binds its parameters, opens it and reads only the first row,
 * mapping an empty result to nullopt, false or an empty string. Several chain queries:
 * destinoAbate falls back to the default destination, ordemDaEtiqueta parses the label before
 * asking for the order and may then swap the product for a technical-sheet one, and
 * verificaPrateleira walks a company parameter, the product's sequence, its shelf positions and
 * its free positions, stopping at the first that yields nothing.
 */
#include "station/produto/VerificacoesProduto.h"

#include "db/Query.h"
#include "session/Lookups.h"
#include "station/codigos/EtiquetaOrdem.h"
#include "station/consultas/ConsultasProduto.h"

namespace etq::station {

namespace {

// The caller sets the SQL and parameters; the flags come back as floats and are truncated to int,
// so 1.0 becomes 1.
std::optional<Destino> leDestino(db::Query& q)
{
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Destino d;
    d.UTILIZA_CONTROLE_PECA = int(q.fieldByName(QStringLiteral("UTILIZA_CONTROLE_PECA")).asFloat());
    d.DATA_PRODUCAO_DATA_ABATE = int(q.fieldByName(QStringLiteral("DATA_PRODUCAO_DATA_ABATE")).asFloat());
    d.LOTE_ABATE_TESTEIRA = int(q.fieldByName(QStringLiteral("LOTE_ABATE_TESTEIRA")).asFloat());
    d.EXIGE_ETIQUETA_INTERNA = int(q.fieldByName(QStringLiteral("EXIGE_ETIQUETA_INTERNA")).asFloat());
    return d;
}

} // namespace

std::optional<bool> produtoComEan(const QString& codigoProduto)
{
    db::Query q;
    q.setSql(sql::produtoComEan());
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // A row whose flag is anything but exactly 1 gives false, which callers can tell apart from
    // nullopt for no row.
    return q.fieldByName(QStringLiteral("UTILIZA_PRE_PESAGEM")).asFloat() == 1;
}

bool produtoBloqueado(const QString& codigoProduto)
{
    db::Query q;
    q.setSql(sql::bloqueioProduto());
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    q.open();
    // No row counts as not blocked; only the first column equal to "B" blocks.
    return !q.isEmpty() && q.field(0).asString() == QLatin1String("B");
}

std::optional<Destino> destinoAbate(const QVariant& idOrdemVenda)
{
    // A null sales order skips its own query, and an order whose query finds no row also falls
    // through to the default.
    if (!idOrdemVenda.isNull()) {
        db::Query q;
        q.setSql(sql::destinoOrdemVenda());
        q.setParam(QStringLiteral("ID_ORDEM_VENDA"), idOrdemVenda);
        if (auto d = leDestino(q))
            return d;
    }
    return destinoPadrao();
}

std::optional<Destino> destinoPadrao()
{
    db::Query q;
    q.setSql(sql::destinoPadrao());
    return leDestino(q);
}

std::optional<SituacaoOrdem> situacaoOrdem(const QVariant& idOrdem, const QString& codigoProduto)
{
    db::Query q;
    q.setSql(sql::situacaoOrdem());
    q.setParam(QStringLiteral("ID_TABELA_PCP"), idOrdem);
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    SituacaoOrdem s;
    s.SITUACAO = q.fieldByName(QStringLiteral("SITUACAO")).asString();
    s.OPERACAO = q.fieldByName(QStringLiteral("OPERACAO")).asString();
    s.DATA_ABATE = q.fieldByName(QStringLiteral("DATA_ABATE")).value().toDateTime();
    s.IMPRIMIR_DATA_ABATE_REPROCESSO = q.fieldByName(QStringLiteral("IMPRIMIR_DATA_ABATE_REPROCESSO")).value();
    return s;
}

QString descricaoLote(const QVariant& numeroLote, qint64 empresa)
{
    // The company code is formatted into the filter text; a missing row gives an empty QString
    // through toString.
    return session::BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("NUMERO_LOTE"), numeroLote,
                               session::SqlLiteral(" codigo_empresa = %1").arg(empresa))
        .toString();
}

QString produtoDoEan(const QString& ean, qint64 empresa)
{
    db::Query q;
    q.setSql(sql::produtoPorEan());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    q.setParam(QStringLiteral("CODIGO_EAN"), ean);
    q.open();
    // The first column of the first row is the product code.
    return q.isEmpty() ? QString() : q.field(0).asString();
}

bool usuarioAlteraDataImpressa(const QString& usuario)
{
    db::Query q;
    q.setSql(sql::permiteAlterarDataImpressa());
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    // No row or any value other than 1 denies the change.
    return !q.isEmpty() && q.field(0).asFloat() == 1;
}

std::optional<OrdemDaEtiqueta> ordemDaEtiqueta(const QString& textoEtiqueta, qint64 idProcesso)
{
    const auto etiqueta = leEtiquetaOrdem(textoEtiqueta);
    // A text that cannot be an order id names no order: nothing is asked of the database.
    if (!etiqueta || !etiqueta->id)
        return std::nullopt;
    db::Query q;
    q.setSql(sql::buscaOP());
    q.setParam(QStringLiteral("ID_TABELA_PCP"), *etiqueta->id);
    q.setParam(QStringLiteral("ID_PROCESSO"), idProcesso);
    q.setParam(QStringLiteral("TIPO_ETIQUETA"), etiqueta->tipo);
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), etiqueta->codigoProduto);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    OrdemDaEtiqueta o;
    // The database's id and product replace those parsed from the label.
    o.idTabelaPcp = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asInteger();
    o.codigoProduto = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
    // Only "OP" labels of a grouped process swap the product, taking the first technical-sheet
    // row; with no such row the product becomes empty while the order is still returned.
    if (etiqueta->tipo == QLatin1String("OP") && q.fieldByName(QStringLiteral("POSSUI_PROCESSO_AGRUPADO")).asFloat() != 0) {
        db::Query f;
        f.setSql(sql::produtoFichaTecnica());
        f.setParam(QStringLiteral("CODIGO_PRODUTO"), o.codigoProduto);
        f.open();
        o.codigoProduto = f.isEmpty() ? QString() : f.field(0).asString();
    }
    return o;
}

Prateleira verificaPrateleira(const QString& origemLogin, qint64 empresa, const QString& codigoProduto)
{
    Prateleira p;
    // Origins "D" and "E" share one parameter column and "M" uses another; any other origin leaves
    // the column empty and control off.
    const QString coluna = (origemLogin == QLatin1String("D") || origemLogin == QLatin1String("E"))
                               ? QStringLiteral("UTILIZA_ESTOCAGEM_PRODUCAO")
                               : origemLogin == QLatin1String("M") ? QStringLiteral("UTILIZA_ESTOCAGEM_MIUDOS")
                                                                   : QString();
    if (coluna.isEmpty())
        return p;
    // The company parameter must be exactly 1 for shelf control to be checked further.
    if (session::BuscaCampo(QStringLiteral("ORBIS_PCP.PARAMETROS"), coluna, QStringLiteral("CODIGO_EMPRESA"), empresa)
            .toDouble() != 1)
        return p;
    db::Query seq;
    seq.setSql(sql::sequencialProduto());
    seq.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    seq.open();
    if (seq.isEmpty())
        return p;
    // The product's sequence from the first column feeds both shelf queries below.
    const QVariant sequencial = seq.field(0).value();
    db::Query posicoes;
    posicoes.setSql(sql::verificaPrateleira());
    posicoes.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial);
    posicoes.open();
    if (posicoes.isEmpty())
        return p;
    // Control applies as soon as the product has shelf positions; the type then depends only on
    // whether the free-position query returns a row.
    p.controla = true;
    db::Query livres;
    livres.setSql(sql::prateleiraProduto());
    livres.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"), sequencial);
    livres.open();
    p.tipo = livres.isEmpty() ? QStringLiteral("A") : QStringLiteral("P");
    return p;
}

} // namespace etq::station
