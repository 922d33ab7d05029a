#pragma once
// The line and process workflow: the company's production parameters, what the station
// prepares when it opens on a line, the line and process changes on the station, the
// production date, the box summary of this workstation and the product grid of the
// process. The line, the process and the operator's rights are the login's (read through
// the context); the station remembers, for the whole module, the line it last set up.
#include <QObject>
#include <QString>
#include <QVariant>

namespace etq::station {

class TF_ImpressaoEtiquetas;

// The orderings of the product grid, in the order of "Classificar por".
enum class TOrdemProdutosProcesso { DESCRICAO, CODIGO_PRODUTO, MAIS_PRODUZIDO };
QString NomeOrdem(TOrdemProdutosProcesso ordem);

class FluxoLinha : public QObject {
    Q_OBJECT
public:
    explicit FluxoLinha(TF_ImpressaoEtiquetas& estacao);

    // --- The line as the login holds it.
    QVariant campoLinha(const char* campo) const;       // null without a line
    QVariant campoParametro(const char* campo) const;   // of Q_Parametros; null when closed
    QString permissaoEstorno() const;                   // TIPO_PERMISSAO_ESTORNO, "" when none
    bool identificaProdutoPorEAN() const;
    bool processoVisivel() const;                        // the process panel is shown
    QVariant processoAtual() const;                      // ID_PROCESSO of the login's process

    // --- Production parameters (Q_Parametros) for the line's company; their check stops
    //     the caller with a message when no production movement type is set.
    void abreParametros();
    void Q_ParametrosAfterOpen();

    // The show's steps after the scales (FormShow 13 - 28).
    void preparaAbertura();
    // Origin, its caption and the buttons of the line's process type; false when the
    // letter is none of D, E, M, I, T (nothing changed).
    bool aplicaOrigem(bool mudancaDeLinha);
    // "Peso Padrão" shown by the user's UTILIZA_PESO_PADRAO.
    void configuraPesoPadraoUsuario();
    // The factory code check (labels printing the company need it).
    void verificaCodigoFabrica();

    // --- Handlers of the line and process lists and the grid.
    void DBLookupComboBox2Enter();
    void DBLookupComboBox2CloseUp();
    void cmbProcessoDetalheEnter();
    void cmbProcessoDetalheCloseUp();
    void cmbItensCloseUp();
    void cmbClassificarCloseUp();
    void ctrlProdutosClick();
    void Q_ResumoAfterScroll();

    // --- Summaries and the grid.
    void BuscaResumoProducao(const QString& NomeUser, const QVariant& vIdOp);
    void atualizarGridProdutosProcessos(const QString& vNomeTerminal, TOrdemProdutosProcesso ordenacao,
                                        int filtraMinhaEstacao, const QVariant& idProcessoProducao,
                                        const QVariant& idTabelaPcp);
    // The grid for the current order, process and filters.
    void recarregaGrade();
    // The current order of the order list (its ID_TABELA_PCP), null when none.
    QVariant ordemAtual() const;

    // --- Production date and its controls.
    void AtualizaDataProducao();

    // The description of the line last set up on a station (the whole module's).
    static QString& descricaoLinhaLembrada();

private:
    void resetaPesagem(bool regraConfirma);
    void pesagemAutomaticaPadrao();
    void reabreOrdensDoProduto();
    bool estacaoVinculadaProdutos() const;

    TF_ImpressaoEtiquetas& e_;
};

} // namespace etq::station
