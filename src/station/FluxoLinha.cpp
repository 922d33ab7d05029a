/*
 * Handles the line and process side of the production station. It opens the company's production
 * parameters, applies the line's origin, scale and label settings when the station opens or the
 * line changes, and keeps the box summary, the lot summary and the product grid in step with the
 * current line, process and order. The constructor gives the datasets their SQL and connects the
 * lists, the grid and the summary view to the handlers. Line, process and user rights are read
 * from the login context, and derived values are written into the shared station state.
 */
#include "station/FluxoLinha.h"

#include "db/Database.h"
#include "db/Query.h"
#include "dialogs/ErrorReporting.h"
#include "dialogs/ListaConsulta.h"
#include "dialogs/QueryModel.h"
#include "dialogs/TNumEdit.h"
#include "dialogs/ToolBarStrip.h"
#include "login/ContextoEstacao.h"
#include "session/Abort.h"
#include "session/KeySets.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "session/SqlText.h"
#include "station/DataProducao.h"
#include "station/LigacaoBalanca.h"
#include "station/LigacaoLeitor.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/consultas/ConsultasLinha.h"
#include "station/tela/BarraInferior.h"
#include "station/tela/Lampada.h"
#include "station/tela/PainelCentral.h"
#include "station/tela/PainelPesagem.h"
#include "station/tela/PainelProdutosProcessos.h"
#include "station/tela/PainelResumo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

namespace etq::station {

namespace {

// The origin of each process type and its caption.
struct Origem {
    // The process type letter from the login context that aplicaOrigem matches against.
    const char* letra;
    // The value stored in EstadoLinha::Origem; deboning's D becomes P, while the other types keep
    // their letter.
    const char* origem;
    // The caption shown in Label15; the text is UTF-8 because of the accented letters.
    const char* legenda;
};
// Five process types; a letter not listed here makes aplicaOrigem return false and change nothing.
constexpr Origem kOrigens[] = {
    {"D", "P", "Desossa"}, {"E", "E", "Embutidos"}, {"M", "M", "Miúdos"},
    {"I", "I", "Industrializados"}, {"T", "T", "Tendal"},
};

// Shows the text to the operator as a message with an error icon and the caption "Erro".
void erro(const QString& texto)
{
    session::Message m;
    m.text = texto;
    m.caption = QStringLiteral("Erro");
    m.icon = session::MessageIcon::Error;
    session::askOperator(m);
}

// Changes only the Base role of a copy of the widget's palette: grey (RGB D4 D0 C8) or white.
void pintaCinza(QWidget* w, bool cinza)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cinza ? QColor(0xD4, 0xD0, 0xC8) : QColor(Qt::white));
    w->setPalette(p);
}

} // namespace

// Gives the SQL block name for each ordering, which atualizarGridProdutosProcessos uses to switch
// the grid's ordering blocks; a value outside the enum gives an empty string.
QString NomeOrdem(TOrdemProdutosProcesso ordem)
{
    switch (ordem) {
    case TOrdemProdutosProcesso::DESCRICAO: return QStringLiteral("DESCRICAO");
    case TOrdemProdutosProcesso::CODIGO_PRODUTO: return QStringLiteral("CODIGO_PRODUTO");
    case TOrdemProdutosProcesso::MAIS_PRODUZIDO: return QStringLiteral("MAIS_PRODUZIDO");
    }
    return {};
}

// A function-local static, shared by every FluxoLinha and kept for the whole run, holding the last
// line description seen. A line change reopens the orders only when the description differs from
// it.
QString& FluxoLinha::descricaoLinhaLembrada()
{
    static QString descricao;
    return descricao;
}

FluxoLinha::FluxoLinha(TF_ImpressaoEtiquetas& estacao) : QObject(&estacao), e_(estacao)
{
    DadosEstacao& d = e_.dados;
    // The SQL is set here, before any handler below opens these datasets.
    d.Q_Parametros.setSql(sql::parametros());
    d.Q_ParametroNumeroEtiqueta.setSql(sql::parametroNumeroEtiqueta());
    d.Q_Resumo.setSql(sql::resumo());
    d.Q_ResumoLote.setSql(sql::resumoLote());
    d.Q_SaldoProducao.setSql(sql::saldoProducaoGrade());

    PainelCentral* c = e_.central;
    // A line or process chosen on the station is chosen on the login too: the login's
    // lists are the station's context.
    c->DBLookupComboBox2->aposMover = [this] {
        dialogs::guarded([this] {
            // The chosen line goes to the login context first, so ConfiguraProcessos sees the new
            // line's processes.
            e_.contexto.escolheLinha(e_.central->DBLookupComboBox2->chave());
            e_.ConfiguraProcessos();
        });
    };
    c->DBLookupComboBox2->aoFecharLista = [this] { dialogs::guarded([this] { DBLookupComboBox2CloseUp(); }); };
    c->cmbProcessoDetalhe->aposMover = [this] {
        dialogs::guarded([this] { e_.contexto.escolheProcesso(e_.central->cmbProcessoDetalhe->chave()); });
    };
    c->cmbProcessoDetalhe->aoFecharLista = [this] { dialogs::guarded([this] { cmbProcessoDetalheCloseUp(); }); };
    PainelProdutosProcessos* g = e_.produtosProcessos;
    connect(g->cmbItens, &QComboBox::activated, this, [this] { dialogs::guarded([this] { cmbItensCloseUp(); }); });
    connect(g->cmbClassificar, &QComboBox::activated, this,
            [this] { dialogs::guarded([this] { cmbClassificarCloseUp(); }); });
    connect(g->ctrlProdutos, &QTableView::clicked, this, [this] { dialogs::guarded([this] { ctrlProdutosClick(); }); });
    // The clicked row is mapped to the dataset by walking Q_Resumo from its first record. This
    // makes the current record match the row before the lot summary reloads. A row past the end
    // stops at eof.
    connect(e_.resumo->DBGridResumo, &QTableView::clicked, this, [this](const QModelIndex& i) {
        dialogs::guarded([&] {
            e_.dados.Q_Resumo.first();
            for (int n = 0; n < i.row() && !e_.dados.Q_Resumo.eof(); ++n)
                e_.dados.Q_Resumo.next();
            Q_ResumoAfterScroll();
        });
    });
}

// ------------------------------------------------------------------------- the line

QVariant FluxoLinha::campoLinha(const char* campo) const
{
    const db::Query& q = e_.contexto.linha();
    // A closed or empty line query gives a null QVariant, which callers turn into 0 or an empty
    // string.
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

QVariant FluxoLinha::campoParametro(const char* campo) const
{
    // Null when the parameters are not open or have no row for the company.
    const db::Query& q = e_.dados.Q_Parametros;
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QString::fromLatin1(campo)).value();
}

QString FluxoLinha::permissaoEstorno() const
{
    // No rights row gives an empty code, which PermissaoDeEstorno turns into both reversal buttons
    // off.
    const db::Query& q = e_.contexto.direitosUsuarioEstorno();
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("TIPO_PERMISSAO_ESTORNO")).asString();
}

bool FluxoLinha::identificaProdutoPorEAN() const
{
    // A null LOCALIZA_OP_SAID_PROD_CODBARRA counts as 0, so a missing line passes the first test
    // but fails the second, because an empty string is not "B".
    return campoLinha("LOCALIZA_OP_SAID_PROD_CODBARRA").toDouble() == 0
        && campoLinha("IDENTIFICA_PRODUTO_PRODUZIR").toString() == QLatin1String("B");
}

bool FluxoLinha::processoVisivel() const
{
    // isHidden reflects only the panel's own hide() and not its parents, so the answer holds even
    // before the window is shown.
    return !e_.central->pnlProcesso->isHidden();
}

QVariant FluxoLinha::processoAtual() const
{
    const db::Query& q = e_.contexto.processo();
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("ID_PROCESSO")).value();
}

QVariant FluxoLinha::ordemAtual() const
{
    // Null when no order is open; the callers bind it as 0.
    const db::Query& q = e_.dados.Q_OrdemProducao;
    if (!q.isOpen() || q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("ID_TABELA_PCP")).value();
}

// ------------------------------------------------------------------------- parameters

void FluxoLinha::abreParametros()
{
    db::Query& q = e_.dados.Q_Parametros;
    // The query is closed before the company is bound so that the reopen uses the new value. The
    // company comes from the context's line when that query is open, and otherwise from the
    // session.
    q.close();
    const QVariant empresa = e_.contexto.linha().isOpen() ? campoLinha("CODIGO_EMPRESA") : session::EmpresaAtual();
    q.setParam(QStringLiteral("codigo_empresa"), empresa);
    q.open();
    // Called directly after open, so every reopen checks PRODUCAO and copies the derived flags
    // into the line state again.
    Q_ParametrosAfterOpen();
}

void FluxoLinha::Q_ParametrosAfterOpen()
{
    const QString producao = campoParametro("PRODUCAO").toString();
    // An empty production movement type is reported to the operator, and the operation is then
    // aborted through session::abortSilently.
    if (producao.isEmpty()) {
        erro(QStringLiteral("É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!"));
        session::abortSilently();
    }
    EstadoLinha& l = e_.estado.linha;
    // Looks up the movement type's species code; an empty type skips the lookup and gives an empty
    // string.
    const auto especie = [](const QVariant& tipo) {
        if (tipo.toString().isEmpty())
            return QString();
        return session::BuscaCampo(QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO"), QStringLiteral("CODIGO_ESPECIE"),
                                   QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), tipo)
            .toString();
    };
    l.v_especieMovimento = especie(campoParametro("PRODUCAO"));
    l.v_especieReprocessamento = especie(campoParametro("REPROCESSAMENTO"));
    l.v_especieReclassificacao = especie(campoParametro("RECLASSIFICACAO"));
    // These flags are true only for the value 1; a null parameter converts to 0 and so to false.
    l.vHabilitado_UE = campoParametro("HABILITADO_UE").toDouble() == 1;
    l.utilizaControleParadas = campoParametro("UTILIZA_CONTROLE_PARADAS").toDouble() == 1;
    l.sqlCarneComOsso = campoParametro("SQL_CARNE_COM_OSSO").toString();
}

// ------------------------------------------------------------------------- opening

bool FluxoLinha::aplicaOrigem(bool mudancaDeLinha)
{
    const QString letra = e_.contexto.origem();
    for (const Origem& o : kOrigens) {
        if (letra != QLatin1String(o.letra))
            continue;
        e_.estado.linha.Origem = QString::fromLatin1(o.origem);
        e_.central->Label15->setText(QString::fromUtf8(o.legenda));
        // On opening, the production button gets its usual caption. On a line change only sausage
        // lines relabel it, and other lines keep whatever text it had.
        if (!mudancaDeLinha)
            e_.barra->B_Producao->setText(QStringLiteral("<F1> Pr&odução"));
        else if (letra == QLatin1String("E"))
            e_.barra->B_Producao->setText(QStringLiteral("F1-Embutidos"));
        e_.barra->B_SegundaVia->setEnabled(true);
        e_.barra->B_UltimaEtiqueta->setEnabled(true);
        e_.AplicaPermissaoEstorno();
        return true;
    }
    return false;
}

void FluxoLinha::configuraPesoPadraoUsuario()
{
    PainelPesagem* p = e_.pesagem;
    // The standard-weight checkbox starts disabled and the weight field hidden. The checkbox
    // becomes visible only when the query's first column is 1, and a query with no rows leaves its
    // visibility unchanged.
    p->CheckBox5->setEnabled(false);
    p->ndtPesoPadrao->hide();
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql::utilizaPesoPadrao());
    q.open();
    if (!q.isEmpty())
        p->CheckBox5->setVisible(q.field(0).asFloat() == 1);
}

void FluxoLinha::verificaCodigoFabrica()
{
    e_.estado.linha.vEmpresaEtiqueta = campoLinha("CODIGO_FABRICA").toString();
    db::Query& q = e_.dados.Q_ParametroNumeroEtiqueta;
    q.close();
    q.setParam(QStringLiteral("codigo_empresa"), campoLinha("CODIGO_EMPRESA"));
    q.open();
    // The factory code is required only when the company's label parameters print the company; no
    // parameter row counts as not printing.
    const bool imprimeEmpresa = !q.isEmpty() && q.fieldByName(QStringLiteral("IMPRIME_EMPRESA")).asFloat() == 1;
    if (e_.estado.linha.vEmpresaEtiqueta.isEmpty() && imprimeEmpresa) {
        erro(QStringLiteral("É necessário preencher o Código de Fábrica no Cadastro de Linhas de Produção!"));
        session::abortSilently();
    }
}

void FluxoLinha::preparaAbertura()
{
    EstadoEstacao& s = e_.estado;
    const QString origem = e_.contexto.origem();
    const bool desossaOuEmbutidos = origem == QLatin1String("D") || origem == QLatin1String("E");

    // Unless multiple labels are on, only deboning and sausage lines start with the
    // confirm button available.
    if (s.pesagem.replicar == 0 && !desossaOuEmbutidos)
        e_.balanca->defineConfirmacao(false, false);

    aplicaOrigem(false);
    // The production movement type as a number; a null parameter gives 0.
    s.linha.tipo_movimento = campoParametro("PRODUCAO").toDouble();
    configuraPesoPadraoUsuario();
    verificaCodigoFabrica();
    // Applied again so the reversal permission is set even when aplicaOrigem found no matching
    // origin and returned before applying it.
    e_.AplicaPermissaoEstorno();

    // The orders are opened before the grid and the summary, because both read the current order
    // from Q_OrdemProducao through ordemAtual.
    e_.AbreOrdemProducao();
    e_.ExibePainelLoteAbate();

    e_.central->edtEtiqueta->setEnabled(false);
    pintaCinza(e_.central->edtEtiqueta, true);

    e_.barra->pnlParar->setVisible(s.linha.utilizaControleParadas);

    if (processoVisivel()) {
        // Index 1 filters the grid to this workstation's products; it is chosen when the
        // workstation has links to products.
        e_.produtosProcessos->cmbItens->setCurrentIndex(estacaoVinculadaProdutos() ? 1 : 0);
        recarregaGrade();
    }

    // Reading pre-labels is possible only during an active weighing, which is normally off at this
    // point.
    e_.btnLerPreEtiqueta->setEnabled(s.pesagem.pesagemAtiva);
    e_.pesagem->AdrockSpinEdit1->setReadOnly(s.preEtiqueta.vUtilizaPrePesagem);

    if (e_.dados.Q_OrdemProducao.isOpen()) {
        // Commits any transaction still open on Data_Base; nothing happens when no connection has
        // that name.
        if (db::Database* banco = db::Database::find(QStringLiteral("Data_Base")); banco && banco->inTransaction())
            banco->commit();
    }
    s.preEtiqueta.vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    // The user argument is not used by BuscaResumoProducao; only the order counts, and a null
    // order becomes 0.
    BuscaResumoProducao(session::UsuarioBanco(), ordemAtual());
}

bool FluxoLinha::estacaoVinculadaProdutos() const
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(sql::estacaoVinculadaProdutos());
    q.setText(QStringLiteral("nome_computador"), e_.estado.dispositivos.nomeTerminal);
    q.open();
    // Any positive count in the first column means the workstation is linked to products; no rows
    // means it is not.
    return !q.isEmpty() && q.field(0).asFloat() > 0;
}

// ------------------------------------------------------------------------- line and process changes

void FluxoLinha::DBLookupComboBox2Enter()
{
    // Clears both the product code in the state, which emits its signal, and the text in the box.
    e_.estado.defineCodigoProduto(QString());
    e_.pesagem->Edit2->clear();
}

void FluxoLinha::cmbProcessoDetalheEnter()
{
    DBLookupComboBox2Enter();
}

void FluxoLinha::reabreOrdensDoProduto()
{
    // The order combo is reset to key 0 and disabled before the reopen, and stays that way if the
    // SQL below is missing.
    e_.central->cmbPrioridadeOP->defineChave(0);
    e_.central->cmbPrioridadeOP->setEnabled(false);
    session::ApagaClausulaIn(9);
    db::Query& q = e_.dados.Q_OrdemProducao;
    // Returns when product entry has not yet set the order SQL, so a line change before that
    // touches only the combo.
    if (q.sql().isEmpty())
        return;
    q.close();
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), e_.estado.produto.codigo_produto_new);
    q.open();
    e_.central->cmbPrioridadeOP->recarrega();
    // The first order's item becomes the new item id; with no orders the previous id is kept.
    q.first();
    if (!q.isEmpty())
        e_.estado.produto.id_item_tabela_pcp_new = q.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asString();
}

void FluxoLinha::pesagemAutomaticaPadrao()
{
    // With the Prix scale protocol the automatic-print checkbox is left as it is.
    if (e_.estado.dispositivos.parametroPeriferico.protocoloBalancaPrix == 1)
        return;
    const QString tipo = campoLinha("TIPO_PROCESSO").toString();
    // Each process type reads its own automatic-print parameter. For example, TIPO_PROCESSO "M"
    // reads IMPRESSAO_AUTOMATICA_MIUDOS and is checked only if that is 1. An unknown type leaves
    // coluna null, so the box is unchecked.
    const char* coluna = nullptr;
    if (tipo == QLatin1String("D") || tipo == QLatin1String("E"))
        coluna = "IMPRESSAO_AUTOMATICA_PRODUCAO";
    else if (tipo == QLatin1String("M") || tipo == QLatin1String("I"))
        coluna = "IMPRESSAO_AUTOMATICA_MIUDOS";
    else if (tipo == QLatin1String("T"))
        coluna = "IMPRESSAO_AUTOMATICA_TENDAL";
    e_.pesagem->CheckBox2->setChecked(coluna && campoParametro(coluna).toDouble() == 1);
}

void FluxoLinha::resetaPesagem(bool regraConfirma)
{
    // Returns the station to the idle production operation "PR": the product is cleared, every
    // operation flag is off, the default layout is on, and the product and piece inputs are greyed
    // and disabled.
    EstadoEstacao& s = e_.estado;
    PainelPesagem* p = e_.pesagem;
    s.operacao.idioma = 0;
    s.pesagem.replicar = 0;
    s.operacao.contador_botao = 0;
    e_.central->Label22->clear();
    s.defineCodigoProduto(QString());
    p->Edit2->clear();
    e_.B_SaldoProducao->setEnabled(false);
    // The date editor goes back to the server's date, not the local clock.
    p->AdrockDateTimeEdit1->setDate(session::DataHoraServidor().date());
    s.defineDescricaoProduto(QString());
    e_.central->Label14->setText(session::UsuarioBanco());
    s.defineOperacao(QStringLiteral("PR"));
    s.pesagem.ler_peso = false;
    s.pesagem.numero_caixa.clear();
    EstadoOperacao& op = s.operacao;
    op.reimpressao = op.reprocessa = op.reclassifica = op.producao = op.Estorno = false;
    op.layout_padrao = true;
    p->Edit2->setEnabled(false);
    pintaCinza(p->Edit2, true);
    p->SpeedButton1->setEnabled(false);
    p->AdrockSpinEdit1->setEnabled(false);
    pintaCinza(p->AdrockSpinEdit1, true);
    // Lines that do not ask for a piece count always weigh one piece; lines that do keep the last
    // value.
    if (campoLinha("INFORMAR_QTDE_PECAS").toDouble() == 0)
        p->AdrockSpinEdit1->setValue(1);
    s.definePesagemAtiva(false);
    s.pesagem.verifica_tara = false;
    const QString origem = e_.contexto.origem();
    // Only a line change applies the confirm rule; a process change passes false and leaves
    // confirmation as it was.
    if (regraConfirma && origem != QLatin1String("D") && origem != QLatin1String("E"))
        e_.balanca->defineConfirmacao(false, false);
}

void FluxoLinha::DBLookupComboBox2CloseUp()
{
    EstadoEstacao& s = e_.estado;
    // (The production-stops form joins here when stops are built.)
    abreParametros();

    const QString descricao = campoLinha("DESCRICAO").toString();
    // The orders reopen only when the line description differs from the remembered one. For
    // example, picking the same line again keeps the order list, while the first call always
    // reopens because nothing is remembered yet.
    if (descricao != descricaoLinhaLembrada())
        reabreOrdensDoProduto();
    descricaoLinhaLembrada() = descricao;
    // The origin is set before resetaPesagem and aplicaOrigem, which both read it from the
    // context.
    e_.contexto.defineOrigem(campoLinha("TIPO_PROCESSO").toString());

    pesagemAutomaticaPadrao();
    resetaPesagem(true);

    PainelPesagem* p = e_.pesagem;
    // A standard weight in use is dropped: scale reading off, confirmation cleared, gross, net and
    // tare shown as 0.000, and the checkbox unchecked.
    if (p->CheckBox5->isChecked()) {
        e_.balanca->leitura.setB_Liga(false);
        e_.balanca->defineConfirmacao(false, false);
        p->ndtPesoPadrao->clear();
        e_.ConfiguraPesoPadrao(0);
        e_.balanca->leitura.setLblPesoBruto(QStringLiteral("0.000"));
        e_.balanca->leitura.setLblPesoLiq(QStringLiteral("0.000"));
        p->lblTara->setText(QStringLiteral("0.000"));
        p->CheckBox5->setChecked(false);
    }

    aplicaOrigem(true);
    s.linha.tipo_movimento = campoParametro("PRODUCAO").toDouble();
    s.definePesagemAtiva(false);

    // Another company: its scales, device parameters and reader.
    const QVariant empresaBalancas = e_.dados.qryBalanca.isOpen() && !e_.dados.qryBalanca.isEmpty()
        ? e_.dados.qryBalanca.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
        : QVariant();
    // When the open scales' company does not match the line's company, the connections and the
    // reader port are closed and the scales reloaded. Otherwise production is switched back on if
    // it was off.
    if (!dialogs::mesmaChave(empresaBalancas, campoLinha("CODIGO_EMPRESA"))) {
        e_.balanca->fechaConexoes();
        e_.leitor->fechaPorta();
        e_.balanca->carregaBalancas();
    } else if (!e_.barra->B_Producao->isEnabled()) {
        e_.barra->B_Producao->setEnabled(true);
    }

    configuraPesoPadraoUsuario();
    verificaCodigoFabrica();
    // Applied again because aplicaOrigem skips it when the origin letter is not known.
    e_.AplicaPermissaoEstorno();

    e_.ExibePainelLoteAbate();
    e_.central->edtEtiqueta->setEnabled(false);
    pintaCinza(e_.central->edtEtiqueta, true);

    if (processoVisivel())
        recarregaGrade();

    // The GRF loading button is hidden on every line change.
    e_.setToolButtonVisivel(e_.btnCarregarGRF, false);
    e_.btnLerPreEtiqueta->setEnabled(s.pesagem.pesagemAtiva);
    e_.pesagem->AdrockSpinEdit1->setReadOnly(s.preEtiqueta.vUtilizaPrePesagem);

    // The boxes shown are the current order's: on another line, another order.
    BuscaResumoProducao(session::UsuarioBanco(), ordemAtual());
}

void FluxoLinha::cmbProcessoDetalheCloseUp()
{
    // Unlike a line change, this always reopens the orders and overwrites the remembered
    // description, and it does not reopen the parameters or the scales.
    reabreOrdensDoProduto();
    descricaoLinhaLembrada() = campoLinha("DESCRICAO").toString();
    e_.contexto.defineOrigem(campoLinha("TIPO_PROCESSO").toString());
    pesagemAutomaticaPadrao();
    // Passing false keeps the confirm button as it is on a process change.
    resetaPesagem(false);
    e_.barra->B_Producao->setEnabled(true);
    // The product details are closed, so AtualizaDataProducao no longer takes dates from them
    // until they are opened again.
    e_.dados.Q_DetalhesProduto.close();
    e_.estado.produto.detalhesAbertos = false;
    e_.central->edtEtiqueta->setEnabled(false);
    pintaCinza(e_.central->edtEtiqueta, true);
    if (processoVisivel())
        recarregaGrade();
}

void FluxoLinha::cmbItensCloseUp()
{
    // The grid is reloaded only while the process panel is shown; otherwise the change waits for
    // the next reload.
    if (processoVisivel())
        recarregaGrade();
}

void FluxoLinha::cmbClassificarCloseUp()
{
    if (processoVisivel())
        recarregaGrade();
}

void FluxoLinha::ctrlProdutosClick()
{
    db::Query& q = e_.dados.Q_SaldoProducao;
    const QModelIndex atual = e_.produtosProcessos->ctrlProdutos->currentIndex();
    // Ignored when the grid dataset is closed, when no cell is current, or when the product box is
    // disabled.
    if (!q.isOpen() || !atual.isValid() || !e_.pesagem->Edit2->isEnabled())
        return;
    // The dataset is walked to the clicked row so the product code comes from the matching record.
    q.first();
    for (int i = 0; i < atual.row() && !q.eof(); ++i)
        q.next();
    const QString codigo = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
    e_.estado.defineCodigoProduto(codigo);
    e_.pesagem->Edit2->setText(codigo);
    // Edit2Exit then handles the code as if the operator had typed it and left the box.
    e_.Edit2Exit();
}

// ------------------------------------------------------------------------- summaries

void FluxoLinha::BuscaResumoProducao(const QString&, const QVariant& vIdOp)
{
    db::Query& q = e_.dados.Q_Resumo;
    q.close();
    // A null order binds as 0.
    q.setParam(QStringLiteral("id_tabela_pcp"), vIdOp.isNull() ? QVariant(0) : vIdOp);
    q.setText(QStringLiteral("nome_terminal"), e_.estado.dispositivos.nomeTerminal);
    const bool porProcesso = processoVisivel();
    // With the process panel shown, the boxes are filtered to the current process; otherwise the
    // filter flag and the process id are both 0.
    q.setInteger(QStringLiteral("filtra_processo"), porProcesso ? 1 : 0);
    q.setParam(QStringLiteral("id_processo"), porProcesso ? processoAtual() : QVariant(0));
    q.open();
    e_.resumo->modeloResumo->reload();
    // The lot summary is refreshed for whichever record the reopened box summary is on.
    Q_ResumoAfterScroll();
}

void FluxoLinha::Q_ResumoAfterScroll()
{
    // Lots are fetched only while their panel is visible; when it is hidden the lot query stays as
    // it was.
    if (!e_.resumo->pnlResumoLote->isVisible())
        return;
    db::Query& lotes = e_.dados.Q_ResumoLote;
    lotes.close();
    const db::Query& caixas = e_.dados.Q_Resumo;
    // With no boxes, lot 0 is bound.
    lotes.setParam(QStringLiteral("id_lote_entrada"),
                   caixas.isOpen() && !caixas.isEmpty() ? caixas.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).value()
                                                        : QVariant(0));
    lotes.open();
    e_.resumo->modeloResumoLote->reload();
}

void FluxoLinha::recarregaGrade()
{
    PainelProdutosProcessos* g = e_.produtosProcessos;
    // The ordering index is clamped to 0..2, so -1 (no selection) becomes 0. Only index 1 of the
    // items list filters to this workstation.
    atualizarGridProdutosProcessos(e_.estado.dispositivos.nomeTerminal,
                                   TOrdemProdutosProcesso(qBound(0, g->cmbClassificar->currentIndex(), 2)),
                                   g->cmbItens->currentIndex() == 1 ? 1 : 0, processoAtual(), ordemAtual());
}

void FluxoLinha::atualizarGridProdutosProcessos(const QString& vNomeTerminal, TOrdemProdutosProcesso ordenacao,
                                                 int filtraMinhaEstacao, const QVariant& idProcessoProducao,
                                                 const QVariant& idTabelaPcp)
{
    db::Query& q = e_.dados.Q_SaldoProducao;
    QTableView* grade = e_.produtosProcessos->ctrlProdutos;
    QVariant lembrado;
    // Remembers the product code of the selected row by walking the dataset to it; an invalid
    // index leaves the first record's code.
    if (q.isOpen() && !q.isEmpty()) {
        const QModelIndex atual = grade->currentIndex();
        q.first();
        for (int i = 0; atual.isValid() && i < atual.row() && !q.eof(); ++i)
            q.next();
        lembrado = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value();
    }
    // Repainting is paused while the model reloads and the selection is restored, then switched
    // back on at the end.
    grade->setUpdatesEnabled(false);
    q.close();
    // All three ordering blocks are turned off first and the chosen one turned back on, so an
    // ordering left from the last reload does not remain.
    session::AlternaBlocosSQL(q, {NomeOrdem(TOrdemProdutosProcesso::DESCRICAO),
                                  NomeOrdem(TOrdemProdutosProcesso::CODIGO_PRODUTO),
                                  NomeOrdem(TOrdemProdutosProcesso::MAIS_PRODUZIDO)},
                              false);
    q.setParam(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp.isNull() ? QVariant(0) : idTabelaPcp);
    q.setParam(QStringLiteral("ID_PROCESSO"), idProcessoProducao.isNull() ? QVariant(0) : idProcessoProducao);
    q.setInteger(QStringLiteral("FILTRO_MINHA_ESTACAO"), filtraMinhaEstacao);
    q.setText(QStringLiteral("NOME_COMPUTADOR"), vNomeTerminal);
    session::AlternaBlocosSQL(q, {NomeOrdem(ordenacao)}, true);
    q.open();
    int linha = -1;
    // When the remembered product is still in the new result, its record number is used as the
    // grid row to reselect.
    if (!lembrado.isNull() && q.locate(QStringLiteral("CODIGO_PRODUTO"), lembrado))
        linha = q.recNo();
    // An empty result is closed, so an open dataset always has rows, which ctrlProdutosClick
    // relies on.
    if (q.isEmpty())
        q.close();
    e_.produtosProcessos->modeloProdutos->reload();
    if (linha >= 0)
        grade->setCurrentIndex(e_.produtosProcessos->modeloProdutos->index(linha, 0));
    grade->setUpdatesEnabled(true);
}

// ------------------------------------------------------------------------- production date

void FluxoLinha::AtualizaDataProducao()
{
    PainelPesagem* p = e_.pesagem;
    EstadoEstacao& s = e_.estado;
    const bool tendal = e_.contexto.origem() == QLatin1String("T");
    // Non-tendal lines that may not change the date get both date boxes unchecked, disabled and
    // hidden, and the date editor locked; tendal lines always show the boxes.
    if (!tendal && campoLinha("PERMITE_ALT_DT_IMPRES_SD_PRD").toDouble() == 0) {
        p->Checkbox_Data->setChecked(false);
        p->Checkbox_Data->setEnabled(false);
        p->Checkbox_Data->hide();
        p->AdrockDateTimeEdit1->setEnabled(false);
        p->cbDataFixa->setChecked(false);
        p->cbDataFixa->setEnabled(false);
        p->cbDataFixa->hide();
    } else {
        // The fixed-date box is switched on only while the date box is enabled; otherwise its
        // enabled state is left as it was.
        if (p->Checkbox_Data->isEnabled())
            p->cbDataFixa->setEnabled(true);
        p->Checkbox_Data->show();
        p->cbDataFixa->show();
    }

    // The parameters are reopened so HORA_INICIO_DIA belongs to the current line's company.
    abreParametros();

    // The hour and the date come from one reading of the server's clock, so a reading
    // just before midnight cannot pair yesterday's hour with today's date.
    const QDateTime servidor = session::DataHoraServidor();
    s.linha.data_producao = DataProducaoBase(servidor, campoParametro("HORA_INICIO_DIA").toString());

    const db::Query& detalhes = e_.dados.Q_DetalhesProduto;
    const bool abertos = detalhes.isOpen() && !detalhes.isEmpty();
    // Reads a date field from the product details, or null when they are closed or empty.
    const auto dataDetalhe = [&](const char* campo) {
        return abertos ? detalhes.fieldByName(QString::fromLatin1(campo)).value() : QVariant();
    };
    const bool reimpressao = s.operacao.Operacao == QLatin1String("RE");
    // Outside reprints and tendal lines, the details' own production date replaces the computed
    // one.
    if (!reimpressao && !tendal && !dataDetalhe("DATA_PRODUCAO").isNull())
        s.linha.data_producao = dataDetalhe("DATA_PRODUCAO").toDate();

    // A fixed date leaves the editor alone. Otherwise the editor shows the label date, then the
    // production date, then the slaughter date when the product uses it, and falls back to the
    // base date. For example, no DATA_ETIQUETA and DATA_PRODUCAO set gives DATA_PRODUCAO.
    if (!p->cbDataFixa->isChecked()) {
        QDate data = s.linha.data_producao;
        if (!reimpressao && !tendal) {
            if (!dataDetalhe("DATA_ETIQUETA").isNull())
                data = dataDetalhe("DATA_ETIQUETA").toDate();
            else if (!dataDetalhe("DATA_PRODUCAO").isNull())
                data = dataDetalhe("DATA_PRODUCAO").toDate();
            else if (s.produto.DataProducaoDataAbate && !dataDetalhe("DATA_ABATE").isNull())
                data = dataDetalhe("DATA_ABATE").toDate();
        }
        p->AdrockDateTimeEdit1->setDate(data);
    }
    // p_data always takes the editor's date, so with a fixed date it keeps the operator's choice.
    s.linha.p_data = p->AdrockDateTimeEdit1->date();
}

} // namespace etq::station
