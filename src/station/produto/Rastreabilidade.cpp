/*
 * Reads one traceability row for an order item and turns its heads, produced, group and
 * composition counts into the four figures shown; any exception from the query is logged and
 * yields no figures, the same as an empty result.
 */
#include "station/produto/Rastreabilidade.h"

#include "db/Query.h"
#include "station/consultas/ConsultasRastreabilidade.h"

#include <QDebug>

#include <cmath>
#include <exception>

namespace etq::station {

namespace {

// Two decimals, halves away from zero (as the database's ROUND).
double duasCasas(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

std::optional<PecasRastreabilidade> buscaRastreabilidade(const QString& codigoProduto, const QVariant& idItemTabelaPcp)
{
    try {
        db::Query q;
        q.setSql(sql::rastreabilidade());
        q.setText(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
        q.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), idItemTabelaPcp);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        const double cabecas = q.fieldByName(QStringLiteral("CABECAS")).asFloat();
        const double produzidas = q.fieldByName(QStringLiteral("PRODUZIDAS")).asFloat();
        const double grupo = q.fieldByName(QStringLiteral("GRUPO")).asFloat();
        const double composicao = q.fieldByName(QStringLiteral("COMPOSICAO")).asFloat();
        PecasRastreabilidade r;
        r.pecasTotais = duasCasas(cabecas);
        // Only the total and the remainder are rounded; the produced counts keep whatever the
        // query returned.
        r.produzidas = produzidas;
        r.produzidasGrupo = grupo + composicao;
        // Worked number: cabecas 100, produzidas 40, grupo 10, composicao 5 gives produzidasGrupo
        // 15 and restante 100 − 55 = 45.
        r.restante = duasCasas(cabecas - (produzidas + grupo + composicao));
        return r;
    } catch (const std::exception& erro) {
        qWarning().noquote() << "rastreabilidade:" << erro.what();
        return std::nullopt;
    }
}

} // namespace etq::station
