#pragma once
// The SQL of the station login's queries. Key set 0 of ORBIS.CLAUSULA_IN holds the
// process-type letters the user may label; the line queries read it.
#include <QStringList>

namespace etq::login::sql {

// The label kinds the database user may print (ORBIS_RH.FUNCIONARIO of USER).
QStringList direitos();
// The active lines the user may work on for :codigo_empresa, by description.
QStringList linha();
// The user's default line: the first of the same lines, active or not, for :codigo_empresa.
QStringList linhaPadrao();
// The hand-weighed processes of line :ID_LINHA_PRODUCAO, in step order.
QStringList processo();
// The user's reversal rights for company :codigo_empresa.
QStringList direitosUsuarioEstorno();
// Whether company :codigo_empresa works with production places.
QStringList producaoPorLocal();
// The user's production places in company :codigo_empresa.
QStringList buscaLocalProducao();
// Stores the workstation's printer port.
QStringList gravaPortaImpressora();
// Open production orders of line :ID_LINHA_PRODUCAO.
QStringList ordemAtiva();

} // namespace etq::login::sql
