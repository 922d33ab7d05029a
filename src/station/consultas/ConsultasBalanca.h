#pragma once
// The SQL of the workstation's scales: the scale list the operator chooses from and the
// list of the workstation's serial scale ports. Serial ports come first in both, so the
// connection number (INDICE) of a serial scale row is its position in the port list.
#include <QStringList>

namespace etq::station::sql {

// The scales of workstation :NOME_ESTACAO in company :CODIGO_EMPRESA, default first:
// DESCRICAO_BALANCA, ID_BALANCA, ID_PARAMETRO_BALANCA_ITEM, PORTA, ID_PARAMETRO_BALANCA,
// INDICE, PADRAO, CODIGO_EMPRESA, NOME_MODELO_BALANCA.
QStringList balancas();
// One row per scale port of the workstation (smallest scale item of each), numbered INDICE.
QStringList listaBalanca();

} // namespace etq::station::sql
