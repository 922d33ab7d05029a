#pragma once
// Which layouts a box gets, and whether the product prints a label at all: the station
// asks these when it builds a label job (and the corrections when they reprint). They
// take what the station knows (its current product details, operation, parameters and
// process panel) as arguments, so the station keeps its datasets and these stay plain.
//
// Statements run on "Data_Base", on the user-interface thread.
#include <QString>
#include <QVariant>

namespace etq::labels {

// The product details the layout choice reads (the station's Q_DetalhesProduto); both
// null when that dataset is closed.
struct ProdutoLayout {
    QVariant codigoProduto;
    QVariant idTabelaPcp;
};

// The primary layout id of the product's order item (its reprocess layout in reprocess
// mode "RP" when the company's INFORMAR_LAYOUT_REPROCESSO is 1), else, when the order has
// no such item or the operation is reprint "RE", the layout of the product's material.
// A material layout that is inactive (or missing) is only a warning, shown in the station
// message dialog; its id is still returned. 0 when there is none.
double BuscaLayoutImpressao(const ProdutoLayout& produto, const QString& operacao, bool informarLayoutReprocesso);

// The secondary layout of the order item when it is active; 0 (no second label) otherwise.
double buscaLayoutImpressaoSecundario(const ProdutoLayout& produto);

// Whether a label is printed for the product: its IMPRIMIR_ETIQUETA_PRODUCAO is 1 and,
// on a line that works in process steps (`painelProcessoVisivel`), the chosen step of the
// line prints labels (a step the line does not list does not stop it).
bool ImprimirEtiqueta(const QString& codigoProduto, bool painelProcessoVisivel, const QVariant& idLinhaProducao,
                      const QVariant& idProcesso);

// Whether the slaughter destination of the sales order (or, without one, the default
// domestic-market destination) wants slaughter lots on the label.
bool LoteAbateTesteiraDestino(const QVariant& idOrdemVenda);

} // namespace etq::labels
