/*
 * Keeps a record of boxes deleted while a print is being cancelled. installBoxCancellationLog
 * registers recordCancelledBox as a host function on the connection. On the embedded SQLite
 * backend it also adds a temporary trigger that calls that function before each LOTE_ENTRADA
 * delete. recordCancelledBox reads the connection's package variables and copies the box's row,
 * with the motive, into LOTE_ENTRADA_NAO_IMPRESSO.
 */
#include "host/BoxCancellation.h"

#include "db/SqliteBackend.h"
#include "host/HostSql.h"

#include <sqlite3.h>

namespace etq::host {

void recordCancelledBox(db::Connection& connection, const QVariant& idLoteEntrada)
{
    const QVariant cancelling = connection.packageVariable(QString::fromLatin1(kCancelandoImpressao));
    // A null flag or any value other than 1 means no cancellation is under way, so ordinary
    // deletes record nothing.
    if (cancelling.isNull() || cancelling.toLongLong() != 1)
        return;
    // The record is copied by SELECT from the row that still exists, which is why this has to run
    // before the delete.
    exec(connection, QStringLiteral(
        "INSERT INTO ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO (ID_LOTE_ENTRADA_NAO_IMPRESSO, ID_LOTE_ENTRADA, "
        "NUMERO_CAIXA, SEQUENCIAL_PRODUTO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, PESO, NOME_TERMINAL, MOTIVO, "
        "DATA_EXCLUSAO, USUARIO_EXCLUSAO) "
        "SELECT ORBIS_PCP.SQ_LOTE_ENTRADA_NAO_IMPRESSO.NEXTVAL, ID_LOTE_ENTRADA, NUMERO_CAIXA, "
        "SEQUENCIAL_PRODUTO, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, PESO, NOME_TERMINAL, :MOTIVO, SYSDATE, USER "
        "FROM ORBIS_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :ID"),
        {{QStringLiteral("MOTIVO"), connection.packageVariable(QString::fromLatin1(kMotivoNaoImpressao))},
         {QStringLiteral("ID"), idLoteEntrada}});
}

namespace {
const QString kRecorder = QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.REGISTRA_CAIXA_NAO_IMPRESSA");
} // namespace

void installBoxCancellationLog(db::Connection& connection)
{
    // Registered with one argument, the box id; a call without arguments gives a null id.
    connection.registerFunction(kRecorder, 1, [](db::Connection& c, const QVariantList& args) -> QVariant {
        recordCancelledBox(c, args.value(0));
        return {};
    });
    // The embedded database has no PL/SQL triggers: a temporary trigger of this connection
    // calls the recorder before each row of LOTE_ENTRADA goes.
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(&connection.backend());
    // Other backends get the function but no trigger here.
    if (!sqlite)
        return;
    // The lock is held across both the probe and the CREATE, so no other use of the connection
    // falls between them.
    std::lock_guard lock(connection.lock());
    try {
        // Attaches ORBIS_PCP; a database without the table (the schema not made yet) gets
        // no trigger.
        scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ORBIS_PCP.LOTE_ENTRADA WHERE 1 = 0"));
    } catch (const db::DbError&) {
        return;
    }
    // The trigger passes the recorder's name and the old row's id to ETQ_HOST; IF NOT EXISTS lets
    // a second install on the same connection pass without error.
    const QByteArray sql =
        "CREATE TEMP TRIGGER IF NOT EXISTS ETQ_LOTE_ENTRADA_NAO_IMPRESSO BEFORE DELETE ON ORBIS_PCP.LOTE_ENTRADA "
        "BEGIN SELECT ETQ_HOST('" + kRecorder.toLatin1() + "', OLD.ID_LOTE_ENTRADA); END";
    char* error = nullptr;
    if (sqlite3_exec(sqlite->handle(), sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec can leave error null; the function's name then serves as the text.
        const QString text = QString::fromUtf8(error ? error : "sqlite3_exec");
        sqlite3_free(error);
        throw db::DbError(text);
    }
}

} // namespace etq::host
