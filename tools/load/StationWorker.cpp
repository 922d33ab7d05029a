#include "load/StationWorker.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "host/HostRoutines.h"

#include <QElapsedTimer>

namespace etq::load {

namespace {

QVariant scalar(db::Connection& c, const QString& sql, const QVector<db::Param>& params = {})
{
    const db::ResultSet rs = c.execute(sql, params);
    return rs.rows.empty() || rs.rows.front().empty() ? QVariant() : rs.rows.front().front();
}

} // namespace

StationResult runStation(const StationOptions& options)
{
    StationResult result;
    auto c = db::Connection::open(options.location, options.user, options.password);
    host::registerHostRoutines(*c);
    const QString terminal = QStringLiteral("CARGA-%1").arg(options.station, 2, 10, QLatin1Char('0'));
    // The order item the station works on: the first open item of the plant.
    const db::ResultSet order = c->execute(QStringLiteral(
        "SELECT I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, I.SEQUENCIAL_PRODUTO, T.ID_LINHA_PRODUCAO "
        "FROM ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP "
        "ORDER BY I.ID_ITEM_TABELA_PCP"));
    if (order.rows.empty())
        throw db::DbError(QStringLiteral("the database has no production order to record boxes on"));
    const auto& o = order.rows.front();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < options.boxes; ++i) {
        QString number;
        try {
            c->startTransaction();
            const qint64 id = scalar(*c, QStringLiteral("SELECT ORBIS_PCP.SQ_LOTE_ENTRADA.NEXTVAL FROM DUAL")).toLongLong();
            number = QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'));
            const double peso = 10.0 + (i % 500) / 100.0;
            c->execute(QStringLiteral(
                "INSERT INTO ORBIS_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, DATA_IMPRESSA, "
                "SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, PRODUCAO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
                "ID_LINHA_PRODUCAO, NOME_TERMINAL, USUARIO_CRIACAO, DATA_CRIACAO) "
                "VALUES (:ID, :NUMERO, TRUNC(SYSDATE), SYSDATE, :PRODUTO, :PESO, 1, 1, :ORDEM, :ITEM, :LINHA, "
                ":TERMINAL, USER, SYSDATE)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("NUMERO"), number}, {QStringLiteral("PRODUTO"), o[2]},
                 {QStringLiteral("PESO"), peso}, {QStringLiteral("ORDEM"), o[0]}, {QStringLiteral("ITEM"), o[1]},
                 {QStringLiteral("LINHA"), o[3]}, {QStringLiteral("TERMINAL"), terminal}});
            c->execute(QStringLiteral(
                "BEGIN ORBIS_PCP.PKG_CONTA_CORRENTE_LOTE.INCLUIR(:ID, NULL, NULL, NULL, NULL, NULL, :PRODUTO, NULL, "
                ":NUMERO, SYSDATE, :PESO, NULL, 1, 'PRD', NULL, 0, 1); END;"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("PRODUTO"), o[2]}, {QStringLiteral("NUMERO"), number},
                 {QStringLiteral("PESO"), peso}});
            c->commit();
            result.committed << number;
        } catch (const db::DbError& e) {
            ++result.failed;
            if (result.error.isEmpty())
                result.error = e.text();
            try {
                c->rollback();
            } catch (const db::DbError&) {
            }
        }
    }
    result.seconds = clock.elapsed() / 1000.0;
    return result;
}

} // namespace etq::load
