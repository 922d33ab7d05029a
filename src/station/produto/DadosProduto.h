#pragma once
// What product entry knows after the operator named a product: the order chosen for it,
// the product details copied out of Q_DetalhesProduto, the weight limits, the lot and the
// state of the codes read. Weighing, tares, lots and the label job read these values; only
// product entry writes them.
#include "station/codigos/CapturaCodigo.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/codigos/EtiquetaPorcionado.h"
#include "station/produto/Rastreabilidade.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace etq::station {

// One row of Q_DetalhesProduto, column by column (nulls kept as null QVariants where the
// query leaves them null).
struct DetalhesProduto {
    bool aberto = false;            // the query ran and returned a row

    double SEQUENCIAL_PRODUTO = 0;
    QString CODIGO_PRODUTO;
    QString DESCRICAO;
    QString CODIGO_BARRA;
    QVariant ID_EMBALAGEM;
    int PERMITE_PESO_PADRAO = 0;
    QString TIPO_PESO_PADRAO;
    double QUANTIDADE_EMBALAGEM = 0;
    double EMBALAGEM_INDIVIDUAL = 0;
    double EMBALAGEM_COLETIVA = 0;
    QString ESPECIE_VOLUME;
    double PESO_LIQUIDO = 0;
    double PESO_BRUTO = 0;
    QString TIPO_CLASSIFICACAO;
    int UTILIZA_GANCHEIRA = 0;
    double TARA_GANCHEIRA = 0;
    double TARA_CARRETILHA = 0;
    int VALIDA_PRODUCAO_PESO_PADRAO = 0;
    double VARIACAO_PESO_PADRAO_MINIMO = 0;
    double VARIACAO_PESO_PADRAO_MAXIMO = 0;
    QVariant ID_LAYOUT_EXP;
    QString ORIGEM;                 // of the product's sales line

    QVariant ID_TABELA_PCP;
    QVariant ID_ITEM_TABELA_PCP;
    QVariant ID_ORDEM_VENDA;
    QVariant DATA_PRODUCAO;
    QString OPERACAO;               // of the order
    double QTD_MINIMA_PECAS = 0;
    double QTD_MAXIMA_PECAS = 0;
    QVariant QUANTIDADE_PRODUZIR;   // with the item's tolerance
    QVariant DIAS_VALIDADE;
    QString TIPO_UNIDADE_MEDIDA;
    double LIMITE_MINIMO_PESO = 0;
    double LIMITE_MAXIMO_PESO = 0;
    QVariant NUMERO_LOTE;
    QString operacao_lote;
    QVariant ID_PARAMETRO_LOTE;
    double TARA_ORDEM_PRODUCAO = 0;
    QVariant ID_IDIOMA;
    QVariant DATA_VALIDADE;
    QVariant DATA_ETIQUETA;
    int IMPRIME_VALIDADE = 1;
    QVariant tara_embalagem_Ordem;
    QVariant DATA_ABATE;
    QVariant DIAS_CONGELAMENTO;
    QString SEXO;
    double LIMITE_PESO = 0;
    QVariant ATIVO;                 // of the material's layout
    int LOTE_ABATE_ETIQUETA = 0;
    int EXIGE_ETIQUETA_INTERNA = 0;
    int RETORNO_MP_ETIQUETA_POR_PECA = 0;
};

// The state of product entry and order location, named as the station has always named it.
struct DadosProduto {
    // --- product tracking
    QString codigo_produto_new;
    QString codigo_produto_old;
    QString codigo_produto_new_pecas;
    QString codigo_produto_old_pecas;
    QString id_item_tabela_pcp_new;
    QString id_item_tabela_pcp_old;
    QString id_tabela_pcp_new;

    // --- the order chosen
    double vIdTabelaPcP = -1;
    double generica = 0;
    bool data_etiqueta_informada_op = false;
    QVariant idTabelaPcpAtual;       // key value of the order combo (null: none chosen)
    QVariant idItemTabelaPcpAtual;   // item of the current row of the order list

    // --- product and order flags
    bool producao = false;
    bool vUtilizaPrePesagem = false;
    bool utilizaControlePC = false;
    bool DataProducaoDataAbate = false;
    bool v_imprime_data_abate_reprocesso = false;
    QVariant dataAbateReprocesso;    // what the slaughter-date panel shows
    bool pnlDataAbateVisivel = false;
    bool pnlLoteAbateVisivel = false;
    bool vProdutoExigeLeituraEtiqueta = false;

    // --- weighing inputs
    double peso_minimo = 0;
    double peso_maximo = 0;
    double parametro_lote = 0;
    QString operacao_lote;
    QString numeroLote;              // Label22
    QString descricaoLote;           // Label16
    double idioma_padrao = 0;
    int qtdePecaLoteOld = 0;
    bool validaQtdePeca = false;     // the lot validates the piece quantity (valida_qtde_peca)
    double vPreEtiquetasID = 0;      // a pre-label named the product

    // --- piece quantity (AdrockSpinEdit1)
    int quantidadePecas = 0;
    bool quantidadeEditavel = true;

    // --- print date
    bool permite_alterar_data_impressa = false;
    bool dataImpressaoHabilitada = false;   // Checkbox_Data enabled (and checked)
    bool dataImpressaoFixa = false;         // cbDataFixa
    QDateTime dataImpressao;

    // --- traceability pieces (Q_Rastreabilidade): the figures last opened and what they
    // were opened for; nothing while the display is closed
    std::optional<PecasRastreabilidade> rastreabilidade;
    QString rastreabilidadeProduto;
    QVariant rastreabilidadeItem;

    // --- shelf check at confirmation
    bool controla_prateleira = false;
    QString tipo_prateleira;

    // --- codes
    CapturaCodigo captura;                  // EAN digits, label buffer, QR capture
    QString codigoEAN13LidoOld;
    QString codigoProtudoEtiquetaInternaOLD;
    bool leituraEtiquetaPorcionado = false;
    TEtiquetaPorcionado etiquetaPorcionado;
    QVector<TEtiquetaInterna> etiquetaInterna;

    DetalhesProduto detalhes;
};

} // namespace etq::station
