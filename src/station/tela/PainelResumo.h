#pragma once
// The right column: the boxes labelled at this workstation for the order (PnlResumo),
// the slaughter lots of the box picked there (pnlResumoLote) and the pallet panel.
#include <QFrame>

class QPushButton;
class QTableView;

namespace etq::dialogs {
class QueryModel;
}
namespace etq::db {
class Query;
}

namespace etq::station {

class PainelResumo : public QFrame {
    Q_OBJECT
public:
    PainelResumo(db::Query& resumo, db::Query& resumoLote, QWidget* parent);

    QTableView* DBGridResumo = nullptr;      // "Etiqueta", "Peso", the time, "Produto"
    dialogs::QueryModel* modeloResumo = nullptr;
    QFrame* pnlResumoLote = nullptr;
    QTableView* DBGridResumoLote = nullptr;  // "Lote Abate", "Quantidade"
    dialogs::QueryModel* modeloResumoLote = nullptr;
    QFrame* PnlPallet = nullptr;
    QPushButton* b_pallet = nullptr;         // "<F4>Encerrar"
    QPushButton* b_reabrirpallet = nullptr;  // "<F6>Reabrir"
};

} // namespace etq::station
