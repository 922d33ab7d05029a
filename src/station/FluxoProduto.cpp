// The product workflow: construction, wiring to the form's widgets, the small helpers every
// handler uses (field text, focus, messages, piece quantity) and the key/focus events.
#include "station/FluxoProduto.h"
#include "station/FluxoProdutoWidgets.h"

#include "dialogs/ErrorReporting.h"
#include "dialogs/TF_PesquisaGlobal5.h"
#include "session/Abort.h"
#include "session/Operator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace etq::station {

using namespace widgets_produto;
using session::Message;
using session::MessageIcon;
using session::MessageStyle;

// The screen's buttons and the order combo are wired here by liga(true); localizacao_ is
// default-constructed.
FluxoProduto::FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, QObject* parent)
    : QObject(parent), formulario_(formulario), contexto_(std::move(contexto))
{
    liga(true);
}

// On the station form, liga(false) leaves the buttons and the order combo to the form, and order
// location works on the form's datasets.
FluxoProduto::FluxoProduto(QWidget* formulario, std::function<ContextoProduto()> contexto, db::Query& ordens,
                           db::Query& detalhes, QObject* parent)
    : QObject(parent), formulario_(formulario), contexto_(std::move(contexto)), localizacao_(ordens, detalhes)
{
    liga(false);
}

void FluxoProduto::liga(bool botoes)
{
    // Widgets missing from the form are skipped, so the workflow also runs on forms that lack some
    // of them.
    for (const char* nome : {"Edit2", "AdrockSpinEdit1", "edtEtiqueta", "AdrockDateTimeEdit1", "cxDataAbateRep",
                             "lblDataImpressao", "lblFixar"})
        if (QWidget* c = w<QWidget>(nome))
            c->installEventFilter(this);
    if (auto* campo = w<QLineEdit>("Edit2")) {
        // textEdited fires only for the user's edits, not for setText, so defineTextoCampo does
        // not trigger Edit2Change.
        connect(campo, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
        // Enter in the product field is product entry's own (an internal label or an EAN
        // ends there), not the form's move to the next control.
        campo->setProperty("etqOwnEnter", true);
    }
    if (auto* marca = w<QAbstractButton>("Checkbox_Data"))
        connect(marca, &QAbstractButton::clicked, this, [this] { dialogs::guarded([this] { Checkbox_DataClick(); }); });
    // A date the operator changes (the station's own refreshes of the date are no change).
    for (const char* nome : {"AdrockDateTimeEdit1", "cxDataAbateRep"})
        if (auto* data = w<QDateTimeEdit>(nome))
            connect(data, &QDateTimeEdit::dateTimeChanged, this, [this, data] {
                // A change made through the open calendar popup counts as the operator's, even
                // though the edit itself lacks focus then.
                const bool calendario = data->calendarPopup() && data->calendarWidget()
                                        && data->calendarWidget()->isVisible();
                if (data->hasFocus() || calendario)
                    dialogs::guarded([this] { AdrockDateTimeEdit1PropertiesChange(); });
            });
    // The buttons and the order combo below are wired only by the first constructor.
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
            // The order and item ids are copied, and ordemSelecionada is emitted, only when
            // selecionaOrdem accepts the chosen item.
            if (localizacao_.selecionaOrdem(combo->itemData(i))) {
                dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
                dados_.idItemTabelaPcpAtual = localizacao_.idItemAtual();
                emit ordemSelecionada(dados_.idTabelaPcpAtual);
            }
        });
}

FluxoProduto::~FluxoProduto()
{
    // Only pesquisaPropria_ is deleted here; a dialog given through defineDialogoPesquisa is held
    // by the QPointer and not deleted.
    delete pesquisaPropria_;
}

void FluxoProduto::defineDialogoPesquisa(dialogs::TF_PesquisaGlobal5* dialogo) { pesquisa_ = dialogo; }

// The text is trimmed, so a field of spaces counts as empty for every caller.
QString FluxoProduto::textoCampo() const { return texto(w<QWidget>("Edit2")).trimmed(); }

void FluxoProduto::defineTextoCampo(const QString& t) { defineTexto(w<QWidget>("Edit2"), t); }

bool FluxoProduto::campoHabilitado() const
{
    QWidget* campo = w<QWidget>("Edit2");
    // False also when the form has no Edit2.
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
    // Station-style dialog with an OK button and the error sound; mensagemPadrao below uses the
    // standard style, with the sound optional.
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
    // The scale is switched off before the message, so no weighing runs while the operator reads
    // it; codigo_produto_old is cleared after the lot labels are emptied and the field refocused.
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
    // Tries the Value property first and falls back to value when the widget declares no Value.
    if (!q->setProperty("Value", double(n)))
        q->setProperty("value", n);
    // The read-only state always follows editavel; colours change only when mudaCores is set.
    somenteLeitura(q, !editavel);
    if (mudaCores)
        pinta(q, editavel);
}

int FluxoProduto::quantidade() const
{
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    // Without the widget, or with neither property readable, the stored count is returned; a
    // double value is truncated, so 4.7 gives 4.
    if (!q)
        return dados_.quantidadePecas;
    QVariant v = q->property("Value");
    if (!v.isValid())
        v = q->property("value");
    return v.isValid() ? int(v.toDouble()) : dados_.quantidadePecas;
}

bool FluxoProduto::eventFilter(QObject* watched, QEvent* event)
{
    // Events are dispatched by the watched widget's object name.
    const QString nome = watched->objectName();
    if (nome == QLatin1String("Edit2")) {
        if (event->type() == QEvent::FocusIn) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            // Focus brought back by window activation or by a closing popup is not an entry into
            // the field.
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
                // Enter is consumed, so the form's own Enter handling does not also run.
                Edit2Enter_Tecla();
                return true;
            }
            const QString t = k->text();
            // Only single printable characters are checked; when Edit2KeyPress returns false the
            // event is swallowed and the character is not inserted, while control keys pass
            // through.
            if (t.size() == 1 && t.at(0).isPrint() && !Edit2KeyPress(t.at(0)))
                return true;
        }
    } else if (nome == QLatin1String("AdrockSpinEdit1")) {
        if (event->type() == QEvent::FocusIn) {
            // Entering the quantity runs its check for any focus reason.
            dialogs::guarded([this] { AdrockSpinEdit1Enter(); });
        } else if (event->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                dialogs::guarded([this] { AdrockSpinEdit1Exit(); });
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter in the quantity goes back to the product field, and the key is consumed.
                focaCampo();
                return true;
            }
        }
    } else if (nome == QLatin1String("AdrockDateTimeEdit1") || nome == QLatin1String("cxDataAbateRep")) {
        if (event->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent*>(event)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
                // Leaving the print date runs its check; leaving the slaughter date only signals
                // dataConfirmada.
                if (nome == QLatin1String("AdrockDateTimeEdit1"))
                    dialogs::guarded([this] { AdrockDateTimeEdit1Exit(); });
                else
                    emit dataConfirmada();
            }
        }
    } else if (nome == QLatin1String("lblDataImpressao") || nome == QLatin1String("lblFixar")) {
        // The two labels act as buttons on mouse release.
        if (event->type() == QEvent::MouseButtonRelease) {
            if (nome == QLatin1String("lblDataImpressao"))
                dialogs::guarded([this] { lblDataImpressaoClick(); });
            else
                dialogs::guarded([this] { lblFixarClick(); });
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
                // With the product field enabled, the tab focus change makes the FocusOut branch
                // above run edtEtiquetaExit; otherwise it is called directly, so the exit runs
                // either way.
                QWidget* campo = w<QWidget>("Edit2");
                if (campo && campo->isEnabled())
                    campo->setFocus(Qt::TabFocusReason);
                else
                    dialogs::guarded([this] { edtEtiquetaExit(); });
                return true;
            }
        }
    }
    // All events go on to the base filter unless a branch above consumed them.
    return QObject::eventFilter(watched, event);
}

// Product entry from a handler of the screen: an expected condition was already told to
// the operator and ends it here.
void FluxoProduto::entradaProduto()
{
    // Edit2Exit runs inside dialogs::guarded, so an exception it raises ends there.
    dialogs::guarded([this] { Edit2Exit(); });
}

} // namespace etq::station
