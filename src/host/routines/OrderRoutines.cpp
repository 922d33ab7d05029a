// Production orders: their situation from the hours history, visibility in the line's
// shift, and closing an order whose items are all concluded.
#include "db/Query.h"
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

namespace {
QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args.at(i) : QVariant(); }

bool orderExists(db::Connection& c, const QVariant& order)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :ID"),
                  {{QStringLiteral("ID"), order}}).toLongLong() > 0;
}
} // namespace

void registerOrderRoutines(db::Connection& connection)
{
    // "Iniciada" while the order has an open history row ('A' running, 'S' stopped for a
    // while, no end time); "Encerrada" once closed; "Parada" when every history row has
    // ended; "Não Iniciada" before the first start. Null for an unknown order.
    connection.registerFunction(
        QStringLiteral("ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP"), 1,
        [](db::Connection& c, const QVariantList& args) -> QVariant {
            const QVariant order = arg(args, 0);
            if (!orderExists(c, order))
                return {};
            const auto open = scalar(c, QStringLiteral(
                "SELECT COUNT(*) FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP "
                "WHERE ID_TABELA_PCP = :ID AND SITUACAO IN ('A', 'S') AND DATA_FIM IS NULL"),
                {{QStringLiteral("ID"), order}});
            if (open.toLongLong() > 0)
                return QStringLiteral("Iniciada");
            const auto closed = scalar(c, QStringLiteral(
                "SELECT COUNT(*) FROM ORBIS_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :ID "
                "AND (DATA_ENCERRAMENTO IS NOT NULL OR SITUACAO = 'E')"),
                {{QStringLiteral("ID"), order}});
            if (closed.toLongLong() > 0)
                return QStringLiteral("Encerrada");
            const auto rows = scalar(c, QStringLiteral(
                "SELECT COUNT(*) FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP WHERE ID_TABELA_PCP = :ID"),
                {{QStringLiteral("ID"), order}});
            return rows.toLongLong() > 0 ? QStringLiteral("Parada") : QStringLiteral("Não Iniciada");
        });

    // The state of the order's current history row: the newest open row, else the newest row.
    connection.registerFunction(
        QStringLiteral("ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO"), 1,
        [](db::Connection& c, const QVariantList& args) -> QVariant {
            return scalar(c, QStringLiteral(
                "SELECT SITUACAO FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP WHERE ID_TABELA_PCP = :ID "
                "ORDER BY CASE WHEN DATA_FIM IS NULL THEN 0 ELSE 1 END, ID_HISTORICO_HORAS_TABELA_PCP DESC"),
                {{QStringLiteral("ID"), arg(args, 0)}});
        });

    // This plant keeps no shift plan: an order is visible on its own line (or when it names
    // no line) and hidden from other lines. Null for an unknown order.
    connection.registerFunction(
        QStringLiteral("ORBIS_PCP.PKG_LINHA_PRODUCAO.VISUALIZAOPTURNO"), 3,
        [](db::Connection& c, const QVariantList& args) -> QVariant {
            db::Query q(c);
            q.setSql(QStringLiteral(
                "SELECT ID_LINHA_PRODUCAO FROM ORBIS_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :ID"));
            q.setParam(QStringLiteral("ID"), arg(args, 0));
            q.open();
            if (q.isEmpty())
                return {};
            if (q.field(0).isNull() || arg(args, 1).isNull())
                return 1;
            return q.field(0).asFloat() == arg(args, 1).toDouble() ? 1 : 0;
        });

    // Closes the order once it has items and every one of them is concluded: the order is
    // marked closed and its open history rows end now.
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_TABELA_PCP.ENCERRA_ORDEM_PRODUCAO"),
        [](db::Connection& c, const QVariantList& args) {
            const QVariant order = arg(args, 0);
            const auto items = scalar(c, QStringLiteral(
                "SELECT COUNT(*) FROM ORBIS_PCP.ITEM_TABELA_PCP WHERE ID_TABELA_PCP = :ID"),
                {{QStringLiteral("ID"), order}}).toLongLong();
            const auto pending = scalar(c, QStringLiteral(
                "SELECT COUNT(*) FROM ORBIS_PCP.ITEM_TABELA_PCP "
                "WHERE ID_TABELA_PCP = :ID AND NVL(SITUACAO, 'A') <> 'C'"),
                {{QStringLiteral("ID"), order}}).toLongLong();
            if (items == 0 || pending > 0)
                return;
            exec(c, QStringLiteral(
                "UPDATE ORBIS_PCP.TABELA_PCP SET SITUACAO = 'E', DATA_ENCERRAMENTO = SYSDATE "
                "WHERE ID_TABELA_PCP = :ID AND DATA_ENCERRAMENTO IS NULL"),
                {{QStringLiteral("ID"), order}});
            exec(c, QStringLiteral(
                "UPDATE ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP SET DATA_FIM = SYSDATE "
                "WHERE ID_TABELA_PCP = :ID AND DATA_FIM IS NULL"),
                {{QStringLiteral("ID"), order}});
        });
}

} // namespace etq::host::routines
