#pragma once
// The SQL of the label job itself (numbering, second copies), kept apart from the code.
#include <QStringList>

namespace etq::labels::sql {

// Box-number parameters of company :codigo_empresa, with the company's SIF.
QStringList parametroNumeroEtiqueta();
// The factory code of line :id_linha_producao.
QStringList codigoFabricaLinha();
// Marks box :numero_caixa as a second copy (1) or not (0).
QStringList marcaSegundaVia(bool impressa);
// Records a second copy: :id_lote_entrada, :id_motivo_segunda_via, :estacao.
QStringList gravaSegundaVia();

} // namespace etq::labels::sql
