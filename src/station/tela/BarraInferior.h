#pragma once
// The bottom tool bar (ToolBar2): the workflow buttons with their function keys, and the
// red stop panel.
#include <QFrame>

class QPushButton;

namespace etq::station {

class BarraInferior : public QFrame {
    Q_OBJECT
public:
    explicit BarraInferior(QWidget* parent);

    QPushButton* B_Producao = nullptr;              // "<F1> Pr&odução"
    QPushButton* btnProduto = nullptr;              // "<F2> Produto"
    QPushButton* B_UltimaEtiqueta = nullptr;        // "<F8> Última Etq"
    QPushButton* B_SegundaVia = nullptr;            // "<F10>2ª &Via"
    QPushButton* B_Estorno = nullptr;               // "<F11>&Estorno"
    QPushButton* b_EstornaUltimaEtiqueta = nullptr; // "<Alt+F11>&Est. Última"
    QPushButton* B_Tara = nullptr;                  // "<Alt+F6>Tara"
    QPushButton* B_Lote = nullptr;                  // "<Alt+F9>&Lote"
    QPushButton* B_Reprocessamento = nullptr;       // "<F7>Repro&cessar"
    QFrame* pnlParar = nullptr;                     // red
    QPushButton* b_parar = nullptr;                 // "<F12> Parar"
};

} // namespace etq::station
