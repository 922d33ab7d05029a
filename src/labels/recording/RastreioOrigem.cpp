/*
 * Reads one traced reception item and turns its row into a TRastreioOrigem, working out here the
 * balance still to produce.
 */
#include "labels/recording/RastreioOrigem.h"

#include "db/Query.h"
#include "labels/recording/ConsultasGravacao.h"

namespace etq::labels {

TRastreioOrigem BuscaRastreioOrigem(const QString& nomeBanco, const QVariant& idRastreioOrigem)
{
    db::Query q(nomeBanco);
    q.setSql(sql::rastreioOrigem());
    q.setParam(QStringLiteral("id_rastreio_origem"), idRastreioOrigem);
    q.open();
    TRastreioOrigem r;
    // With no row, the record is returned default-constructed and no balance is computed.
    if (q.isEmpty())
        return r;
    r.idOrdemRecebimento = q.fieldByName(QStringLiteral("ID_ORDEM_RECEBIMENTO")).value();
    r.dataRecebimento = q.fieldByName(QStringLiteral("DATA_RECEBIMENTO")).asDateTime();
    r.idRastreioOrigem = q.fieldByName(QStringLiteral("ID_RASTREIO_ORIGEM")).value();
    r.unidadeMedida = q.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).asString();
    r.pesoRecepcionado = q.fieldByName(QStringLiteral("PESO_RECEPCIONADO")).asFloat();
    r.pesoProduzido = q.fieldByName(QStringLiteral("PESO_PRODUZIDO")).asFloat();
    // The balance is received minus produced: 500 received and 320 produced leave 180, and
    // production above reception gives a negative balance.
    r.saldoProduzir = r.pesoRecepcionado - r.pesoProduzido;
    return r;
}

} // namespace etq::labels
