#pragma once
// The small rules of product entry that need neither a widget nor the database: the piece
// quantity a new product starts with, the weight limits of the weighing step, the size the
// description is shown at, and when the print date may be changed.
#include <QString>

namespace etq::station {

struct QuantidadeInicial {
    int quantidade = 0;
    bool editavel = false;        // writable, window colour; else read-only
    bool mudaCores = true;        // false: read-only with the colours left as they are
};

struct EntradaQuantidade {
    bool exigeEtiquetaInterna = false;  // EXIGE_ETIQUETA_INTERNA = 1
    bool porcionado = false;            // a portioned barcode named the product
    int pecasPorcionado = 0;
    bool loteAbateNoPainel = false;     // LOTE_ABATE_ETIQUETA = 1 and the lot panel visible
    bool reimpressao = false;           // Operacao "RE"
    int informarQtdePecas = 0;          // the line's INFORMAR_QTDE_PECAS
    double minimo = 0, maximo = 0;      // QTD_MINIMA_PECAS, QTD_MAXIMA_PECAS
    double quantidadeEmbalagem = 0;     // QUANTIDADE_EMBALAGEM
};

// The piece quantity on a new product (origins other than carcass); the first matching
// rule applies.
QuantidadeInicial quantidadeNovoProduto(const EntradaQuantidade& e);

struct LimitesPeso {
    double minimo = 0;
    double maximo = 0;
};

// Weight limits: the order item's limits when set (> 0), else 0.7 and 1.7 times the
// gross weight; on the carcass line always 0.9 and 1.9 times the gross weight.
LimitesPeso limitesPeso(bool carcaca, double limiteMinimo, double limiteMaximo, double pesoBruto);

// Font size of the product description: 24 up to 30 characters, 21 up to 40, else 18.
int tamanhoFonteDescricao(const QString& descricao);

// Whether the print date may be changed (Checkbox_Data enabled, and then checked).
bool dataImpressaoAlteravel(bool origemCarcaca, int permiteAltDtImpresSdPrd, bool itemComDataEtiqueta,
                            bool usuarioPodeAlterar, bool dataProducaoDataAbate, bool porcionado);

// The piece quantity is inside the item's range (0 always passes).
bool quantidadeNoIntervalo(int quantidade, double minimo, double maximo);

} // namespace etq::station
