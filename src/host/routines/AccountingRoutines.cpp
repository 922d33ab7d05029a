// ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL: what the online accounting found wrong is kept
// pending until the error handler asks to record it for the report, then cleared.
#include "host/HostSql.h"
#include "host/routines/Routines.h"

namespace etq::host::routines {

void registerAccountingRoutines(db::Connection& connection)
{
    connection.registerProcedure(
        QStringLiteral("ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
        [](db::Connection& c, const QVariantList&) {
            exec(c, QStringLiteral(
                "INSERT INTO ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO "
                "(ID_INCONSISTENCIA_CONTABILIZ, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                "SELECT ID_INCONSISTENCIA_PENDENTE, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                "FROM ORBIS_FIS.INCONSISTENCIA_PENDENTE"));
        });

    connection.registerProcedure(
        QStringLiteral("ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
        [](db::Connection& c, const QVariantList&) {
            exec(c, QStringLiteral("DELETE FROM ORBIS_FIS.INCONSISTENCIA_PENDENTE"));
        });
}

} // namespace etq::host::routines
