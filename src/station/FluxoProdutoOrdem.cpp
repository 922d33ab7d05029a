// Order location for the product, the search for another order, and the order-label field.
#include "station/FluxoProdutoWidgets.h"

#include "dialogs/ListaConsulta.h"
#include "session/Abort.h"
#include "session/Operator.h"
#include "station/codigos/EtiquetaOrdem.h"
#include "station/produto/VerificacoesProduto.h"

#include <QComboBox>
#include <QDateTimeEdit>

namespace etq::station {

using namespace widgets_produto;
using session::Message;
using session::MessageIcon;
using session::MessageStyle;

// --- Order location

void FluxoProduto::LocalizaOrdemProducao(const QString& codigo_produto)
{
    const ContextoProduto c = contexto_();
    auto* combo = w<QComboBox>("cmbPrioridadeOP");
    // Without a combo, the permission setting stands for whether the operator may choose the
    // order.
    const bool comboHabilitado = combo ? combo->isEnabled() : c.permiteSelecionarOp == 1;
    auto r = localizacao_.localiza(c, dados_, codigo_produto, textoCampo(), comboHabilitado);
    // When the search did not run, nothing else changes.
    if (!r.executada)
        return;
    // A nested search can change the field and the lists, so the missing-order result is judged
    // again afterwards.
    if (r.buscarProximaOrdem && profundidade_ < 2) {
        LocalizaProximaOrdem();
        // Another order (and maybe the product of an EAN) was entered meanwhile: what is
        // missing is judged on the lists as they are now.
        r.semCandidatas = localizacao_.Q_OrdemProducaoDefault.isEmpty() && localizacao_.Q_OrdemProducao.isEmpty()
                          && (!localizacao_.Q_Prioridade_OP.isOpen() || localizacao_.Q_Prioridade_OP.isEmpty());
        r.reconstruida = true;
    }

    // A ListaConsulta reloads from its own source. A plain combo is rebuilt from the list rows,
    // using the description as text and ID_TABELA_PCP as data. Either way the list's cursor is put
    // back afterwards, because the rebuild loop leaves it at the end.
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
            // Status "I": the order cannot be used. Buttons are disabled and abortaProcesso_ is
            // set, so Edit2Exit adds no second message.
            if (s->SITUACAO != QLatin1String("I")) {
                if (s->IMPRIMIR_DATA_ABATE_REPROCESSO.toInt() == 1 && c.v_permite_data_abate_impres_etq) {
                    dados_.pnlDataAbateVisivel = true;
                    dados_.v_imprime_data_abate_reprocesso = true;
                    // The order's slaughter date replaces the stored one only when the product
                    // changed, so a date the operator edited survives for the same product.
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
        // findData returns -1 when the order is not in the combo, which clears the selection.
        const int i = combo->findData(localizacao_.idOrdemAtual());
        combo->setCurrentIndex(i);
        combo->setEnabled(c.permiteSelecionarOp == 1);
    }
    ExibePainelLoteAbate();

    // No candidate order: buttons are disabled, the internal-label buffer is dropped, and
    // Edit2Exit skips its own message.
    if (r.semCandidatas) {
        mensagem(QStringLiteral("Não existe Ordem de Produção ativa para o Produto %1!").arg(codigo_produto), 13);
        emit habilitaBotoes(false);
        abortaProcesso_ = true;
        dados_.captura.codigoProtudoEtiquetaInterna.clear();
    }
    // Stored last, after any nested search and the checks above.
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
    // Depth rises around the nested Edit2Exit and is restored even when that call aborts with an
    // exception, which is then passed on.
    ++profundidade_;
    try {
        Edit2Exit();
    } catch (...) {
        --profundidade_;
        throw;
    }
    --profundidade_;
}

// --- Order label

void FluxoProduto::edtEtiquetaExit()
{
    QWidget* campoEtiqueta = w<QWidget>("edtEtiqueta");
    // An empty label field does nothing.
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
    // The label's product is entered first, because product entry locates orders again.
    if (campoHabilitado() && textoCampo() != ordem->codigoProduto) {
        defineTextoCampo(ordem->codigoProduto);
        entradaProduto();
    }
    // The label's order is then selected from the current list; failing that, the label is
    // rejected.
    if (!localizacao_.selecionaOrdem(ordem->idTabelaPcp))
        naoLocalizada();
    // The label field is cleared after a successful read, ready for the next label.
    defineTexto(campoEtiqueta, QString());
    dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
    dados_.idItemTabelaPcpAtual = localizacao_.idItemAtual();
    if (auto* lista = w<dialogs::ListaConsulta>("cmbPrioridadeOP"))
        lista->defineChave(localizacao_.idOrdemAtual());
    else if (auto* combo = w<QComboBox>("cmbPrioridadeOP"))
        combo->setCurrentIndex(combo->findData(localizacao_.idOrdemAtual()));
    emit ordemSelecionada(dados_.idTabelaPcpAtual);
}

} // namespace etq::station
