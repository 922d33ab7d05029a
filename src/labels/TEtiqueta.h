#pragma once
// The label job's record: everything one label request needs, copied when the station
// builds the job, so the station may go on changing its own fields (and the operator
// may weigh the next box) while the job runs on its thread.
//
// It is a plain value. Where the station once handed the job references to its own
// widgets and datasets (the progress gauge, the status bar, the summaries to reopen, the
// confirmation panel, the internal labels read), the record carries only whether the job
// was given them; the job asks the station through RetornoEstacao to act on them.
//
// A new record is "zeroed": false, 0, empty texts, null variants (bound as NULL).
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace etq::labels {

// One slaughter lot and its pieces, to be added to a recorded box.
struct TLoteAbate {
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// Box number of jobs that number nothing (pallet labels).
inline const QString NumeroCaixaIsento = QStringLiteral("ISENTO");

struct TEtiqueta {
    // What the station gave the job to refresh (see RetornoEstacao).
    bool possuiProgresso = false;          // gauge and status bar of the quantity dialog
    bool reabreRastreabilidade = false;    // Q_Rastreabilidade
    bool reabreResumo = false;             // Q_Resumo
    bool reabreBuscaPallet = false;        // Q_BuscaPallet
    bool reabreSaldoProducao = false;      // Q_SaldoProducao
    bool mostraConfirmacao = false;        // pnlConfirmaPesagem
    bool possuiEtiquetasInternas = false;  // Q_EtiquetaInterna

    int iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    int qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    int qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    int producao = 0;
    int reimpressao = 0;
    int reprocessamento = 0;
    int reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QVariant idLoteEntrada;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;
    QVariant idPallet;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    QList<TLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    QString dataBaseName;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};

} // namespace etq::labels
