#pragma once
// The SQL of the line and process workflow: the company's production parameters, the box
// and slaughter-lot summaries of the workstation, the product grid of the process, and
// the few lookups the station makes when it opens on a line.
#include <QStringList>

namespace etq::station::sql {

// The production parameters of company :codigo_empresa (one row, or none).
QStringList parametros();
// The box-number format of company :codigo_empresa with the company's SIF.
QStringList parametroNumeroEtiqueta();
// Boxes of order :id_tabela_pcp labelled at workstation :nome_terminal, newest first;
// :filtra_processo = 1 keeps those of process :id_processo.
QStringList resumo();
// Slaughter lots of box :id_lote_entrada.
QStringList resumoLote();
// Products the process :id_processo still produces in order :id_tabela_pcp, with the
// ordering blocks DESCRICAO, CODIGO_PRODUTO and MAIS_PRODUZIDO (one is switched on before
// opening) and the workstation filter :filtro_minha_estacao / :nome_computador.
QStringList saldoProducaoGrade();
// Whether workstation :nome_computador is tied to products of some process.
QStringList estacaoVinculadaProdutos();
// UTILIZA_PESO_PADRAO of the database user's employee row.
QStringList utilizaPesoPadrao();

} // namespace etq::station::sql
