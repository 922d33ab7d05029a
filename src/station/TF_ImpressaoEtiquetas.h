#pragma once
// The production station ("Saída da Produção"): the screen on which the operator weighs
// and labels production. The form is a shell: it builds its panels, owns the station's
// state and datasets, runs the lifecycle (FormCreate in the constructor, FormShow,
// FormClose, FormDestroy in the destructor) and maps the function keys to handlers.
// Each workflow lives in its own class (Fluxo*, Ligacao*), reading and writing the state
// object; nothing below the screen asks a widget for a value.
//
// The login creates the station through its factory, owned by the login form, shows it
// modally and destroys it when it closes; the context it hands over stays valid meanwhile.
#include "dialogs/TF_Single_Form5.h"
#include "station/DadosEstacao.h"
#include "station/EstadoEstacao.h"
#include "station/MapaTeclas.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace etq::dialogs {
class ListaConsulta;
class TeclasFormulario;
class TF_MensagemPadrao;
class TF_ImpressaoEtiquetasMensagem;
class TNumEdit;
}
namespace etq::login {
class ContextoEstacao;
class TF_ImpressaoEtiquetasTara;
}

namespace etq::station {

class BarraInferior;
class ContextoBalancaEstacao;
class FluxoLinha;
class FluxoProduto;
class Lampada;
class LigacaoBalanca;
class LigacaoLeitor;
class PainelCentral;
class PainelPesagem;
class PainelProdutosProcessos;
class PainelResumo;
class PainelTaraRecipiente;
class RetornoEstacaoWidgets;
class TF_ImpressaoEtiquetaQuantidade;
class TF_ImpressaoEtiquetaSaldoProducao;

class TF_ImpressaoEtiquetas;
// Creates the form's product workflow and binds it to the form's state.
void criaFluxoProduto(TF_ImpressaoEtiquetas& formulario);
// Builds the recipient tare panel and binds the tare and standard-weight controls to
// their handlers.
void ligaTarasEPesoPadrao(TF_ImpressaoEtiquetas& formulario);
// Binds the quantity-of-labels dialog to the station's label job and its progress.
void ligaQuantidadeEtiquetas(TF_ImpressaoEtiquetas& formulario);

class TF_ImpressaoEtiquetas : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    // FormCreate.
    TF_ImpressaoEtiquetas(login::ContextoEstacao& contexto, QWidget* dono);
    // FormDestroy.
    ~TF_ImpressaoEtiquetas() override;

    login::ContextoEstacao& contexto;
    EstadoEstacao estado;
    DadosEstacao dados;

    // --- Panels (widget construction only).
    PainelCentral* central = nullptr;
    PainelPesagem* pesagem = nullptr;
    PainelResumo* resumo = nullptr;
    PainelTaraRecipiente* taraRecipiente = nullptr;   // in the "Taras" group
    PainelProdutosProcessos* produtosProcessos = nullptr;
    BarraInferior* barra = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* lblStatus = nullptr;               // status line of label jobs

    // --- Top tool bar (besides "&Sair" of the base).
    QToolButton* B_SaldoProducao = nullptr;   // "Saldo &Produção"
    QToolButton* btnEtqPallet = nullptr;      // "Etq. Pallet"
    QToolButton* btnCarregarGRF = nullptr;    // "&Carregar GRF"
    QToolButton* btnLerPreEtiqueta = nullptr; // "<F9> &Ler Pré-Etiqueta"

    // --- Auxiliary forms the station owns (the production-stops form joins when its
    //     workflow does).
    login::TF_ImpressaoEtiquetasTara* F_ImpressaoEtiquetasTara = nullptr;
    TF_ImpressaoEtiquetaSaldoProducao* F_ImpressaoEtiquetaSaldoProducao = nullptr;
    TF_ImpressaoEtiquetaQuantidade* F_ImpressaoEtiquetaQuantidade = nullptr;
    dialogs::TF_MensagemPadrao* F_MensagemPadrao = nullptr;
    dialogs::TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem = nullptr;

    // --- Workflows and device bindings.
    FluxoLinha* fluxoLinha = nullptr;
    FluxoProduto* fluxoProduto = nullptr;
    LigacaoBalanca* balanca = nullptr;
    LigacaoLeitor* leitor = nullptr;
    RetornoEstacaoWidgets* retorno = nullptr;

    // --- Lifecycle.
    void FormShow();
    void FormClose();
    // The function-key map; true when the key was taken.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void FormResize();
    // Arranges the panels for the current line: the process panels and product grid on
    // lines that work in steps, the balance button otherwise, and the label-reading box.
    void ConfiguraProcessos();

    // Ready to weigh (true) or idle (false): applies the rule of EstadoBotoes.
    void Habilita_Desabilita_Botoes(bool situacao);
    // Numbers the station formats and parses use "." as decimal separator.
    static void AjustaSeparadoresDecimais();

    // The reversal buttons by the operator's permission.
    void AplicaPermissaoEstorno();
    // What is on screen as far as the key map cares.
    TelaTeclas telaTeclas() const;

    // --- Handlers. Line and process handlers live in FluxoLinha. The ones below belong
    //     to the workflows named beside them; until a workflow is built its buttons say
    //     that the function is not available yet and change nothing.
    // Product entry and order location.
    void B_ProducaoClick();
    void btnProdutoClick();
    void SpeedButton1Click();
    void Edit2Enter();
    void Edit2Exit();
    // A code read in EAN-13 identification mode.
    void LocalizaProdutoEAN(const QString& codigo);
    // Opens the order list of the line (Q_OrdemProducao) when the station opens.
    void AbreOrdemProducao();
    // Shows the slaughter-lot panels the product needs.
    void ExibePainelLoteAbate();
    void cmbPrioridadeOPEnter();
    void cmbPrioridadeOPClick();
    void cmbPrioridadeOPCloseUp();
    void b_pararClick();
    bool VerificaEtiquetaInterna(bool exibeMensagem);
    // Weighing confirmation and tares. `pelaBalanca`: a command-driven scale answered.
    void BitBtn31Click(bool pelaBalanca = false);
    void VerificaQuantidadeProduzida();
    // Tares (manipuladores/ManipuladoresTara.cpp).
    void B_TaraClick();
    void Atualiza_Tara();
    void ConfiguraRecipienteIndustrial(const QString& codigoProduto);
    void SugereRecipienteIndustrial();
    void CalculaTaraRecipiente();
    void edtVarasKeyPress();
    // What a product just chosen sets up: its recipient, tares and standard weight.
    void TarasDoProdutoEscolhido();
    // Standard weights (manipuladores/ManipuladoresPesoPadrao.cpp). `linhaI`: "I" lines
    // take the offal line's automatic printing.
    void ConfiguraPesoPadrao(bool linhaI = false);
    void AtualizaPesoPadrao();
    void CheckBox5Click();
    void ndtPesoPadraoEnter();
    void ndtPesoPadraoExit();
    // Corrections.
    void B_UltimaEtiquetaClick();
    void B_SegundaViaClick();
    void B_EstornoClick();
    void b_EstornaUltimaEtiquetaClick();
    void B_ReprocessamentoClick();
    // Slaughter lots.
    void B_LoteClick();
    void b_confirmaLoteClick();
    void SugereUltimosLotesAbate();
    void LoteAbateAnterior();
    void LoteAbateSeguinte();
    // Pallets, pre-labels, graphics files.
    void b_palletClick();
    void b_reabrirpalletClick();
    void btnEtqPalletClick();
    void btnLerPreEtiquetaClick();
    void btnCarregarGRFClick();
    // The production balance pop-up.
    void B_SaldoProducaoClick();

    // Shows or hides a button of the top tool bar.
    void setToolButtonVisivel(QToolButton* botao, bool visivel);

    // Tells the operator that a workflow of the station is not available yet.
    static void FuncaoIndisponivel(const QString& funcao);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void montaTela();
    void ligaSinais();
    void executa(AcaoTecla acao);

    std::unique_ptr<ContextoBalancaEstacao> contextoBalanca_;
    dialogs::TeclasFormulario* teclas_ = nullptr;
    int largura_ = 1035;   // the width the line asks for
};

} // namespace etq::station
