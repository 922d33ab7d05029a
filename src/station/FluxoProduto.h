#pragma once
// Order and product at the production station: the product field with everything that
// happens when the operator types, scans or leaves it (codes of every kind, order
// location, product checks and details, piece quantity, weight limits, lot and print
// date), the order combo, the product search, the order-label field and the start and
// stop of production.
//
// The workflow finds its widgets on the station form by their names (Edit2, edtEtiqueta,
// cmbPrioridadeOP, AdrockSpinEdit1, ...) and keeps what it learns in DadosProduto, which
// the weighing, the tares, the lots and the label job read. What belongs to other
// workflows (buttons of the whole station, scale, tares, lots, pallets, stops) it asks
// for through its signals.
#include "station/produto/ContextoProduto.h"
#include "station/produto/DadosProduto.h"
#include "station/produto/LocalizacaoOrdem.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QLineEdit;
class QComboBox;

namespace etq::dialogs {
class TF_PesquisaGlobal5;
}

namespace etq::station {

class TF_ImpressaoEtiquetaConferencia;

class FluxoProduto : public QObject {
    Q_OBJECT
public:
    // `formulario` holds the named widgets; `contexto` gives the current line, process,
    // origin and mode each time product entry needs them.
    FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, QObject* parent = nullptr);
    // On the station form: its buttons are wired by the form itself, and the order list
    // and product details are the form's datasets.
    FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, db::Query& ordens,
                 db::Query& detalhes, QObject* parent);
    ~FluxoProduto() override;

    DadosProduto& dados() { return dados_; }
    const DadosProduto& dados() const { return dados_; }
    LocalizacaoOrdem& localizacao() { return localizacao_; }

    // --- Operations of the station form (names as the station has always had them).
    void LocalizaOrdemProducao(const QString& codigo_produto);
    void LocalizaProximaOrdem();
    void Edit2Enter();
    void Edit2Change();
    void Edit2Exit();
    // A key typed into the product field; false when the field must not take it.
    bool Edit2KeyPress(QChar tecla);
    // Enter in the product field (key down and key press).
    void Edit2Enter_Tecla();
    void LocalizaProdutoEAN(const QString& codigoEAN);
    bool IdentificaProdutoPorEAN();
    void edtEtiquetaExit();
    void AdrockSpinEdit1Enter();
    void AdrockSpinEdit1Exit();
    void SpeedButton1Click();
    void btnProdutoClick();
    void B_ProducaoClick();
    void b_pararClick();
    void ExibePainelLoteAbate();
    void ConfiguraDataImpressao();
    // The print date: its check box, the labels that toggle boxes, a change, and leaving
    // the field (a date after the server's day is refused and the field keeps the focus).
    void Checkbox_DataClick();
    void lblDataImpressaoClick();
    void lblFixarClick();
    void AdrockDateTimeEdit1PropertiesChange();
    // False when leaving the field is refused.
    bool AdrockDateTimeEdit1Exit();
    // Opens the traceability figures of an order item and shows them (errors leave the
    // display empty).
    void BuscaRastreabilidade(const QString& codigo_produto, const QVariant& id_item_tabela_pcp);
    // Opens them again for the same item, as after each label of a job.
    void ReabreRastreabilidade();
    bool VerificaEtiquetaInterna(bool abrirConferencia);
    void VerificaPrateleira();
    // A serial reader's packet for the product field.
    void ProcessaLeituraLeitor(const QString& dados);

    // The search dialog of products (created on first use when none is given).
    void defineDialogoPesquisa(dialogs::TF_PesquisaGlobal5* dialogo);

signals:
    // Habilita_Desabilita_Botoes of the station.
    void habilitaBotoes(bool situacao);
    // The scale is switched off (Desliga).
    void desligaBalanca();
    // The order chosen for the product changed (stops control, summaries, lots).
    void ordemSelecionada(const QVariant& idTabelaPcp);
    // A new product was entered and its details loaded; tares, lots and pallets refresh.
    void produtoCarregado();
    // Production started (F1) or a stop was asked for (F12).
    void producaoIniciada();
    void paradaSolicitada(const QVariant& idTabelaPcp);
    // A portioned barcode was read with automatic weighing: confirm the box now.
    void confirmaPesagemAutomatica();
    // The label conference is about to be shown: weighing stops while it is open, and a
    // serial reader's codes go to it until it closes.
    void conferenciaEtiquetasSolicitada(etq::station::TF_ImpressaoEtiquetaConferencia* conferencia);
    // The print date (or the slaughter date) was changed: the reading in progress no longer
    // counts. And the operator left a date field with a date that stands.
    void dataAlterada();
    void dataConfirmada();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T> T* w(const char* nome) const;
    QString textoCampo() const;
    void defineTextoCampo(const QString& texto);
    void focaCampo();
    void mensagem(const QString& texto, int fonte);
    void mensagemPadrao(const QString& texto, int fonte, bool som = false);
    void rejeita(const QString& texto, int fonte);
    void limpaRotulosLote();
    void defineQuantidade(int quantidade, bool editavel, bool mudaCores = true);
    int quantidade() const;
    void aplicaNovoProduto(const ContextoProduto& c);
    void entradaProduto();
    bool campoHabilitado() const;
    void mostraRastreabilidade();
    // Opens the label conference with the labels read so far and takes its result.
    void abreConferenciaEtiquetas();

    QWidget* formulario_;
    std::function<ContextoProduto()> contexto_;
    DadosProduto dados_;
    LocalizacaoOrdem localizacao_;
    void liga(bool botoes);
    QPointer<dialogs::TF_PesquisaGlobal5> pesquisa_;
    dialogs::TF_PesquisaGlobal5* pesquisaPropria_ = nullptr;
    int profundidade_ = 0;          // product entries running inside one another
    bool abortaProcesso_ = false;   // AbortaProcesso: the station's buttons were disabled
};

} // namespace etq::station
