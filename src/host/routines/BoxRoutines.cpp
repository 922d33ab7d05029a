// ORBIS_PCP.PKG_LOTE_ENTRADA and PKG_CONTA_CORRENTE_LOTE: cancelling, undoing and
// reversing boxes, and the stock account of boxes.
#include "db/DbError.h"
#include "host/BoxCancellation.h"
#include "db/Query.h"
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

namespace {
// A call with fewer arguments than a routine reads gets a null QVariant, bound as NULL, instead of
// an out-of-range access.
QVariant arg(const QVariantList& args, int i) { return i < args.size() ? args.at(i) : QVariant(); }
} // namespace

void registerBoxRoutines(db::Connection& connection)
{
    // The cancellation session variables start at 0 and null before the cancellation log is
    // installed, so anything reading them before a cancellation sees these values.
    connection.setPackageVariable(QString::fromLatin1(kCancelandoImpressao), 0);
    connection.setPackageVariable(QString::fromLatin1(kMotivoNaoImpressao), QVariant());
    installBoxCancellationLog(connection);

    // The manufacturing steps recorded for the box.
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.APAGAR_PROCESSOS_FABRICACAO"),
        [](db::Connection& c, const QVariantList& args) {
            // A missing box binds NULL, and "= NULL" matches no row, so the call then deletes
            // nothing.
            exec(c, QStringLiteral("DELETE FROM ORBIS_PCP.SAIDA_PRODUCAO_PROCESSOS WHERE ID_LOTE_ENTRADA = :ID"),
                 {{QStringLiteral("ID"), arg(args, 0)}});
        });

    // Marks the box reversed for the reason given; with the approval workflow on
    // (CONFIG_ORBIS.UTILIZA_WF_PRODUCAO) the reversal waits for approval instead.
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"),
        [](db::Connection& c, const QVariantList& args) {
            const QVariant box = arg(args, 0);
            const QVariant reason = arg(args, 1);
            db::Query q(c);
            // NVL counts a null ESTORNO as not reversed.
            q.setSql(QStringLiteral("SELECT NUMERO_CAIXA, NVL(ESTORNO, 0) FROM ORBIS_PCP.LOTE_ENTRADA "
                                    "WHERE ID_LOTE_ENTRADA = :ID"));
            q.setParam(QStringLiteral("ID"), box);
            q.open();
            // An unknown box raises an error worded like an Oracle application error (ORA-20001),
            // so callers can handle it as they would an error from the server.
            if (q.isEmpty())
                throw db::DbError(QStringLiteral("ORA-20001: Lote de entrada %1 não encontrado.")
                                      .arg(box.toString()));
            // A box already reversed is refused, and the message names its box number rather than
            // its id.
            if (q.field(1).asInteger() != 0)
                throw db::DbError(QStringLiteral("ORA-20002: Etiqueta %1 já estornada.")
                                      .arg(q.field(0).asString()));
            // NVL(MAX(...)) gives 0 when CONFIG_ORBIS has no rows or the column is null; any
            // non-zero value, e.g. 1, turns the approval workflow on.
            const bool workflow =
                scalar(c, QStringLiteral("SELECT NVL(MAX(UTILIZA_WF_PRODUCAO), 0) FROM ORBIS.CONFIG_ORBIS"))
                    .toLongLong() != 0;
            if (workflow) {
                // The request is stored as 'P' and the routine returns, so LOTE_ENTRADA is left
                // unreversed until it is approved elsewhere.
                exec(c, QStringLiteral(
                    "INSERT INTO ORBIS_PCP.SOLICITACAO_ESTORNO (ID_SOLICITACAO_ESTORNO, ID_LOTE_ENTRADA, "
                    "ID_MOTIVO_ESTORNO, SITUACAO, DATA_SOLICITACAO, USUARIO_SOLICITACAO) "
                    "VALUES (ORBIS_PCP.SQ_SOLICITACAO_ESTORNO.NEXTVAL, :ID, :MOTIVO, 'P', SYSDATE, USER)"),
                    {{QStringLiteral("ID"), box}, {QStringLiteral("MOTIVO"), reason}});
                return;
            }
            exec(c, QStringLiteral(
                "UPDATE ORBIS_PCP.LOTE_ENTRADA SET ESTORNO = 1, ID_MOTIVO_ESTORNO = :MOTIVO, "
                "DATA_ESTORNO = SYSDATE, USUARIO_ESTORNO = USER WHERE ID_LOTE_ENTRADA = :ID"),
                {{QStringLiteral("ID"), box}, {QStringLiteral("MOTIVO"), reason}});
        });

    // A stock movement of a box: box, invoice, invoice item, sales order, sales order item,
    // pallet, product, store, box number, movement date, weight, source box, movement type,
    // species, remark, reversal flag, quantity.
    connection.registerProcedure(
        QStringLiteral("ORBIS_PCP.PKG_CONTA_CORRENTE_LOTE.INCLUIR"),
        [](db::Connection& c, const QVariantList& args) {
            // Exactly 17 arguments are required; any other count raises the PLS-00306 text Oracle
            // gives for a bad call.
            if (args.size() != 17)
                throw db::DbError(QStringLiteral(
                    "PLS-00306: wrong number or types of arguments in call to 'INCLUIR'"));
            // The column order must match the argument order: argument i fills columns[i], e.g.
            // args[8] becomes NUMERO_CAIXA and args[16] QUANTIDADE.
            static const char* const columns[17] = {
                "ID_LOTE_ENTRADA", "ID_NOTA_FISCAL", "ID_ITEM_NOTA_FISCAL", "ID_ORDEM_VENDA",
                "ID_ITEM_ORDEM_VENDA", "ID_PALLET", "SEQUENCIAL_PRODUTO", "CODIGO_ALMOXARIFADO",
                "NUMERO_CAIXA", "DATA_MOVIMENTO", "PESO", "ID_LOTE_ENTRADA_ORIGEM", "TIPO_MOVIMENTO",
                "ESPECIE_MOVIMENTO", "OBSERVACAO", "ESTORNO", "QUANTIDADE"};
            QVariantMap row;
            for (int i = 0; i < 17; ++i)
                row.insert(QString::fromLatin1(columns[i]), args.at(i));
            // The row id comes from the sequence, and the creation date from the server's SYSDATE
            // rather than the local clock.
            row.insert(QStringLiteral("ID_CONTA_CORRENTE_LOTE"),
                       nextValue(c, QStringLiteral("ORBIS_PCP.SQ_CONTA_CORRENTE_LOTE")));
            row.insert(QStringLiteral("DATA_CRIACAO"), scalar(c, QStringLiteral("SELECT SYSDATE FROM DUAL")));
            row.insert(QStringLiteral("USUARIO_CRIACAO"), c.user());
            insertRow(c, QStringLiteral("ORBIS_PCP.CONTA_CORRENTE_LOTE"), row);
        });
}

} // namespace etq::host::routines
