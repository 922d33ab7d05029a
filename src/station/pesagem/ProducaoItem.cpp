/*
 * Database lookups around the production of an order item: the product's standard net weight, the
 * days allowed around the production date, the item's situation, and a check that concludes the
 * item once enough is produced. Each function opens its own query, and an empty result gives zero,
 * an empty string or an empty Peso.
 */
#include "station/pesagem/ProducaoItem.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "station/consultas/ConsultasPesagem.h"

namespace etq::station {

Peso PesoLiquidoPadrao(const QVariant& codigoProduto)
{
    // A DbError here yields Peso(), the same as no row, so callers cannot tell a failure from a
    // missing product. The other functions here let database errors propagate.
    try {
        db::Query q;
        q.setSql(sql::pesoLiquidoPadrao());
        q.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
        q.open();
        if (q.isEmpty())
            return Peso();
        return Peso::deValor(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).value());
    } catch (const db::DbError&) {
        return Peso();
    }
}

int diasLimiteProducao(const QVariant& codigoEmpresa)
{
    db::Query q;
    q.setSql(sql::diasLimiteProducao());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.open();
    // With no row the limit is 0 days, so janelaDataProducao collapses to the single day hoje.
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("DIAS_LIMITE_PRODUCAO")).value().toInt();
}

JanelaDataProducao janelaDataProducao(const QDate& hoje, int dias)
{
    // For example, with dias 3 the window runs from three days before hoje to three days after.
    return {hoje.addDays(-dias), hoje.addDays(dias)};
}

QString situacaoItem(const QVariant& idItemTabelaPcp)
{
    db::Query q;
    q.setSql(sql::situacaoItem());
    q.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), idItemTabelaPcp);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("SITUACAO")).value().toString();
}

bool VerificaQuantidadeProduzida(const ItemEmProducao& item)
{
    db::Query produzida;
    produzida.setSql(sql::quantidadeProduzida());
    produzida.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), item.idItemTabelaPcp);
    produzida.open();
    // Weighed products count kilograms (to the gram); units count boxes.
    Peso feito;
    if (!produzida.isEmpty()) {
        // For "U" the box count goes through Peso::deKg, so boxes and kilograms are compared the
        // same way against the planned quantity.
        if (item.tipoUnidadeMedida == QLatin1String("U"))
            feito = Peso::deKg(produzida.fieldByName(QStringLiteral("QUANTIDADE")).value().toDouble());
        else
            feito = Peso::deValor(produzida.fieldByName(QStringLiteral("PESO")).value());
    }

    db::Query planejada;
    planejada.setSql(sql::quantidadeProduzir());
    planejada.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), item.idItemTabelaPcp);
    planejada.setParam(QStringLiteral("CODIGO_PRODUTO"), item.codigoProduto);
    planejada.open();

    bool concluiu = false;
    if (!planejada.isEmpty()) {
        const Peso planejado = Peso::deValor(planejada.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).value());
        // With no produced row, feito stays zero, so only a planned quantity of zero or less
        // concludes. Planned 100.000 against 100.000 produced does conclude.
        if (planejado <= feito) {
            db::Query conclui;
            conclui.setSql(sql::concluiItem());
            conclui.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), item.idItemTabelaPcp);
            conclui.setParam(QStringLiteral("SEQUENCIAL_PRODUTO"),
                             planejada.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value());
            conclui.execSQL();
            // The result follows the rows the update touched, not just the comparison.
            concluiu = conclui.rowsAffected() > 0;
        }
    }

    // The database decides whether the whole order is done; asked after every box.
    if (item.idTabelaPcp.isValid() && !item.idTabelaPcp.isNull() && item.idTabelaPcp.toDouble() != 0) {
        // Runs whether or not the item was concluded. It is skipped only when the order id is
        // invalid, null or zero.
        db::Query encerra;
        encerra.setSql(sql::encerraOrdemProducao());
        encerra.setParam(QStringLiteral("id_tabela_pcp"), item.idTabelaPcp);
        encerra.execSQL();
    }
    return concluiu;
}

} // namespace etq::station
