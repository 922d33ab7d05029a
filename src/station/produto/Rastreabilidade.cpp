#include "station/produto/Rastreabilidade.h"

#include "db/Query.h"
#include "station/consultas/ConsultasRastreabilidade.h"

#include <QDebug>

#include <exception>

namespace etq::station {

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
        PecasRastreabilidade r;
        r.pecasTotais = q.fieldByName(QStringLiteral("PECAS_TOTAIS")).asFloat();
        r.produzidas = q.fieldByName(QStringLiteral("PRODUZIDAS")).asFloat();
        r.produzidasGrupo = q.fieldByName(QStringLiteral("PRODUZIDAS_GRUPO")).asFloat();
        r.restante = q.fieldByName(QStringLiteral("RESTANTE")).asFloat();
        return r;
    } catch (const std::exception& erro) {
        qWarning().noquote() << "rastreabilidade:" << erro.what();
        return std::nullopt;
    }
}

} // namespace etq::station
