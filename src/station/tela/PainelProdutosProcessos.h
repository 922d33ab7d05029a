#pragma once
// The left column of lines that work in steps: the products the chosen process still has
// to produce in the order, each with a bar of how much of it is done, and the filter and
// ordering of that list.
#include <QFrame>

class QComboBox;
class QTableView;

namespace etq::dialogs {
class QueryModel;
}
namespace etq::db {
class Query;
}

namespace etq::station {

class PainelProdutosProcessos : public QFrame {
    Q_OBJECT
public:
    PainelProdutosProcessos(db::Query& produtos, QWidget* parent);

    QComboBox* cmbItens = nullptr;         // "Itens a Produzir": "Todos", "Minha Estação"
    QComboBox* cmbClassificar = nullptr;   // "Classificar por"
    QTableView* ctrlProdutos = nullptr;
    dialogs::QueryModel* modeloProdutos = nullptr;
};

} // namespace etq::station
