// The entry fields product entry sets up: slaughter-lot panel, internal-label requirement,
// shelf check, piece quantity and the traceability-pieces figures.
#include "station/FluxoProdutoWidgets.h"

#include "dialogs/DialogRunner.h"
#include "session/Lookups.h"
#include "session/Operator.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/conferencia/TF_ImpressaoEtiquetaConferencia.h"
#include "station/produto/RegrasProduto.h"
#include "station/produto/VerificacoesProduto.h"

#include <QAbstractButton>
#include <QDateTimeEdit>

namespace etq::station {

using namespace widgets_produto;
using session::Message;
using session::MessageIcon;
using session::MessageStyle;

// --- Slaughter-lot panel

void FluxoProduto::ExibePainelLoteAbate()
{
    // The context is fetched once and used for both the visibility and the editability decision.
    const ContextoProduto c = contexto_();
    bool mostra = dados_.detalhes.aberto && dados_.detalhes.LOTE_ABATE_ETIQUETA == 1;
    // With loteAbateEtiquetaOpDestino set, the sales order's destination must also have
    // LOTE_ABATE_TESTEIRA 1; no destination hides the panel.
    if (mostra && c.loteAbateEtiquetaOpDestino == 1) {
        const auto d = destinoAbate(dados_.detalhes.ID_ORDEM_VENDA);
        mostra = d && d->LOTE_ABATE_TESTEIRA == 1;
    }
    dados_.pnlLoteAbateVisivel = mostra;
    for (const char* p : {"pnlLoteAbate", "pnlResumoLote"})
        if (QWidget* x = w<QWidget>(p))
            x->setVisible(mostra);
    QWidget* q = w<QWidget>("AdrockSpinEdit1");
    // With the panel shown the quantity is always read-only and greyed; otherwise it is editable
    // only when piece quantity may be informed and no internal label is required.
    if (mostra) {
        somenteLeitura(q, true);
        pinta(q, false);
    } else {
        const bool editavel = c.informarQtdePecas == 1 && dados_.detalhes.EXIGE_ETIQUETA_INTERNA != 1;
        somenteLeitura(q, !editavel);
        pinta(q, editavel);
    }
}

bool FluxoProduto::VerificaEtiquetaInterna(bool abrirConferencia)
{
    // Recomputed on each call; the conference opens when asked for, or when the capture buffer
    // already holds an internal label.
    dados_.vProdutoExigeLeituraEtiqueta = dados_.detalhes.aberto && dados_.detalhes.EXIGE_ETIQUETA_INTERNA == 1;
    if (dados_.vProdutoExigeLeituraEtiqueta
        && (abrirConferencia || ehEtiquetaInterna(dados_.captura.codigoProtudoEtiquetaInterna)))
        abreConferenciaEtiquetas();
    return dados_.vProdutoExigeLeituraEtiqueta;
}

void FluxoProduto::abreConferenciaEtiquetas()
{
    QString& buffer = dados_.captura.codigoProtudoEtiquetaInterna;
    // encerra clears the buffer and refocuses the product field on both the normal and the error
    // exit.
    const auto encerra = [&] {
        buffer.clear();
        focaCampo();
    };
    TF_ImpressaoEtiquetaConferencia dialogo(formulario_);
    // The current order item is preferred; the details' item is used when it is null or invalid.
    const QVariant item = dados_.idItemTabelaPcpAtual.isValid() && !dados_.idItemTabelaPcpAtual.isNull()
                              ? dados_.idItemTabelaPcpAtual
                              : dados_.detalhes.ID_ITEM_TABELA_PCP;
    dialogo.defineItemTabelaPCP(item.toDouble());
    // The callback captures the buffer by reference, so the dialog can clear the station's capture
    // while it is open.
    dialogo.limpaBufferEstacao = [&buffer] { buffer.clear(); };
    const ContextoProduto c = contexto_();
    dialogo.leitorSerial = c.tipoLeitorSerial;
    dialogo.terminalSemPortaSerial = c.terminalSemPortaSerial;
    try {
        for (const TEtiquetaInterna& e : dados_.etiquetaInterna)
            dialogo.qEtq().adiciona(e);
        dialogo.AtualizaResumoEtiquetas();
        // A buffered internal label is fed to the dialog as if typed into its manual field.
        if (ehEtiquetaInterna(buffer)) {
            dialogo.edtCodBarManual->setText(buffer);
            dialogo.edtCodBarManualExit();
        }
        emit conferenciaEtiquetasSolicitada(&dialogo);
        dialogs::runModal(dialogo);
        if (dialogo.vConfirmado) {
            const int n = int(dialogo.qEtq().lidas().size());
            // The quantity becomes the number of labels read and is locked; AdrockSpinEdit1Exit
            // then checks that count against the piece limits.
            defineQuantidade(n, false);
            AdrockSpinEdit1Exit();
            dados_.quantidadeEditavel = false;
            somenteLeitura(w<QWidget>("AdrockSpinEdit1"), true);
            dados_.etiquetaInterna = dialogo.qEtq().lidas();
        } else {
            // On a cancel, the labels are dropped; the quantity is zeroed only when the dialog
            // says so, and its editability is kept.
            dados_.etiquetaInterna.clear();
            if (dialogo.quantidadeZerada)
                defineQuantidade(0, dados_.quantidadeEditavel, false);
        }
    } catch (...) {
        // A conference that ends by an error leaves no labels, as a cancelled one.
        dados_.etiquetaInterna.clear();
        encerra();
        throw;
    }
    encerra();
}

void FluxoProduto::VerificaPrateleira()
{
    const ContextoProduto c = contexto_();
    const auto p = verificaPrateleira(c.origemLogin, c.empresa, dados_.codigo_produto_new);
    dados_.controla_prateleira = p.controla;
    dados_.tipo_prateleira = p.tipo;
}

// --- Piece quantity

void FluxoProduto::AdrockSpinEdit1Enter()
{
    // Entering the quantity before a product is entered is refused, and focus returns to the
    // product field.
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
    // Nothing happens when the count is in range or quantity validation is off; with limits 5 and
    // 10 the message ends "(5 a 10) !".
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
    // For slaughter-lot products the quantity is zeroed; for others the quantity field keeps the
    // focus.
    if (dados_.detalhes.LOTE_ABATE_ETIQUETA != 0) {
        defineQuantidade(0, dados_.quantidadeEditavel, false);
    } else if (QWidget* q = w<QWidget>("AdrockSpinEdit1")) {
        q->setFocus(Qt::OtherFocusReason);
    }
}

// --- Traceability pieces

void FluxoProduto::BuscaRastreabilidade(const QString& codigo_produto, const QVariant& id_item_tabela_pcp)
{
    dados_.rastreabilidadeProduto = codigo_produto;
    dados_.rastreabilidadeItem = id_item_tabela_pcp;
    // Product and item are kept so ReabreRastreabilidade can repeat the same lookup.
    dados_.rastreabilidade = buscaRastreabilidade(codigo_produto, id_item_tabela_pcp);
    mostraRastreabilidade();
}

void FluxoProduto::ReabreRastreabilidade()
{
    // Does nothing until BuscaRastreabilidade has stored a valid item.
    if (dados_.rastreabilidadeItem.isValid())
        BuscaRastreabilidade(dados_.rastreabilidadeProduto, dados_.rastreabilidadeItem);
}

void FluxoProduto::mostraRastreabilidade()
{
    const auto& r = dados_.rastreabilidade;
    // With no result every label is emptied; otherwise a total of 12.5 shows "12.50" and 7
    // produced shows "7".
    const auto duasCasas = [&](double v) { return r ? QString::number(v, 'f', 2) : QString(); };
    const auto inteiro = [&](double v) { return r ? QString::number(v, 'f', 0) : QString(); };
    defineTexto(w<QWidget>("lblPecasTotais"), duasCasas(r ? r->pecasTotais : 0));
    defineTexto(w<QWidget>("lblPecasProduzidas"), inteiro(r ? r->produzidas : 0));
    defineTexto(w<QWidget>("lblPecasProduzidasGrupo"), inteiro(r ? r->produzidasGrupo : 0));
    defineTexto(w<QWidget>("lblPecasRestante"), duasCasas(r ? r->restante : 0));
}

} // namespace etq::station
