/*
 * The station's main form. The constructor builds the toolbar and the product, central, weighing,
 * summary and bottom panels, then the auxiliary dialogs, the scale link, the line and product
 * flows, the reader and the label-job callback object. It then ties widget signals to the shared
 * EstadoEstacao and the button handlers, and installs the key filter. Every non-spontaneous show
 * runs FormShow, which resets the weighing and operation state and reloads the line's
 * configuration and panels. Keys become actions through AcaoDaTecla and executa; most actions
 * click a button, so its enabled state still applies. The destructor waits for label jobs while
 * pumping events, then deletes the helpers before the widgets go.
 */
#include "station/TF_ImpressaoEtiquetas.h"

#include "labels/job/TGeraEtiquetaTesteira.h"
#include <QCoreApplication>

#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ListaConsulta.h"
#include "dialogs/TF_ImpressaoEtiquetasMensagem.h"
#include "dialogs/TF_MensagemPadrao.h"
#include "dialogs/TNumEdit.h"
#include "dialogs/TeclasFormulario.h"
#include "dialogs/ToolBarStrip.h"
#include "login/ContextoEstacao.h"
#include "login/TF_ImpressaoEtiquetasTara.h"
#include "session/Lookups.h"
#include "session/Terminal.h"
#include "station/ContextoBalancaEstacao.h"
#include "station/EstadoBotoes.h"
#include "station/FluxoLinha.h"
#include "station/LigacaoBalanca.h"
#include "station/LigacaoLeitor.h"
#include "station/RetornoEstacaoWidgets.h"
#include "station/quantidade/TF_ImpressaoEtiquetaQuantidade.h"
#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"
#include "station/tela/BarraInferior.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelCentral.h"
#include "station/tela/PainelPesagem.h"
#include "station/tela/PainelProdutosProcessos.h"
#include "station/tela/PainelResumo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace etq::station {

namespace {

// Disabled entry boxes of the station are painted grey, enabled ones white.
void pinta(QWidget* w, bool branco)
{
    // Only the Base role changes, so the text colour stays; the grey is the disabled look.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, branco ? QColor(Qt::white) : QColor(0xD4, 0xD0, 0xC8));
    w->setPalette(p);
}

} // namespace

// ------------------------------------------------------------------------- FormCreate

TF_ImpressaoEtiquetas::TF_ImpressaoEtiquetas(login::ContextoEstacao& ctx, QWidget* dono)
    : dialogs::TF_Single_Form5(dono), contexto(ctx)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetas"));
    setWindowTitle(QStringLiteral("Saída da Produção"));

    // No pre-label id and no user-chosen lot before anything is shown.
    estado.preEtiqueta.vPreEtiquetasID = 0;
    estado.lotes.gerandoCaixaEmLoteEspecificadoPeloUsuario = false;

    // montaTela must run first: the forms, flows and ligaSinais below reach into barra, pesagem,
    // central, resumo and the toolbar buttons.
    montaTela();

    // The auxiliary forms, in this order: tare, production balance, (quantity), standard
    // message; then the scale; then the station's large message dialog.
    F_ImpressaoEtiquetasTara = new login::TF_ImpressaoEtiquetasTara(this);
    F_ImpressaoEtiquetaSaldoProducao = new TF_ImpressaoEtiquetaSaldoProducao(estado, dados, this);
    F_ImpressaoEtiquetaQuantidade = new TF_ImpressaoEtiquetaQuantidade(this);
    F_MensagemPadrao = new dialogs::TF_MensagemPadrao(this);
    // The scale context is built before the scale link, which is given a reference to it.
    contextoBalanca_ = std::make_unique<ContextoBalancaEstacao>(estado, contexto);
    balanca = new LigacaoBalanca(*this, *contextoBalanca_);
    // The large message dialog is created only when the pointer is not already set.
    if (!F_ImpressaoEtiquetasMensagem)
        F_ImpressaoEtiquetasMensagem = new dialogs::TF_ImpressaoEtiquetasMensagem(this);

    // Numeric edits use "." for decimals and "," for thousands while the station exists; the
    // destructor restores the other pair.
    AjustaSeparadoresDecimais();

    // The lot queries' SQL is kept as one text, with its lines joined by newlines.
    estado.lotes.sqlBuscaLoteOP = dados.Q_BuscaLoteOP.sql().join(QLatin1Char('\n'));
    estado.lotes.sqlBuscaLote = dados.Q_BuscaLote.sql().join(QLatin1Char('\n'));

    fluxoLinha = new FluxoLinha(*this);
    criaFluxoProduto(*this);
    ligaTarasEPesoPadrao(*this);
    leitor = new LigacaoLeitor(*this);
    // The callback object must exist before any label job starts, because ImprimeEtiqueta hands it
    // to the job.
    retorno = new RetornoEstacaoWidgets(*this);
    ligaQuantidadeEtiquetas(*this);
    ligaSinais();

    // Returning true consumes the key; false leaves it to the focused control.
    teclas_ = new dialogs::TeclasFormulario(this, [this](QWidget* foco, QKeyEvent* tecla) {
        // A scanner ends its code with Enter: in EAN-13 identification the code goes to
        // the barcode interpretation at once.
        if (foco == pesagem->Edit2 && dialogs::teclaEnter(tecla) && fluxoLinha->identificaProdutoPorEAN()) {
            // The reader is told the product is confirmed before the EAN code is looked up.
            leitor->produtoConfirmado();
            LocalizaProdutoEAN(pesagem->Edit2->text());
            return true;
        }
        // All other keys go to the key map, including Enter outside EAN mode or outside Edit2.
        return FormKeyDown(tecla->key(), tecla->modifiers());
    });
}

void TF_ImpressaoEtiquetas::montaTela()
{
    // Saldo Produção starts disabled; ConfiguraProcessos shows it only for lines without
    // production steps.
    B_SaldoProducao = dialogs::addToolButton(ToolBar1, QStringLiteral("B_SaldoProducao"),
                                             QStringLiteral("Saldo &Produção"), QString(),
                                             QStyle::SP_FileDialogDetailedView);
    B_SaldoProducao->setEnabled(false);
    btnEtqPallet = dialogs::addToolButton(ToolBar1, QStringLiteral("btnEtqPallet"), QStringLiteral("Etq. Pallet"),
                                          QStringLiteral("Segunda via etiqueta pallet"), QStyle::SP_FileIcon);
    dialogs::setToolButtonVisible(ToolBar1, btnEtqPallet, false);
    btnCarregarGRF = dialogs::addToolButton(ToolBar1, QStringLiteral("btnCarregarGRF"),
                                            QStringLiteral("&Carregar GRF"), QString(), QStyle::SP_DialogOpenButton);
    dialogs::setToolButtonVisible(ToolBar1, btnCarregarGRF, false);
    btnLerPreEtiqueta = dialogs::addToolButton(ToolBar1, QStringLiteral("btnLerPreEtiqueta"),
                                               QStringLiteral("<F9> &Ler Pré-Etiqueta"), QString(),
                                               QStyle::SP_ArrowDown);
    btnLerPreEtiqueta->setEnabled(false);

    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(4);
    // Stretch 1 lets the panel row take the height the bottom bar and status line leave.
    clientLayout()->addLayout(corpo, 1);

    produtosProcessos = new PainelProdutosProcessos(dados.Q_SaldoProducao, clientArea());
    corpo->addWidget(produtosProcessos);

    Panel2 = new QFrame(clientArea());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* centro = new QVBoxLayout(Panel2);
    centro->setContentsMargins(0, 0, 0, 0);
    // The central panel reads the login's line and process queries directly, so it shows whatever
    // rows the context holds.
    central = new PainelCentral(contexto.linha(), contexto.processo(), dados.Q_OrdemProducao, dados.qryBalanca, Panel2);
    pesagem = new PainelPesagem(Panel2);
    centro->addWidget(central);
    // The weighing panel takes the central column's spare height.
    centro->addWidget(pesagem, 1);
    corpo->addWidget(Panel2, 1);

    resumo = new PainelResumo(dados.Q_Resumo, dados.Q_ResumoLote, clientArea());
    corpo->addWidget(resumo);

    barra = new BarraInferior(clientArea());
    clientLayout()->addWidget(barra);
    lblStatus = new QLabel(clientArea());
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    clientLayout()->addWidget(lblStatus);

    // The initial width, 1035, is also the base ConfiguraProcessos subtracts the product panel
    // from.
    resize(1035, 700);
}

void TF_ImpressaoEtiquetas::ligaSinais()
{
    // The screen shows the state; the state follows what the operator types and ticks.
    connect(&estado, &EstadoEstacao::codigoProdutoAlterado, this, [this](const QString& codigo) {
        // Only a differing text is written. Setting Edit2 emits textChanged, which goes back into
        // the state, so writing equal text would echo endlessly.
        if (pesagem->Edit2->text() != codigo)
            pesagem->Edit2->setText(codigo);
    });
    connect(pesagem->Edit2, &QLineEdit::textChanged, this, [this](const QString& t) { estado.codigoDigitado(t); });
    connect(&estado, &EstadoEstacao::descricaoProdutoAlterada, pesagem->Label5, &QLabel::setText);
    // replicar is 1 exactly while CheckBox1 is ticked.
    connect(pesagem->CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        estado.pesagem.replicar = marcado ? 1 : 0;
    });
    connect(pesagem->CheckBox2, &QCheckBox::toggled, this, [this](bool marcado) {
        estado.pesagem.pesagemAutomatica = marcado;
        // Toggling automatic weighing re-reads CheckBox1 into replicar.
        estado.pesagem.replicar = pesagem->CheckBox1->isChecked() ? 1 : 0;
    });
    connect(pesagem->CheckBox5, &QCheckBox::toggled, this, [this](bool marcado) { estado.pesagem.pesoPadrao = marcado; });
    connect(pesagem->cbDataFixa, &QCheckBox::toggled, this, [this](bool marcado) { estado.linha.dataFixa = marcado; });

    // Every button handler below runs through dialogs::guarded.
    const auto guarda = [](auto corpo) { return [corpo] { dialogs::guarded(corpo); }; };
    connect(barra->B_Producao, &QPushButton::clicked, this, guarda([this] { B_ProducaoClick(); }));
    connect(barra->btnProduto, &QPushButton::clicked, this, guarda([this] { btnProdutoClick(); }));
    connect(barra->B_UltimaEtiqueta, &QPushButton::clicked, this, guarda([this] { B_UltimaEtiquetaClick(); }));
    connect(barra->B_SegundaVia, &QPushButton::clicked, this, guarda([this] { B_SegundaViaClick(); }));
    connect(barra->B_Estorno, &QPushButton::clicked, this, guarda([this] { B_EstornoClick(); }));
    connect(barra->b_EstornaUltimaEtiqueta, &QPushButton::clicked, this,
            guarda([this] { b_EstornaUltimaEtiquetaClick(); }));
    connect(barra->B_Tara, &QPushButton::clicked, this, guarda([this] { B_TaraClick(); }));
    connect(barra->B_Lote, &QPushButton::clicked, this, guarda([this] { B_LoteClick(); }));
    connect(barra->B_Reprocessamento, &QPushButton::clicked, this, guarda([this] { B_ReprocessamentoClick(); }));
    connect(barra->b_parar, &QPushButton::clicked, this, guarda([this] { b_pararClick(); }));
    connect(pesagem->BitBtn3, &QPushButton::clicked, this, guarda([this] { BitBtn31Click(); }));
    connect(pesagem->SpeedButton1, &QToolButton::clicked, this, guarda([this] { SpeedButton1Click(); }));
    connect(pesagem->b_confirmaLote, &QPushButton::clicked, this, guarda([this] { b_confirmaLoteClick(); }));
    connect(resumo->b_pallet, &QPushButton::clicked, this, guarda([this] { b_palletClick(); }));
    connect(resumo->b_reabrirpallet, &QPushButton::clicked, this, guarda([this] { b_reabrirpalletClick(); }));
    connect(B_SaldoProducao, &QToolButton::clicked, this, guarda([this] { B_SaldoProducaoClick(); }));
    connect(btnEtqPallet, &QToolButton::clicked, this, guarda([this] { btnEtqPalletClick(); }));
    connect(btnCarregarGRF, &QToolButton::clicked, this, guarda([this] { btnCarregarGRFClick(); }));
    connect(btnLerPreEtiqueta, &QToolButton::clicked, this, guarda([this] { btnLerPreEtiquetaClick(); }));
    // Closing the order priority list runs the click handler and then the close-up handler, in
    // that order, in one guarded call.
    central->cmbPrioridadeOP->aoFecharLista = [this] {
        dialogs::guarded([this] {
            cmbPrioridadeOPClick();
            cmbPrioridadeOPCloseUp();
        });
    };
}

// ------------------------------------------------------------------------- FormDestroy

TF_ImpressaoEtiquetas::~TF_ImpressaoEtiquetas()
{
    // Label jobs talk back through this form: they finish first. A job may be waiting
    // for this thread to show its message, so events keep running meanwhile.
    for (int i = 0; i < 600 && !labels::TGeraEtiquetaTesteira::aguardaTodos(50); ++i)
        QCoreApplication::processEvents();
    // The key map and the scale go before the widgets and state they read.
    delete teclas_;
    teclas_ = nullptr;
    // The reader and the scale are deleted here, while the state and the widgets they use still
    // exist. The scale link goes before the scale context member it refers to, which is destroyed
    // after this body.
    delete leitor;
    leitor = nullptr;
    delete balanca;
    balanca = nullptr;
    // Deleting a child QObject takes it off its parent's list, so the base class will not delete
    // these forms again.
    delete F_ImpressaoEtiquetasTara;
    delete F_ImpressaoEtiquetaSaldoProducao;
    delete F_ImpressaoEtiquetasMensagem;
    delete F_MensagemPadrao;
    F_ImpressaoEtiquetasTara = nullptr;
    F_ImpressaoEtiquetaSaldoProducao = nullptr;
    F_ImpressaoEtiquetasMensagem = nullptr;
    F_MensagemPadrao = nullptr;
    // The module's numbers go back to the decimal comma.
    dialogs::TNumEdit::setSeparators(QLatin1Char(','), QLatin1Char('.'));
}

void TF_ImpressaoEtiquetas::AjustaSeparadoresDecimais()
{
    // "." becomes the decimal separator and "," the thousands separator for every TNumEdit while
    // the station is open.
    dialogs::TNumEdit::setSeparators(QLatin1Char('.'), QLatin1Char(','));
}

// ------------------------------------------------------------------------- FormShow

void TF_ImpressaoEtiquetas::showEvent(QShowEvent* e)
{
    TF_Single_Form5::showEvent(e);
    // A non-spontaneous show comes from the application, not from the window system restoring the
    // window. Only that kind of show resets the station.
    if (!e->spontaneous()) {
        dialogs::guarded([this] { FormShow(); });
        // The window takes its first size once it is on screen; the line's width then.
        QTimer::singleShot(0, this, [this] { resize(largura_, height()); });
    }
}

void TF_ImpressaoEtiquetas::FormShow()
{
    // 2. Reset.
    EstadoPesagem& p = estado.pesagem;
    estado.preEtiqueta.vUtilizaPrePesagem = false;
    estado.lotes.qtdePecaLoteOld = 0;
    p.p_pesoCarretilha = p.p_pesoGancheira = p.p_tara = 0;
    estado.produto.codigoEAN13LidoOld.clear();
    estado.produto.codigoEAN13Lido.clear();
    p.generica = 1;
    p.multiplas_etiquetas = false;
    estado.produto.utilizaControlePC = false;
    estado.produto.DataProducaoDataAbate = false;
    pesagem->gbRastreabilidadePc->hide();
    p.verifica_tara = false;
    // Weighing is off until production starts.
    estado.definePesagemAtiva(false);
    estado.operacao.idioma = 0;
    p.replicar = 0;
    estado.operacao.contador_botao = 0;
    central->Label22->clear();
    estado.defineCodigoProduto(QString());
    pesagem->Edit2->clear();
    estado.produto.leituraEtiquetaPorcionado = false;

    // 3. Production date, user.
    pesagem->AdrockDateTimeEdit1->setDate(session::DataHoraServidor().date());
    estado.defineDescricaoProduto(QString());
    pesagem->Label5->clear();
    central->Label14->setText(session::UsuarioBanco());

    // 4. Production mode.
    EstadoOperacao& op = estado.operacao;
    // Every show starts in production mode ("PR") with all other modes cleared.
    estado.defineOperacao(QStringLiteral("PR"));
    p.ler_peso = false;
    p.numero_caixa.clear();
    op.reimpressao = op.reprocessa = op.reclassifica = op.producao = op.Estorno = false;
    op.layout_padrao = true;

    // 5. Nothing to type until production starts.
    pesagem->Edit2->setEnabled(false);
    pinta(pesagem->Edit2, false);
    pesagem->SpeedButton1->setEnabled(false);
    pesagem->AdrockSpinEdit1->setEnabled(false);
    pinta(pesagem->AdrockSpinEdit1, false);
    pesagem->Checkbox_Data->setEnabled(false);
    pesagem->cbDataFixa->setEnabled(false);

    // 6. Configuration.
    const QVariant rendimento = session::BuscaConfiguracao(QStringLiteral("utiliza_rendimento"));
    // An unset configuration counts as 0, so montaEtiquetaNovaCaixa then sees utilizaRendimento
    // false.
    estado.linha.utiliza_rendimento = rendimento.isNull() ? QVariant(0) : rendimento;
    estado.linha.v_permite_data_abate_impres_etq =
        session::BuscaConfiguracao(QStringLiteral("permite_data_abate_impres_etq")).toDouble() == 1;

    // 7. The login's line in the station's list, and the panels for it.
    central->DBLookupComboBox2->recarrega();
    // The line list is reloaded first and then set to the login's line.
    central->DBLookupComboBox2->defineChave(fluxoLinha->campoLinha("ID_LINHA_PRODUCAO"));
    ConfiguraProcessos();

    // 8. Stale scale input goes.
    balanca->limpaBuffersPorta();

    // 9. The company's production parameters (their check may end the show here).
    fluxoLinha->abreParametros();

    // 10 - 12. Scales, device parameters, reader.
    balanca->carregaBalancas();

    // 13 - 28.
    fluxoLinha->preparaAbertura();
}

// ------------------------------------------------------------------------- FormClose

void TF_ImpressaoEtiquetas::closeEvent(QCloseEvent* e)
{
    // FormClose runs before the base class handles the close.
    dialogs::guarded([this] { FormClose(); });
    TF_Single_Form5::closeEvent(e);
}

void TF_ImpressaoEtiquetas::FormClose()
{
    // Weighing is switched off before the reader's port closes.
    estado.definePesagemAtiva(false);
    leitor->fechaPorta();
}

void TF_ImpressaoEtiquetas::resizeEvent(QResizeEvent* e)
{
    TF_Single_Form5::resizeEvent(e);
    FormResize();
}

void TF_ImpressaoEtiquetas::FormResize()
{
    // The product grid shows (height div 50) - 1 rows of 50 pixels.
    if (produtosProcessos)
        produtosProcessos->ctrlProdutos->verticalHeader()->setDefaultSectionSize(50);
}

// ------------------------------------------------------------------------- panels

void TF_ImpressaoEtiquetas::ConfiguraProcessos()
{
    // Only a value of exactly 1 means the line has production steps.
    const bool comEtapas = fluxoLinha->campoLinha("POSSUI_ETAPAS_PRODUCAO").toDouble() == 1;
    if (!comEtapas) {
        central->pnlProcesso->hide();
        produtosProcessos->hide();
        dialogs::setToolButtonVisible(ToolBar1, B_SaldoProducao, true);
        // Without steps the product panel is hidden and the window loses its width. For example, a
        // 200-pixel panel leaves 835.
        largura_ = 1035 - produtosProcessos->width();
        resize(largura_, height());
    } else {
        central->pnlProcesso->show();
        produtosProcessos->show();
        dialogs::setToolButtonVisible(ToolBar1, B_SaldoProducao, false);
        central->cmbProcessoDetalhe->recarrega();
        const db::Query& processos = contexto.processo();
        central->cmbProcessoDetalhe->defineChave(
            processos.isOpen() && !processos.isEmpty() ? processos.fieldByName(QStringLiteral("ID_PROCESSO")).value()
                                                       : QVariant());
        // With steps the window gets a fixed 1023 width, and the process combo is set to the
        // context's current process, or to none when the query is closed or empty.
        largura_ = 1023;
        resize(largura_, height());
    }
    // telaTeclas reads this panel's visibility, so the key map follows this setting.
    central->pnlEtiqueta->setVisible(fluxoLinha->campoLinha("LOCALIZA_OP_SAID_PROD_CODBARRA").toDouble() == 1);
}

// ------------------------------------------------------------------------- ready / idle

void TF_ImpressaoEtiquetas::AplicaPermissaoEstorno()
{
    // Only the two reversal buttons change; everything else keeps its state.
    const PermissaoEstorno p = PermissaoDeEstorno(fluxoLinha->permissaoEstorno());
    barra->B_Estorno->setEnabled(p.estorno);
    barra->b_EstornaUltimaEtiqueta->setEnabled(p.estornaUltima);
}

void TF_ImpressaoEtiquetas::Habilita_Desabilita_Botoes(bool situacao)
{
    // The buttons' rules live in station::Habilita_Desabilita_Botoes. This method only gathers the
    // current screen and line facts and applies the result.
    EntradaBotoes e;
    e.situacao = situacao;
    e.dataMarcada = pesagem->Checkbox_Data->isChecked();
    e.informarQtdePecas = fluxoLinha->campoLinha("INFORMAR_QTDE_PECAS").toDouble() == 1;
    e.produtoExigeLeituraEtiqueta = estado.produto.vProdutoExigeLeituraEtiqueta;
    e.identificaProdutoPorEAN = fluxoLinha->identificaProdutoPorEAN();
    e.permissaoEstorno = fluxoLinha->permissaoEstorno();
    e.replicar = estado.pesagem.replicar;
    e.origem = contexto.origem();
    e.confirmaHabilitado = pesagem->BitBtn3->isEnabled();
    e.ledConfirma = pesagem->LedConfirma->ligada();
    const SituacaoBotoes s = station::Habilita_Desabilita_Botoes(e);

    // The product code, description and piece count are cleared together through the state and the
    // widgets.
    if (s.limpaProduto) {
        estado.defineCodigoProduto(QString());
        pesagem->Edit2->clear();
        pesagem->AdrockSpinEdit1->clear();
        estado.defineDescricaoProduto(QString());
    }
    pesagem->AdrockDateTimeEdit1->setEnabled(s.dataHabilitada);
    pesagem->Edit2->setEnabled(s.produtoHabilitado);
    pesagem->SpeedButton1->setEnabled(s.produtoHabilitado);
    // Edit2's colour follows produtoCinza, which is separate from whether it is enabled. The piece
    // count is white exactly when enabled.
    pinta(pesagem->Edit2, !s.produtoCinza);
    pesagem->AdrockSpinEdit1->setEnabled(s.pecasHabilitadas);
    pinta(pesagem->AdrockSpinEdit1, s.pecasHabilitadas);
    balanca->defineConfirmacao(s.ledConfirma, s.confirmaHabilitado);
    barra->B_Lote->setEnabled(s.loteHabilitado);
    barra->B_Estorno->setEnabled(s.estornoHabilitado);
    barra->b_EstornaUltimaEtiqueta->setEnabled(s.estornaUltimaHabilitado);
    // The production button is touched only when the rules say so; otherwise it keeps its current
    // state.
    if (s.mudaProducao)
        barra->B_Producao->setEnabled(s.producaoHabilitada);
    barra->B_UltimaEtiqueta->setEnabled(s.ultimaEtiquetaHabilitada);
    // The label entry is given the form's own base colour, not the white or grey that pinta uses.
    if (s.mudaEtiqueta) {
        central->edtEtiqueta->setEnabled(s.etiquetaHabilitada);
        QPalette cores = central->edtEtiqueta->palette();
        cores.setColor(QPalette::Base, palette().color(QPalette::Base));
        central->edtEtiqueta->setPalette(cores);
    }
    estado.operacao.AbortaProcesso = s.AbortaProcesso;
}

// ------------------------------------------------------------------------- keys

TelaTeclas TF_ImpressaoEtiquetas::telaTeclas() const
{
    // A snapshot of what the key map needs. Focus outside the two lot fields stays Outro.
    TelaTeclas t;
    t.pnlPalletVisivel = resumo->PnlPallet->isVisible();
    t.bPalletVisivel = resumo->b_pallet->isVisible();
    t.bReabrirPalletVisivel = resumo->b_reabrirpallet->isVisible();
    t.confirmaLotePodeFocar = pesagem->b_confirmaLote->isVisible() && pesagem->b_confirmaLote->isEnabled();
    t.pnlEtiquetaVisivel = central->pnlEtiqueta->isVisible();
    t.pnlLoteAbateVisivel = pesagem->pnlLoteAbate->isVisible();
    t.pnlPararVisivel = barra->pnlParar->isVisible();
    QWidget* foco = focusWidget();
    if (foco && foco == pesagem->dbeNumeroLote)
        t.foco = FocoTecla::NumeroLote;
    else if (foco && foco == pesagem->dbeQuantidadePecas)
        t.foco = FocoTecla::PecasLote;
    return t;
}

bool TF_ImpressaoEtiquetas::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // The key is recorded even when the map has no action for it.
    estado.operacao.teclaPressionada = tecla;
    const AcaoTecla acao = AcaoDaTecla(tecla, modificadores, telaTeclas());
    // Unmapped keys are not consumed, so they reach the focused control.
    if (acao == AcaoTecla::Nenhuma)
        return false;
    executa(acao);
    return true;
}

void TF_ImpressaoEtiquetas::executa(AcaoTecla acao)
{
    // Focus is read before the action runs, because LotesPecas moves it based on where it was.
    // From the piece count it goes to the lot number; from the lot number it goes to the piece
    // count; from anywhere else it goes to the lot number.
    QWidget* foco = focusWidget();
    switch (acao) {
    case AcaoTecla::Nenhuma:
        break;
    case AcaoTecla::Producao:
        barra->B_Producao->click();
        break;
    case AcaoTecla::Produto:
        barra->btnProduto->click();
        break;
    case AcaoTecla::EncerraPallet:
        resumo->b_pallet->click();
        break;
    case AcaoTecla::ConfirmaLote:
        pesagem->b_confirmaLote->click();
        break;
    case AcaoTecla::Confirma:
        pesagem->BitBtn3->click();
        break;
    case AcaoTecla::Tara:
        barra->B_Tara->click();   // a disabled button ignores the click
        break;
    case AcaoTecla::EstornaUltima:
        barra->b_EstornaUltimaEtiqueta->click();
        break;
    case AcaoTecla::ReabrePallet:
        resumo->b_reabrirpallet->click();
        break;
    case AcaoTecla::FocaEtiqueta:
        central->edtEtiqueta->setFocus(Qt::ShortcutFocusReason);
        break;
    case AcaoTecla::SegundaVia:
        barra->B_SegundaVia->click();
        break;
    case AcaoTecla::Estorno:
        barra->B_Estorno->click();
        break;
    case AcaoTecla::UltimaEtiqueta:
        // The last-label action itself does nothing while its button is disabled.
        if (barra->B_UltimaEtiqueta->isEnabled())
            dialogs::guarded([this] { B_UltimaEtiquetaClick(); });
        break;
    case AcaoTecla::LotesPecas:
        dialogs::guarded([this] { SugereUltimosLotesAbate(); });
        if (foco == pesagem->dbeQuantidadePecas)
            pesagem->dbeNumeroLote->setFocus(Qt::ShortcutFocusReason);
        else if (foco == pesagem->dbeNumeroLote)
            pesagem->dbeQuantidadePecas->setFocus(Qt::ShortcutFocusReason);
        else
            pesagem->dbeNumeroLote->setFocus(Qt::ShortcutFocusReason);
        break;
    case AcaoTecla::EtiquetaInterna: {
        bool leu = false;
        // leu starts false and changes only through the check's return, so whenever no true comes
        // back the piece count gets the focus.
        dialogs::guarded([&] { leu = VerificaEtiquetaInterna(true); });
        if (!leu)
            pesagem->AdrockSpinEdit1->setFocus(Qt::ShortcutFocusReason);
        break;
    }
    case AcaoTecla::Lote:
        barra->B_Lote->click();
        break;
    case AcaoTecla::PreEtiqueta:
        // F9 calls the handler directly, not the toolbar button, so the button's disabled state
        // does not stop it.
        dialogs::guarded([this] { btnLerPreEtiquetaClick(); });
        break;
    case AcaoTecla::Parar:
        barra->b_parar->click();
        break;
    case AcaoTecla::FocaNumeroLote:
        pesagem->dbeNumeroLote->setFocus(Qt::ShortcutFocusReason);
        break;
    case AcaoTecla::FocaPecasLote:
        pesagem->dbeQuantidadePecas->setFocus(Qt::ShortcutFocusReason);
        break;
    case AcaoTecla::LoteAnterior:
        dialogs::guarded([this] { LoteAbateAnterior(); });
        break;
    case AcaoTecla::LoteSeguinte:
        dialogs::guarded([this] { LoteAbateSeguinte(); });
        break;
    }
}

void TF_ImpressaoEtiquetas::setToolButtonVisivel(QToolButton* botao, bool visivel)
{
    dialogs::setToolButtonVisible(ToolBar1, botao, visivel);
}

// ------------------------------------------------------------------------- balance pop-up

void TF_ImpressaoEtiquetas::B_SaldoProducaoClick()
{
    // The pop-up opens only when there is a product code and its details are open. An already
    // visible pop-up is left as it is and not raised.
    if (!estado.produto.codigo.isEmpty() && dados.Q_DetalhesProduto.isOpen()
        && !F_ImpressaoEtiquetaSaldoProducao->isVisible())
        F_ImpressaoEtiquetaSaldoProducao->show();
}

} // namespace etq::station
