#pragma once
// The "Rastreabilidade Peças" group of the station (gbRastreabilidadePc): the heads of raw
// material that went into the order and the pieces made of them, so the operator sees how
// many pieces are left. Widget construction only; product entry fills the values.
#include <QGroupBox>

class QLabel;

namespace etq::station {

class PainelRastreabilidade : public QGroupBox {
public:
    explicit PainelRastreabilidade(QWidget* pai);

    QLabel* lblPecasTotais = nullptr;          // "Peças Totais"
    QLabel* lblPecasProduzidas = nullptr;      // "Produzidas"
    QLabel* lblPecasProduzidasGrupo = nullptr; // "Produzidas Grupo"
    QLabel* lblPecasRestante = nullptr;        // "Restante"
};

} // namespace etq::station
