#pragma once
// The industrial recipient in the "Taras" group (pnlTaraRecipienteIndustrial): some
// products are weighed in a recipient hung on sticks, and the operator says which
// recipient and how many sticks, so their weight comes off the box. Shown only for
// products that use a recipient; <Alt+F6> brings the operator here.
#include <QFrame>

class QLabel;

namespace etq::db {
class Query;
}
namespace etq::dialogs {
class ListaConsulta;
class TNumEdit;
}

namespace etq::station {

class PainelTaraRecipiente : public QFrame {
    Q_OBJECT
public:
    PainelTaraRecipiente(db::Query& recipientes, QWidget* parent);

    dialogs::ListaConsulta* cmbRecipienteIndustrial = nullptr;   // "Recipiente": CODIGO / DESCRICAO
    QLabel* lblTaraRecipiente = nullptr;                         // the recipient's weight
    dialogs::TNumEdit* edtVaras = nullptr;                       // "Vara": sticks
    QLabel* lblTaraVara = nullptr;                               // sticks x stick tare
};

} // namespace etq::station
