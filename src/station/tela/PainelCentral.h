#pragma once
// The centre of the station above the weighing group (Panel3): the line, the process,
// the production order and the scale, the label-reading box, and the captions of the
// production lot, the user and the origin.
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace etq::dialogs {
class ListaConsulta;
}
namespace etq::db {
class Query;
}

namespace etq::station {

class Lampada;

class PainelCentral : public QFrame {
    Q_OBJECT
public:
    PainelCentral(db::Query& linhas, db::Query& processos, db::Query& ordens, db::Query& balancas,
                  QWidget* parent);

    QFrame* pnlLinha = nullptr;
    dialogs::ListaConsulta* DBLookupComboBox2 = nullptr;   // "Linha", the login's lines
    QFrame* pnlProcesso = nullptr;
    dialogs::ListaConsulta* cmbProcessoDetalhe = nullptr;  // "Processo", the login's processes
    QFrame* pnlSaidaProducao = nullptr;
    dialogs::ListaConsulta* cmbPrioridadeOP = nullptr;     // "Ordem Produção"
    QLabel* lblBalanca = nullptr;                          // "Balança"
    dialogs::ListaConsulta* cmbBalanca = nullptr;          // the workstation's scales
    Lampada* StatusBalanca = nullptr;                      // scale connected
    QFrame* pnlEtiqueta = nullptr;
    QLineEdit* edtEtiqueta = nullptr;                      // "Etiqueta O.P(F7)"
    QLabel* Label22 = nullptr;                             // production lot number
    QLabel* Label16 = nullptr;                             // production lot description
    QLabel* Label14 = nullptr;                             // database user
    QLabel* Label15 = nullptr;                             // origin caption
};

} // namespace etq::station
