#include "station/FluxoProduto.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/ListaConsulta.h"
#include "dialogs/TF_PesquisaGlobal5.h"
#include "session/Abort.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "station/codigos/Ean13.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/codigos/EtiquetaOrdem.h"
#include "station/codigos/EtiquetaPorcionado.h"
#include "station/consultas/ConsultasProduto.h"
#include "station/produto/RegrasProduto.h"
#include "station/produto/VerificacoesProduto.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace etq::station {

namespace {

using session::Answer;
using session::Message;
using session::MessageIcon;
using session::MessageStyle;

const QColor kBranco(Qt::white);

// Colours of an editable and of a read-only box, as the station paints them.
void pinta(QWidget* w, bool editavel)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, editavel ? w->style()->standardPalette().color(QPalette::Base)
                                        : w->style()->standardPalette().color(QPalette::Button));
    p.setColor(QPalette::Text, editavel ? QColor(Qt::black) : w->style()->standardPalette().color(QPalette::Shadow));
    w->setPalette(p);
}

void somenteLeitura(QWidget* w, bool ro)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(ro);
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        s->setReadOnly(ro);
}

QString texto(QWidget* w)
{
    return w ? w->property("text").toString() : QString();
}

void defineTexto(QWidget* w, const QString& t)
{
    if (w)
        w->setProperty("text", t);
}

bool visivel(QWidget* w) { return w && !w->isHidden(); }

} // namespace

FluxoProduto::FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, QObject* parent)
    : QObject(parent), formulario_(formulario), contexto_(std::move(contexto))
{
    liga(true);
}

FluxoProduto::FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, db::Query& ordens,
                           db::Query& detalhes, QObject* parent)
    : QObject(parent), formulario_(formulario), contexto_(std::move(contexto)), localizacao_(ordens, detalhes)
{
    liga(false);
}

void FluxoProduto::liga(bool botoes)
{
    for (const char* nome : {"Edit2", "AdrockSpinEdit1", "edtEtiqueta"})
        if (QWidget* c = w<QWidget>(nome))
            c->installEventFilter(this);
    if (auto* campo = w<QLineEdit>("Edit2"))
        connect(campo, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
    if (!botoes)
        return;
    if (auto* b = w<QAbstractButton>("SpeedButton1"))
        connect(b, &QAbstractButton::clicked, this, [this] { dialogs::guarded([this] { SpeedButton1Click(); }); });
    if (auto* b = w<QAbstractButton>("B_Producao"))
        connect(b, &QAbstractButton::clicked, this, [this] { dialogs::guarded([this] { B_ProducaoClick(); }); });
    if (auto* b = w<QAbstractButton>("b_parar"))
        connect(b, &QAbstractButton::clicked, this, [this] { dialogs::guarded([this] { b_pararClick(); }); });
    if (auto* b = w<QAbstractButton>("btnProduto"))
        connect(b, &QAbstractButton::clicked, this, [this] { dialogs::guarded([this] { btnProdutoClick(); }); });
    if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
        connect(combo, &QComboBox::activated, this, [this, combo](int i) {
            if (localizacao_.selecionaOrdem(combo->itemData(i))) {
                dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
                dados_.idItemTabelaPcpAtual = localizacao_.idItemAtual();
                emit ordemSelecionada(dados_.idTabelaPcpAtual);
            }
        });
}

FluxoProduto::~FluxoProduto()
{
    delete pesquisaPropria_;
}

template <class T> T* FluxoProduto::w(const char* nome) const
{
    return formulario_ ? formulario_->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

void FluxoProduto::defineDialogoPesquisa(dialogs::TF_PesquisaGlobal5* dialogo) { pesquisa_ = dialogo; }

QString FluxoProduto::textoCampo() const { return texto(w<QWidget>("Edit2")).trimmed(); }

void FluxoProduto::defineTextoCampo(const QString& t) { defineTexto(w<QWidget>("Edit2"), t); }

bool FluxoProduto::campoHabilitado() const
{
    QWidget* campo = w<QWidget>("Edit2");
    return campo && campo->isEnabled();
}

void FluxoProduto::focaCampo()
{
    QWidget* campo = w<QWidget>("Edit2");
    if (campo && campo->isEnabled() && campo->isVisible())
        campo->setFocus(Qt::OtherFocusReason);
}

void FluxoProduto::mensagem(const QString& t, int fonte)
{
    Message m;
    m.style = MessageStyle::StationDialog;
    m.text = t;
    m.fontSize = fonte;
    m.buttons = {session::AnswerOk};
    m.errorSound = true;
    session::askOperator(m);
}

void FluxoProduto::mensagemPadrao(const QString& t, int fonte, bool som)
{
    Message m;
    m.style = MessageStyle::Standard;
    m.text = t;
    m.fontSize = fonte;
    m.errorSound = som;
    session::askOperator(m);
}

void FluxoProduto::limpaRotulosLote()
{
    for (const char* nome : {"Label17", "Label22", "Label16"})
        defineTexto(w<QWidget>(nome), QString());
}

void FluxoProduto::rejeita(const QString& t, int fonte)
{
    emit desligaBalanca();
    mensagem(t, fonte);
    limpaRotulosLote();
    focaCampo();
    dados_.codigo_produto_old.clear();
}

void FluxoProduto::defineQuantidade(int n, bool editavel, bool mudaCores)
{
    dados_.quantidadePecas = n;
    dados_.quantidadeEditavel = editavel;
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    if (!q)
        return;
    if (!q->setProperty("Value", double(n)))
        q->setProperty("value", n);
    somenteLeitura(q, !editavel);
    if (mudaCores)
        pinta(q, editavel);
}

int FluxoProduto::quantidade() const
{
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    if (!q)
        return dados_.quantidadePecas;
    QVariant v = q->property("Value");
    if (!v.isValid())
        v = q->property("value");
    return v.isValid() ? int(v.toDouble()) : dados_.quantidadePecas;
}

bool FluxoProduto::eventFilter(QObject* watched, QEvent* event)
{
    const QString nome = watched->objectName();
    if (nome == QLatin1String("Edit2")) {
        if (event->type() == QEvent::FocusIn) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                dialogs::guarded([this] { Edit2Enter(); });
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field for another control of the station; a dialog or another
            // window taking the focus is no exit.
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                entradaProduto();
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Edit2Enter_Tecla();
                return true;
            }
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint() && !Edit2KeyPress(t.at(0)))
                return true;
        }
    } else if (nome == QLatin1String("AdrockSpinEdit1")) {
        if (event->type() == QEvent::FocusIn) {
            dialogs::guarded([this] { AdrockSpinEdit1Enter(); });
        } else if (event->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                dialogs::guarded([this] { AdrockSpinEdit1Exit(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focaCampo();
                return true;
            }
        }
    } else if (nome == QLatin1String("edtEtiqueta")) {
        if (event->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
                dialogs::guarded([this] { edtEtiquetaExit(); });
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                QWidget* campo = w<QWidget>("Edit2");
                if (campo && campo->isEnabled())
                    campo->setFocus(Qt::TabFocusReason);
                else
                    dialogs::guarded([this] { edtEtiquetaExit(); });
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Product entry from a handler of the screen: an expected condition was already told to
// the operator and ends it here.
void FluxoProduto::entradaProduto()
{
    dialogs::guarded([this] { Edit2Exit(); });
}

// --- Keyboard capture

void FluxoProduto::Edit2Enter()
{
    dados_.captura.entra();
    const QString t = textoCampo();
    dados_.codigo_produto_old = t.isEmpty() ? QStringLiteral("0") : t;
    dados_.codigo_produto_old_pecas = dados_.codigo_produto_old;
    const ContextoProduto c = contexto_();
    if (dados_.detalhes.aberto && !dados_.detalhes.CODIGO_PRODUTO.isEmpty() && c.Operacao != QLatin1String("RE")
        && c.origemLogin != QLatin1String("T"))
        LocalizaOrdemProducao(dados_.detalhes.CODIGO_PRODUTO);
}

void FluxoProduto::Edit2Change()
{
    dados_.dataImpressaoFixa = false;
    if (auto* fixa = w<QAbstractButton>("cbDataFixa"))
        fixa->setChecked(false);
}

bool FluxoProduto::Edit2KeyPress(QChar tecla)
{
    return dados_.captura.tecla(tecla, IdentificaProdutoPorEAN());
}

void FluxoProduto::Edit2Enter_Tecla()
{
    if (IdentificaProdutoPorEAN()) {
        LocalizaProdutoEAN(dados_.captura.codigoEAN13Lido);
        return;
    }
    QString& buffer = dados_.captura.codigoProtudoEtiquetaInterna;
    if (ehEtiquetaInterna(buffer)) {
        const qint64 produto = produtoEtiquetaInterna(buffer).value_or(0);
        if (!dados_.etiquetaInterna.isEmpty() && double(produto) != dados_.etiquetaInterna.first().CODIGO_PRODUTO) {
            mensagemPadrao(QStringLiteral("Etiqueta pertence ao produto (%1), diferente do produto da produção!")
                               .arg(produto),
                           20);
            defineTextoCampo(QString::number(qint64(dados_.etiquetaInterna.first().CODIGO_PRODUTO)));
            buffer.clear();
            return;
        }
        defineTextoCampo(QString::number(produto));
        entradaProduto();
        dados_.captura.codigoProtudoEtiquetaInterna.clear();
        return;
    }
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    if (q && q->isEnabled() && q->isVisible() && !q->property("readOnly").toBool())
        q->setFocus(Qt::TabFocusReason);
    else
        entradaProduto();
}

// --- EAN-13

bool FluxoProduto::IdentificaProdutoPorEAN()
{
    const ContextoProduto c = contexto_();
    const bool ean = c.localizaOpSaidProdCodbarra == 0 && c.identificaProdutoProduzir == QLatin1String("B");
    if (auto* campo = w<QLineEdit>("Edit2")) {
        if (ean)
            campo->setReadOnly(c.tipoLeitorSerial || dados_.vUtilizaPrePesagem);
        else if (!dados_.vUtilizaPrePesagem)
            campo->setReadOnly(false);
    }
    return ean;
}

void FluxoProduto::LocalizaProdutoEAN(const QString& codigoEAN)
{
    const QString ean = codigoEAN.trimmed();
    if (ean.isEmpty())
        return;
    const ContextoProduto c = contexto_();
    // A code whose check digit does not match names no product, even when some product
    // carries it: it was misread.
    const QString produto = leEan13(ean) ? produtoDoEan(ean, c.empresa) : QString();
    if (!produto.isEmpty()) {
        if (textoCampo().isEmpty())
            dados_.codigoEAN13LidoOld.clear();
        defineTextoCampo(produto);
        if (dados_.codigoEAN13LidoOld != ean)
            dados_.codigoEAN13LidoOld.clear();
        dados_.captura.codigoEAN13Lido = ean;
        entradaProduto();
        dados_.codigoEAN13LidoOld = ean;
    } else {
        defineTextoCampo(QString());
        emit desligaBalanca();
        mensagem(QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado."), 15);
        limpaRotulosLote();
        entradaProduto();
        focaCampo();
        dados_.codigoEAN13LidoOld.clear();
    }
    dados_.captura.codigoEAN13Lido.clear();
}

void FluxoProduto::ProcessaLeituraLeitor(const QString& lido)
{
    const QString t = lido.trimmed();
    defineTextoCampo(QString());
    defineTexto(w<QWidget>("Label5"), QString());
    defineQuantidade(0, dados_.quantidadeEditavel, false);
    if (t.isEmpty() || !campoHabilitado())
        return;
    if (IdentificaProdutoPorEAN()) {
        dados_.codigo_produto_old.clear();
        LocalizaProdutoEAN(t);
        return;
    }
    defineTextoCampo(t);
    entradaProduto();
}

// --- Order location

void FluxoProduto::LocalizaOrdemProducao(const QString& codigo_produto)
{
    const ContextoProduto c = contexto_();
    auto* combo = w<QComboBox>("cmbPrioridadeOP");
    const bool comboHabilitado = combo ? combo->isEnabled() : c.permiteSelecionarOp == 1;
    auto r = localizacao_.localiza(c, dados_, codigo_produto, textoCampo(), comboHabilitado);
    if (!r.executada)
        return;
    if (r.buscarProximaOrdem && profundidade_ < 2) {
        LocalizaProximaOrdem();
        // Another order (and maybe the product of an EAN) was entered meanwhile: what is
        // missing is judged on the lists as they are now.
        r.semCandidatas = localizacao_.Q_OrdemProducaoDefault.isEmpty() && localizacao_.Q_OrdemProducao.isEmpty()
                          && (!localizacao_.Q_Prioridade_OP.isOpen() || localizacao_.Q_Prioridade_OP.isEmpty());
        r.reconstruida = true;
    }

    auto* lista = qobject_cast<dialogs::ListaConsulta*>(combo);
    if (lista && r.reconstruida) {
        const int atual = localizacao_.Q_OrdemProducao.recNo();
        lista->recarrega();
        if (atual >= 0)
            localizacao_.Q_OrdemProducao.setRecNo(atual);
    } else if (combo && r.reconstruida) {
        combo->clear();
        auto& q = localizacao_.Q_OrdemProducao;
        const int atual = q.recNo();
        for (q.first(); !q.eof(); q.next())
            combo->addItem(q.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                           q.fieldByName(QStringLiteral("ID_TABELA_PCP")).value());
        if (atual >= 0)
            q.setRecNo(atual);
    }

    // The slaughter-date panel and the state of the chosen order.
    dados_.v_imprime_data_abate_reprocesso = false;
    const QVariant ordem = localizacao_.idOrdemAtual();
    if (!ordem.isNull() && ordem.toDouble() != 0) {
        if (const auto s = situacaoOrdem(ordem, codigo_produto)) {
            QWidget* painel = w<QWidget>("pnlDataAbate");
            if (s->SITUACAO != QLatin1String("I")) {
                if (s->IMPRIMIR_DATA_ABATE_REPROCESSO.toInt() == 1 && c.v_permite_data_abate_impres_etq) {
                    dados_.pnlDataAbateVisivel = true;
                    dados_.v_imprime_data_abate_reprocesso = true;
                    if (codigo_produto != dados_.codigo_produto_old)
                        dados_.dataAbateReprocesso = s->DATA_ABATE;
                    if (auto* data = w<QDateTimeEdit>("cxDataAbateRep"); data && s->DATA_ABATE.isValid())
                        data->setDateTime(s->DATA_ABATE);
                } else if (!s->IMPRIMIR_DATA_ABATE_REPROCESSO.isNull() && s->IMPRIMIR_DATA_ABATE_REPROCESSO.toInt() == 0) {
                    dados_.pnlDataAbateVisivel = false;
                }
            } else {
                mensagem(QStringLiteral("A Ordem de Produção escolhida como padrão (%1) está Inativa! ")
                             .arg(combo ? combo->currentText() : ordem.toString()),
                         13);
                emit habilitaBotoes(false);
                abortaProcesso_ = true;
                for (const char* b : {"B_SegundaVia", "B_Estorno", "b_EstornaUltimaEtiqueta"})
                    if (QWidget* x = w<QWidget>(b))
                        x->setEnabled(false);
                dados_.pnlDataAbateVisivel = false;
            }
            if (QWidget* painel2 = w<QWidget>("pnlDataAbate"))
                painel2->setVisible(dados_.pnlDataAbateVisivel);
            Q_UNUSED(painel);
        }
    }

    // The combo shows the current order; the operator may change it where the line lets.
    if (lista) {
        lista->defineChave(localizacao_.idOrdemAtual());
        lista->setEnabled(c.permiteSelecionarOp == 1);
    } else if (combo) {
        const int i = combo->findData(localizacao_.idOrdemAtual());
        combo->setCurrentIndex(i);
        combo->setEnabled(c.permiteSelecionarOp == 1);
    }
    ExibePainelLoteAbate();

    if (r.semCandidatas) {
        mensagem(QStringLiteral("Não existe Ordem de Produção ativa para o Produto %1!").arg(codigo_produto), 13);
        emit habilitaBotoes(false);
        abortaProcesso_ = true;
        dados_.captura.codigoProtudoEtiquetaInterna.clear();
    }
    dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
    dados_.idItemTabelaPcpAtual = localizacao_.idItemAtual();
}

void FluxoProduto::LocalizaProximaOrdem()
{
    const ContextoProduto c = contexto_();
    const auto p = localizacao_.localizaProxima(c, dados_, textoCampo());
    if (!p.encontrada)
        return;
    // The field gets the product of the EAN it held; a product code stays as it is.
    defineTextoCampo(p.codigoProduto);
    ++profundidade_;
    try {
        Edit2Exit();
    } catch (...) {
        --profundidade_;
        throw;
    }
    --profundidade_;
}

// --- Product entry

void FluxoProduto::Edit2Exit()
{
    const ContextoProduto c = contexto_();
    dados_.codigo_produto_new = textoCampo();
    dados_.codigo_produto_new_pecas = dados_.codigo_produto_new;

    if (dados_.codigo_produto_new.isEmpty() || dados_.codigo_produto_new == QLatin1String("0")) {
        defineTexto(w<QWidget>("Label5"), QString());
        defineQuantidade(0, dados_.quantidadeEditavel, false);
        for (const char* b : {"B_SaldoProducao", "CheckBox5"})
            if (QWidget* x = w<QWidget>(b))
                x->setEnabled(false);
        dados_.captura.codigoProtudoEtiquetaInterna.clear();
        return;
    }

    // Internal labels already read belong to the product they were read for.
    if (dados_.codigo_produto_new != dados_.codigo_produto_old
        && !ehEtiquetaInterna(dados_.captura.codigoProtudoEtiquetaInterna) && !dados_.etiquetaInterna.isEmpty()) {
        Message m;
        m.text = QStringLiteral("Essa operação cancela todas as etiqueta lidas, deseja continuar?");
        m.icon = MessageIcon::Question;
        m.buttons = {session::AnswerYes, session::AnswerNo};
        m.defaultButton = session::AnswerNo;
        if (session::askOperator(m) != session::AnswerYes) {
            dados_.codigo_produto_new = dados_.codigo_produto_old;
            defineTextoCampo(dados_.codigo_produto_old);
            return;
        }
        defineQuantidade(0, dados_.quantidadeEditavel, false);
        dados_.etiquetaInterna.clear();
    }

    // A portioned barcode is read before the order is looked for, so that the order of
    // the product it names is found (the barcode itself is no product code).
    QString codigoLocalizar = dados_.codigo_produto_new;
    if (ehEtiquetaPorcionado(codigoLocalizar)) {
        TEtiquetaPorcionado etiqueta;
        if (!leEtiquetaPorcionado(codigoLocalizar, etiqueta)) {
            rejeita(QStringLiteral("Código de Barras de Porcionados inválido!"), 15);
            if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
                combo->setCurrentIndex(-1);
            dados_.idTabelaPcpAtual = 0;
            session::abortSilently();
        }
        codigoLocalizar = QString::number(etiqueta.codigoProduto);
    }

    abortaProcesso_ = false;
    LocalizaOrdemProducao(codigoLocalizar);
    dados_.id_tabela_pcp_new = localizacao_.idOrdemAtual().toString();
    emit ordemSelecionada(localizacao_.idOrdemAtual());

    const QVariant ordem = localizacao_.idOrdemAtual();
    if (ordem.isNull() || ordem.toDouble() == 0) {
        if (!abortaProcesso_) {
            Message m;
            m.text = QStringLiteral("Não existe OP ativa ou usuário não tem permissão no turno da linha de produção ! "
                                    "Por Favor verifique!");
            m.icon = MessageIcon::Error;
            session::askOperator(m);
        }
        return;
    }

    if (dados_.captura.codigoEAN13Lido.isEmpty())
        dados_.captura.codigoEAN13Lido = dados_.codigoEAN13LidoOld;
    const bool mudou = dados_.codigo_produto_new != dados_.codigo_produto_old
                       || dados_.id_item_tabela_pcp_new != dados_.id_item_tabela_pcp_old
                       || dados_.captura.codigoEAN13Lido != dados_.codigoEAN13LidoOld
                       || ehEtiquetaInterna(dados_.captura.codigoProtudoEtiquetaInterna);
    if (mudou && campoHabilitado())
        aplicaNovoProduto(c);

    // Piece traceability and the slaughter date as production date.
    dados_.utilizaControlePC = false;
    dados_.DataProducaoDataAbate = false;
    if (dados_.detalhes.aberto && dados_.detalhes.OPERACAO == QLatin1String("P")) {
        try {
            if (const auto d = destinoAbate(dados_.detalhes.ID_ORDEM_VENDA)) {
                dados_.utilizaControlePC = d->UTILIZA_CONTROLE_PECA == 1 && c.desativarControlePc == 0;
                dados_.DataProducaoDataAbate = d->DATA_PRODUCAO_DATA_ABATE == 1;
            }
        } catch (const std::exception&) {
            // No destination can be read: neither rule applies.
        }
    }
    ConfiguraDataImpressao();
    if (dados_.leituraEtiquetaPorcionado) {
        auto* automatica = w<QAbstractButton>("CheckBox2");
        if (automatica && automatica->isChecked())
            emit confirmaPesagemAutomatica();
    }

    if (!textoCampo().isEmpty() && dados_.detalhes.LOTE_ABATE_ETIQUETA == 1 && visivel(w<QWidget>("pnlLoteAbate"))) {
        if (QWidget* lote = w<QWidget>("dbeNumeroLote"); lote && lote->isEnabled() && lote->isVisible())
            lote->setFocus(Qt::OtherFocusReason);
    }
    dados_.captura.codigoProtudoEtiquetaInterna.clear();
    if (!localizacao_.Q_OrdemProducao.isEmpty() && dados_.idTabelaPcpAtual.isNull()) {
        localizacao_.Q_OrdemProducao.first();
        dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
    }
}

void FluxoProduto::aplicaNovoProduto(const ContextoProduto& c)
{
    dados_.codigoProtudoEtiquetaInternaOLD = dados_.captura.codigoProtudoEtiquetaInterna;
    dados_.qtdePecaLoteOld = 0;
    if (QWidget* saldo = w<QWidget>("B_SaldoProducao"))
        saldo->setEnabled(c.origemLogin != QLatin1String("T"));

    // A portioned barcode names the product and carries its weights and pieces.
    if (ehEtiquetaPorcionado(dados_.codigo_produto_new)) {
        TEtiquetaPorcionado etiqueta;
        if (!leEtiquetaPorcionado(dados_.codigo_produto_new, etiqueta)) {
            rejeita(QStringLiteral("Código de Barras de Porcionados inválido!"), 15);
            if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
                combo->setCurrentIndex(-1);
            dados_.idTabelaPcpAtual = 0;
            session::abortSilently();
        }
        dados_.leituraEtiquetaPorcionado = true;
        dados_.etiquetaPorcionado = etiqueta;
        dados_.codigo_produto_new = QString::number(etiqueta.codigoProduto);
    } else {
        dados_.leituraEtiquetaPorcionado = false;
    }

    const auto comEan = produtoComEan(dados_.codigo_produto_new);
    if (!comEan) {
        rejeita(QStringLiteral("É necessário configurar o código EAN no Cadastro de Produto!"), 15);
        if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
            combo->setCurrentIndex(-1);
        dados_.idTabelaPcpAtual = 0;
        session::abortSilently();
    }
    dados_.vUtilizaPrePesagem = *comEan;

    if (produtoBloqueado(dados_.codigo_produto_new)) {
        rejeita(QStringLiteral("O Produto informado está bloqueado. Verifique!"), 15);
        session::abortSilently();
    }

    LocalizaOrdemProducao(dados_.codigo_produto_new);
    const bool temDetalhes = localizacao_.abreDetalhes(c, dados_, localizacao_.idOrdemAtual(),
                                                       localizacao_.idItemAtual(), dados_.codigo_produto_new);
    ExibePainelLoteAbate();
    dados_.idioma_padrao = dados_.detalhes.ID_IDIOMA.toDouble();

    if (c.terminalSemPortaSerial && dados_.detalhes.PERMITE_PESO_PADRAO == 0)
        rejeita(QStringLiteral("Este terminal está configurado para não usar porta serial. É necessário informar um "
                               "produto que permita peso padrão!!!"),
                10);

    if (temDetalhes) {
        const DetalhesProduto& x = dados_.detalhes;
        const bool carcaca = c.origemLogin == QLatin1String("T");
        if (!carcaca && c.origemLogin != QString() && x.ID_EMBALAGEM.isNull()) {
            emit desligaBalanca();
            mensagem(QStringLiteral("Este produto não possui embalagem! Favor rever o cadastro!"), 13);
            limpaRotulosLote();
            focaCampo();
        }
        QWidget* descricao = w<QWidget>("Label5");
        if (!carcaca) {
            defineTexto(descricao, x.DESCRICAO);
            if (descricao) {
                QFont f = descricao->font();
                f.setPointSize(tamanhoFonteDescricao(x.DESCRICAO));
                descricao->setFont(f);
            }
            if (dados_.codigo_produto_new_pecas != dados_.codigo_produto_old_pecas) {
                EntradaQuantidade e;
                e.exigeEtiquetaInterna = x.EXIGE_ETIQUETA_INTERNA == 1;
                e.porcionado = dados_.leituraEtiquetaPorcionado;
                e.pecasPorcionado = dados_.etiquetaPorcionado.quantidadePeca;
                e.loteAbateNoPainel = x.LOTE_ABATE_ETIQUETA == 1 && dados_.pnlLoteAbateVisivel;
                e.reimpressao = c.Operacao == QLatin1String("RE");
                e.informarQtdePecas = c.informarQtdePecas;
                e.minimo = x.QTD_MINIMA_PECAS;
                e.maximo = x.QTD_MAXIMA_PECAS;
                e.quantidadeEmbalagem = x.QUANTIDADE_EMBALAGEM;
                const auto q = quantidadeNovoProduto(e);
                defineQuantidade(q.quantidade, q.editavel, q.mudaCores);
            }
            if (c.Operacao != QLatin1String("RE") && !x.ID_PARAMETRO_LOTE.isNull()) {
                dados_.parametro_lote = x.ID_PARAMETRO_LOTE.toDouble();
                dados_.operacao_lote = x.operacao_lote;
                dados_.numeroLote = x.NUMERO_LOTE.toString();
                defineTexto(w<QWidget>("Label22"), dados_.numeroLote);
                dados_.descricaoLote = descricaoLote(x.NUMERO_LOTE, c.empresa);
                defineTexto(w<QWidget>("Label16"), dados_.descricaoLote);
                if (dados_.descricaoLote.isEmpty()) {
                    mensagemPadrao(QStringLiteral("Parametro Lote Inválido!\nVerifique se a Descrição esta informada "
                                                  "no Lote: %1")
                                       .arg(dados_.numeroLote),
                                   18, true);
                    session::abortSilently();
                }
            }
            const auto limites = limitesPeso(false, x.LIMITE_MINIMO_PESO, x.LIMITE_MAXIMO_PESO, x.PESO_BRUTO);
            dados_.peso_minimo = limites.minimo;
            dados_.peso_maximo = limites.maximo;
        } else {
            if (x.ORIGEM != QLatin1String("T")) {
                mensagem(QStringLiteral("Este Produto não pertence à Linha de Produto Carne com Osso!"), 11);
                focaCampo();
            } else {
                defineTexto(descricao, x.DESCRICAO);
                if (c.informarQtdePecas != 0)
                    defineQuantidade(x.EXIGE_ETIQUETA_INTERNA == 1 ? 1 : int(x.QUANTIDADE_EMBALAGEM), true);
                else
                    defineQuantidade(1, false);
                const auto limites = limitesPeso(true, 0, 0, x.PESO_BRUTO);
                dados_.peso_minimo = limites.minimo;
                dados_.peso_maximo = limites.maximo;
            }
        }
        dados_.vProdutoExigeLeituraEtiqueta = VerificaEtiquetaInterna(true);
        emit produtoCarregado();
        return;
    }

    // No details: the product is not in the chosen order (or of this origin).
    emit desligaBalanca();
    defineTexto(w<QWidget>("Label5"), QString());
    defineQuantidade(0, dados_.quantidadeEditavel, false);
    for (const char* b : {"B_SaldoProducao", "CheckBox5"})
        if (QWidget* x = w<QWidget>(b))
            x->setEnabled(false);
    if (c.Operacao != QLatin1String("RE")) {
        Message m;
        m.style = MessageStyle::StationDialog;
        m.text = QStringLiteral("Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?");
        m.fontSize = 13;
        m.buttons = {session::AnswerYes, session::AnswerNo};
        m.defaultButton = session::AnswerNo;
        m.errorSound = true;
        localizacao_.Q_OrdemProducaoDefault.close();
        localizacao_.Q_Prioridade_OP.close();
        if (session::askOperator(m) == session::AnswerYes && profundidade_ < 2)
            LocalizaProximaOrdem();
        else
            focaCampo();
    } else {
        mensagem(QStringLiteral("Produto não Encontrado para esta Opção! "), 13);
        focaCampo();
    }
}

// --- Slaughter-lot panel and print date

void FluxoProduto::ExibePainelLoteAbate()
{
    const ContextoProduto c = contexto_();
    bool mostra = dados_.detalhes.aberto && dados_.detalhes.LOTE_ABATE_ETIQUETA == 1;
    if (mostra && c.loteAbateEtiquetaOpDestino == 1) {
        const auto d = destinoAbate(dados_.detalhes.ID_ORDEM_VENDA);
        mostra = d && d->LOTE_ABATE_TESTEIRA == 1;
    }
    dados_.pnlLoteAbateVisivel = mostra;
    for (const char* p : {"pnlLoteAbate", "pnlResumoLote"})
        if (QWidget* x = w<QWidget>(p))
            x->setVisible(mostra);
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    if (mostra) {
        somenteLeitura(q, true);
        pinta(q, false);
    } else {
        const bool editavel = c.informarQtdePecas == 1 && dados_.detalhes.EXIGE_ETIQUETA_INTERNA != 1;
        somenteLeitura(q, !editavel);
        pinta(q, editavel);
    }
}

void FluxoProduto::ConfiguraDataImpressao()
{
    const ContextoProduto c = contexto_();
    dados_.permite_alterar_data_impressa = usuarioAlteraDataImpressa(session::UsuarioBanco());
    dados_.dataImpressaoHabilitada =
        dataImpressaoAlteravel(c.origemLogin == QLatin1String("T"), c.permiteAltDtImpresSdPrd,
                               !dados_.detalhes.DATA_ETIQUETA.isNull(), dados_.permite_alterar_data_impressa,
                               dados_.DataProducaoDataAbate, dados_.leituraEtiquetaPorcionado);
    if (auto* marca = w<QAbstractButton>("Checkbox_Data")) {
        marca->setEnabled(dados_.dataImpressaoHabilitada);
        marca->setChecked(dados_.dataImpressaoHabilitada);
    }
    auto* data = w<QDateTimeEdit>("AdrockDateTimeEdit1");
    if (dados_.leituraEtiquetaPorcionado) {
        dados_.dataImpressao = dados_.etiquetaPorcionado.dataProducao;
        dados_.dataImpressaoFixa = true;
        if (data) {
            data->setDateTime(dados_.dataImpressao);
            data->setEnabled(false);
        }
        if (auto* fixa = w<QAbstractButton>("cbDataFixa"))
            fixa->setChecked(true);
    } else if (dados_.DataProducaoDataAbate) {
        dados_.dataImpressao = dados_.detalhes.DATA_ABATE.isNull() ? session::DataHoraServidor()
                                                                    : dados_.detalhes.DATA_ABATE.toDateTime();
        if (data)
            data->setDateTime(dados_.dataImpressao);
    }
    if (QWidget* grupo = w<QWidget>("gbRastreabilidadePc"))
        grupo->setVisible(dados_.utilizaControlePC);
}

bool FluxoProduto::VerificaEtiquetaInterna(bool abrirConferencia)
{
    dados_.vProdutoExigeLeituraEtiqueta = dados_.detalhes.aberto && dados_.detalhes.EXIGE_ETIQUETA_INTERNA == 1;
    if (dados_.vProdutoExigeLeituraEtiqueta
        && (abrirConferencia || ehEtiquetaInterna(dados_.captura.codigoProtudoEtiquetaInterna)))
        emit conferenciaEtiquetasSolicitada();
    return dados_.vProdutoExigeLeituraEtiqueta;
}

void FluxoProduto::VerificaPrateleira()
{
    const ContextoProduto c = contexto_();
    const auto p = verificaPrateleira(c.origemLogin, c.empresa, dados_.codigo_produto_new);
    dados_.controla_prateleira = p.controla;
    dados_.tipo_prateleira = p.tipo;
}

// --- Order label

void FluxoProduto::edtEtiquetaExit()
{
    QWidget* campoEtiqueta = w<QWidget>("edtEtiqueta");
    const QString lido = texto(campoEtiqueta).trimmed();
    if (lido.isEmpty())
        return;
    const ContextoProduto c = contexto_();
    const auto naoLocalizada = [&] {
        mensagemPadrao(QStringLiteral("Ordem de Produção não Localizada para a Etiqueta Lida!"), 15);
        emit habilitaBotoes(false);
        defineTexto(campoEtiqueta, QString());
        session::abortSilently();
    };
    const auto ordem = ordemDaEtiqueta(lido, c.processo);
    if (!ordem)
        naoLocalizada();
    if (campoHabilitado() && textoCampo() != ordem->codigoProduto) {
        defineTextoCampo(ordem->codigoProduto);
        entradaProduto();
    }
    if (!localizacao_.selecionaOrdem(ordem->idTabelaPcp))
        naoLocalizada();
    defineTexto(campoEtiqueta, QString());
    dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
    dados_.idItemTabelaPcpAtual = localizacao_.idItemAtual();
    if (auto* lista = w<dialogs::ListaConsulta>("cmbPrioridadeOP"))
        lista->defineChave(localizacao_.idOrdemAtual());
    else if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
        combo->setCurrentIndex(combo->findData(localizacao_.idOrdemAtual()));
    emit ordemSelecionada(dados_.idTabelaPcpAtual);
}

// --- Piece quantity

void FluxoProduto::AdrockSpinEdit1Enter()
{
    if (!textoCampo().isEmpty())
        return;
    mensagemPadrao(QStringLiteral("Operação não permitida!\nInforme o produto que será produzido."), 15);
    focaCampo();
}

void FluxoProduto::AdrockSpinEdit1Exit()
{
    if (textoCampo().isEmpty())
        return;
    const int n = quantidade();
    dados_.quantidadePecas = n;
    const double min = dados_.detalhes.QTD_MINIMA_PECAS;
    const double max = dados_.detalhes.QTD_MAXIMA_PECAS;
    if (quantidadeNoIntervalo(n, min, max) || !dados_.validaQtdePeca)
        return;
    Message m;
    m.style = MessageStyle::StationDialog;
    m.caption = QStringLiteral("A quantidade de peças informada está fora do intervalo configurado em Programação de "
                               "Produção - Detalhes Programação de Produção - Aba - Produtos a Produzir (%1 a %2) !")
                    .arg(min)
                    .arg(max);
    m.fontSize = 13;
    m.errorSound = true;
    session::askOperator(m);
    if (dados_.detalhes.LOTE_ABATE_ETIQUETA != 0) {
        defineQuantidade(0, dados_.quantidadeEditavel, false);
    } else if (QWidget* q = w<QWidget>("AdrockSpinEdit1")) {
        q->setFocus(Qt::OtherFocusReason);
    }
}

// --- Product search, start and stop

void FluxoProduto::SpeedButton1Click()
{
    if (dados_.vPreEtiquetasID > 0) {
        mensagemPadrao(QStringLiteral("Produto informado pelo processo de Pré-Etiqueta"), 15);
        return;
    }
    focaCampo();
    const ContextoProduto c = contexto_();
    if (!pesquisa_) {
        if (!pesquisaPropria_) {
            pesquisaPropria_ = new dialogs::TF_PesquisaGlobal5(formulario_);
            pesquisaPropria_->setObjectName(QStringLiteral("F_PesquisaGlobal5"));
        }
        pesquisa_ = pesquisaPropria_;
    }
    const QVariant escolhido =
        pesquisa_->Open(sql::pesquisaProduto(c.empresa, c.linha, c.processo), 1, 2, 3, dialogs::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    defineTextoCampo(escolhido.toString());
    entradaProduto();
}

void FluxoProduto::btnProdutoClick()
{
    QWidget* campo = w<QWidget>("Edit2");
    if (campo && campo->isEnabled() && campo->isVisible() && !campo->hasFocus())
        campo->setFocus(Qt::OtherFocusReason);
}

void FluxoProduto::B_ProducaoClick()
{
    QWidget* botao = w<QWidget>("B_Producao");
    if (botao && !botao->isEnabled())
        return;
    const ContextoProduto c = contexto_();
    dados_.producao = true;
    dados_.codigo_produto_new.clear();
    dados_.id_item_tabela_pcp_new.clear();

    static const QString origens = QStringLiteral("DTEMI");
    if (!c.origemLogin.isEmpty() && origens.contains(c.origemLogin)) {
        if (auto* campo = w<QLineEdit>("Edit2")) {
            campo->setEnabled(true);
            QPalette p = campo->palette();
            p.setColor(QPalette::Base, IdentificaProdutoPorEAN() ? campo->style()->standardPalette().color(QPalette::Button)
                                                                 : kBranco);
            campo->setPalette(p);
        }
        if (QWidget* pesquisa = w<QWidget>("SpeedButton1"))
            pesquisa->setEnabled(true);
        const bool quantidadeLivre = c.informarQtdePecas == 1 && dados_.detalhes.EXIGE_ETIQUETA_INTERNA != 1;
        if (QWidget* q = w<QWidget>("AdrockSpinEdit1")) {
            q->setEnabled(quantidadeLivre);
            pinta(q, quantidadeLivre);
        }
    }
    emit producaoIniciada();
    focaCampo();
    if (botao)
        botao->setEnabled(false);
    if (QWidget* etiqueta = w<QWidget>("edtEtiqueta")) {
        etiqueta->setEnabled(true);
        pinta(etiqueta, true);
    }
}

void FluxoProduto::b_pararClick()
{
    if (!visivel(w<QWidget>("pnlParar")))
        return;
    emit paradaSolicitada(dados_.idTabelaPcpAtual);
}

} // namespace etq::station
