#pragma once
// What the weight reading needs to know about the station around it: whether
// weighing is on, the product and its limits, the tares, the operator's switches and
// the weight file. The station answers from its state object; tools and tests use the
// plain record below. Whether the workstation has serial devices comes from the scale's
// device parameters (PossuiDispositivosSeriais).
#include <QString>

namespace etq::devices {

class ContextoBalanca {
public:
    virtual ~ContextoBalanca() = default;

    virtual bool pesagemAtiva() const = 0;           // production started: readings count
    virtual QString descricaoProduto() const = 0;    // Label5: empty or "-" = no product
    virtual QString codigoProduto() const = 0;       // Edit2: the product code typed
    virtual bool produtoAberto() const = 0;          // Q_DetalhesProduto is open
    virtual double limite_peso() const = 0;          // product's limit; below it the scale counts as empty
    virtual bool validaPesoMinimoMaximo() const = 0; // the product's limits are enforced
    virtual double p_tara() const = 0;               // total tare
    virtual double taraAgregada() const = 0;
    virtual double vUtilizaEmbalagemPlastica() const = 0;  // 1 = plastic packaging
    virtual double taraExibida() const = 0;          // the tare lblTara shows
    virtual bool verifica_tara() const = 0;
    virtual bool pesagemAutomatica() const = 0;      // CheckBox2 "&Pesagem Automática"
    virtual bool pesoPadrao() const = 0;             // CheckBox5 "Peso Padrão"
    virtual QString Operacao() const = 0;            // "PR", "RE", "RP"
    virtual QString v_origem() const = 0;            // process type letter of the line
    virtual int generica() const = 0;                // generic-label mark
    virtual QString arquivo_balanca() const = 0;     // weight file; empty = none
};

// The context as plain values.
struct ContextoBalancaSimples : ContextoBalanca {
    bool vPesagemAtiva = false;
    QString vDescricaoProduto;
    QString vCodigoProduto;
    bool vProdutoAberto = false;
    double vLimitePeso = 0;
    bool vValidaPesoMinimoMaximo = false;
    double vTara = 0;
    double vTaraAgregada = 0;
    double vEmbalagemPlastica = 0;
    double vTaraExibida = 0;
    bool vVerificaTara = true;
    bool vPesagemAutomatica = false;
    bool vPesoPadrao = false;
    QString vOperacao = QStringLiteral("PR");
    QString vOrigem;
    int vGenerica = 0;
    QString vArquivoBalanca;

    bool pesagemAtiva() const override { return vPesagemAtiva; }
    QString descricaoProduto() const override { return vDescricaoProduto; }
    QString codigoProduto() const override { return vCodigoProduto; }
    bool produtoAberto() const override { return vProdutoAberto; }
    double limite_peso() const override { return vLimitePeso; }
    bool validaPesoMinimoMaximo() const override { return vValidaPesoMinimoMaximo; }
    double p_tara() const override { return vTara; }
    double taraAgregada() const override { return vTaraAgregada; }
    double vUtilizaEmbalagemPlastica() const override { return vEmbalagemPlastica; }
    double taraExibida() const override { return vTaraExibida; }
    bool verifica_tara() const override { return vVerificaTara; }
    bool pesagemAutomatica() const override { return vPesagemAutomatica; }
    bool pesoPadrao() const override { return vPesoPadrao; }
    QString Operacao() const override { return vOperacao; }
    QString v_origem() const override { return vOrigem; }
    int generica() const override { return vGenerica; }
    QString arquivo_balanca() const override { return vArquivoBalanca; }
};

} // namespace etq::devices
