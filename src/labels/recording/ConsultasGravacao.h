#pragma once
// The SQL of box validation, recording, shelving and cancellation, kept apart from the
// steps that run it. Statements carry the label job's tag; PL/SQL assignments are written
// with a doubled colon.
#include <QStringList>

namespace etq::labels::sql {

// --- validation
// State and produced quantity of order item :id_item_tabela_pcp of product :codigo_produto.
QStringList situacaoItem();
// Boxes (count, weight) of that item with its state and quantity to produce (with tolerance).
QStringList producaoItem();
// Concludes order item :id_item_tabela_pcp of product :codigo_produto.
QStringList concluiItem();
// The state of order :id_tabela_pcp by its hours history.
QStringList situacaoOrdem();
// A row when product :sequencial_produto has a yield parameter.
QStringList parametroRendimento();
// The traced reception item :id_rastreio_origem with what was received and produced.
QStringList rastreioOrigem();
// Raw-material balance per production order of order :id_tabela_pcp for :sequencial_produto.
QStringList saldoRetornoMateriaPrima();
// Pieces still to produce of :CODIGO_PRODUTO on order item :ID_ITEM_TABELA_PCP.
QStringList pecasRestantesRastreabilidade();

// --- recording
QStringList insereLoteEntrada();
// The previous box of a reprocess, :id_lote_anterior.
QStringList loteAnteriorReprocesso();
// Marks the previous box reprocessed and posts it to the stock account.
QStringList marcaLoteAnteriorReprocesso();
QStringList sequenciaProducaoAutomatica();
QStringList insereProducaoAutomatica();
// Adds :quantidade_peca of lot :id_lote_abate to box :id_lote_entrada.
QStringList gravaLoteAbate();
// Puts box :numero_caixa on the next shelf position of kind :tipo_prateleira.
QStringList enderecaPrateleira();
QStringList commit();

// --- cancellation
QStringList liberaPrateleira();
// Deletes box :id_lote_entrada with motive :motivo.
QStringList cancelaLoteEntrada();
// Gives a reprocessed box :id_lote_anterior back and removes today's last posting of it.
QStringList desfazReprocesso();

} // namespace etq::labels::sql
