#pragma once
// "Informe a Tara...": the tare entry the station keeps at hand. Its number box holds
// the product's external packaging weight whenever the station recomputes the tares.
#include "dialogs/TFilter5.h"

class QAction;
class QLabel;

namespace etq::dialogs {
class TNumEdit;
}

namespace etq::login {

class TF_ImpressaoEtiquetasTara : public dialogs::TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasTara(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;              // "Tara"
    dialogs::TNumEdit* NumEdit2 = nullptr; // 3 decimals, right-aligned, thousands shown
    QAction* Ok1 = nullptr;                // "&Ok", Enter: clicks "&OK"
    QAction* Cancel1 = nullptr;            // "&Cancel", Esc: clicks "&Cancela"
};

} // namespace etq::login
