/*
 * Builds the job's SQL as one QStringList per statement, one line per entry, with named parameters
 * the caller binds; only marcaSegundaVia varies, picking the value it writes from its flag.
 */
#include "labels/job/ConsultasJob.h"

namespace etq::labels::sql {

QStringList parametroNumeroEtiqueta()
{
    // The inner join returns no row for a company that has no matching orbis_fis.empresa row, even
    // when it has numbering parameters.
    return {QStringLiteral("SELECT /*PRG #8214*/ p.*, e.sif"),
            QStringLiteral("  FROM orbis_pcp.parametro_numero_etiqueta p"),
            QStringLiteral("  JOIN orbis_fis.empresa e ON e.codigo_empresa = p.codigo_empresa"),
            QStringLiteral(" WHERE p.codigo_empresa = :codigo_empresa")};
}

QStringList codigoFabricaLinha()
{
    return {QStringLiteral("SELECT /*PRG #8214*/ codigo_fabrica"),
            QStringLiteral("  FROM orbis_pcp.linha_producao"),
            QStringLiteral(" WHERE id_linha_producao = :id_linha_producao")};
}

QStringList marcaSegundaVia(bool impressa)
{
    // The update matches on numero_caixa, so every lote_entrada row with that box number gets the
    // same flag, not just one box id.
    return {QStringLiteral(" update /*PRG #8214*/ orbis_pcp.lote_entrada "),
            impressa ? QStringLiteral("    set segunda_via = 1 ") : QStringLiteral("    set segunda_via = 0 "),
            QStringLiteral("  where numero_caixa = :numero_caixa ")};
}

QStringList gravaSegundaVia()
{
    return {QStringLiteral(" INSERT INTO ORBIS_PCP.SEGUNDA_VIA ( "),
            QStringLiteral("   ID_LOTE_ENTRADA, ID_MOTIVO_SEGUNDA_VIA, ESTACAO ) "),
            QStringLiteral(" VALUES ( :ID_LOTE_ENTRADA, :ID_MOTIVO_SEGUNDA_VIA, :ESTACAO ) ")};
}

} // namespace etq::labels::sql
