#pragma once
// The station's datasets: the queries the screen shows and the workflows reopen. Their
// SQL lives in consultas/; each workflow sets the text of the queries it owns. They run
// on "Data_Base", the host's connection.
#include "db/Query.h"

namespace etq::station {

struct DadosEstacao {
    db::Query Q_Parametros;          // the company's production parameters (line workflow)
    db::Query Q_ParametroNumeroEtiqueta;
    db::Query Q_Resumo;              // boxes of this workstation for the order
    db::Query Q_ResumoLote;          // slaughter lots of the current box
    db::Query Q_SaldoProducao;       // product grid of the process (ctrlProdutos)
    db::Query qryBalanca;            // the workstation's scales
    db::Query Q_ListaBalanca;        // one row per scale port of the workstation

    // Owned by product entry and order location.
    db::Query Q_OrdemProducao;       // orders of the line for the product (cmbPrioridadeOP)
    db::Query Q_DetalhesProduto;     // the product being produced

    // Owned by the tares: the industrial recipients, by code (cmbRecipienteIndustrial).
    db::Query Q_RecipienteIndustrial;

    // Owned by the slaughter lots.
    db::Query Q_BuscaLote;
    db::Query Q_BuscaLoteOP;
};

} // namespace etq::station
