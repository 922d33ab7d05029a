#pragma once
// The weighing group (GroupBox1): the product code and its search, piece count,
// production date, tares, the gross and net weights, the weighing options, the confirm
// button with its light, the weighing switch, the slaughter-lot entry and the panels
// that tell the operator a weighing was taken.
#include <QGroupBox>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace etq::dialogs {
class TNumEdit;
}

namespace etq::station {

class Lampada;

class PainelPesagem : public QGroupBox {
    Q_OBJECT
public:
    explicit PainelPesagem(QWidget* parent);

    QLineEdit* Edit2 = nullptr;               // "Produto"
    QToolButton* SpeedButton1 = nullptr;      // "Pesquisa Produto"
    QLabel* Label5 = nullptr;                 // description of the product
    QSpinBox* AdrockSpinEdit1 = nullptr;      // "Peças (F3)"
    QDateEdit* AdrockDateTimeEdit1 = nullptr; // "&Data Impressão"
    QLabel* lblDataImpressao = nullptr;
    QCheckBox* Checkbox_Data = nullptr;
    QCheckBox* cbDataFixa = nullptr;          // "&Fixar"
    QGroupBox* GroupBox2 = nullptr;           // "Taras"
    QLabel* lblTara = nullptr;
    QLabel* lblEmbalagem = nullptr;           // "Embalagem": the packaging's weight
    QLabel* lblPlastico = nullptr;            // "Plástico": the plastic packaging's weight
    QFrame* pnlOutrasTaras = nullptr;
    QLabel* lblIndividual = nullptr;          // "Individual"
    QLabel* lblColetiva = nullptr;            // "Coletiva"
    QLabel* lblCarretilha = nullptr;          // "Carretilha": trolley tare
    QLabel* lblGancheira = nullptr;           // "Gancheira": hook tare
    QLabel* lblPesoBruto = nullptr;           // "0.000"
    QLabel* lblPesoLiq = nullptr;             // "0.000"
    QCheckBox* CheckBox1 = nullptr;           // "&Múltiplas Etiquetas"
    QCheckBox* CheckBox2 = nullptr;           // "&Pesagem Automática"
    QCheckBox* CheckBox5 = nullptr;           // "Peso Padrão"
    QCheckBox* cbPesoPadraoVariavel = nullptr; // "&Peso Padrão Variável"
    dialogs::TNumEdit* ndtPesoPadrao = nullptr;   // the standard gross weight typed
    QPushButton* BitBtn3 = nullptr;           // confirm ("Confirma Impressão da Etiqueta")
    Lampada* LedConfirma = nullptr;
    Lampada* b_Liga = nullptr;                // the weighing switch (weight-file mode)
    QGroupBox* gbRastreabilidadePc = nullptr; // "Rastreabilidade Peças"
    QFrame* pnlLoteAbate = nullptr;           // slaughter-lot entry
    QLineEdit* dbeNumeroLote = nullptr;
    QLineEdit* dbeQuantidadePecas = nullptr;
    QPushButton* b_confirmaLote = nullptr;    // "Confirma (F5)"
    QFrame* pnlConfirmaPesagem = nullptr;
    QLabel* lblConfirmaPesagem = nullptr;     // "Pesagem" / "Realizada"
    QFrame* pnlEtiquetaExpedida = nullptr;    // green "Pesagem" while a weighing is labelled
};

} // namespace etq::station
