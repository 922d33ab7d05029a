// Product entry: what happens when the operator leaves the product field (checks, order,
// details, piece quantity, limits, lot, traceability and print-date flags).
#include "station/FluxoProdutoWidgets.h"

#include "session/Abort.h"
#include "session/Operator.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/codigos/EtiquetaPorcionado.h"
#include "station/produto/RegrasProduto.h"
#include "station/produto/VerificacoesProduto.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>

namespace etq::station {

using namespace widgets_produto;
using session::Message;
using session::MessageIcon;
using session::MessageStyle;

// --- Product entry

void FluxoProduto::Edit2Exit()
{
    // One context snapshot serves the whole exit, including aplicaNovoProduto.
    const ContextoProduto c = contexto_();
    dados_.codigo_produto_new = textoCampo();
    dados_.codigo_produto_new_pecas = dados_.codigo_produto_new;

    // An empty field or "0" means no product. The description, quantity, balance and CheckBox5
    // controls, and the internal-label buffer are all reset.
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
    // An unreadable portioned barcode clears the order choice and aborts.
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

    // Reset so that only LocalizaOrdemProducao in this pass can set it. When it has set it, that
    // method has already warned the operator, so the message below is skipped.
    abortaProcesso_ = false;
    LocalizaOrdemProducao(codigoLocalizar);
    dados_.id_tabela_pcp_new = localizacao_.idOrdemAtual().toString();
    emit ordemSelecionada(localizacao_.idOrdemAtual());

    const QVariant ordem = localizacao_.idOrdemAtual();
    // A null or zero id means no order was found.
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

    // A typed code has no EAN, so it borrows the previous EAN. The EAN comparison then reports no
    // change; for example, both values become the same earlier read.
    if (dados_.captura.codigoEAN13Lido.isEmpty())
        dados_.captura.codigoEAN13Lido = dados_.codigoEAN13LidoOld;
    // A buffer holding an internal label always counts as a change, even when the product and
    // order are the same.
    const bool mudou = dados_.codigo_produto_new != dados_.codigo_produto_old
                       || dados_.id_item_tabela_pcp_new != dados_.id_item_tabela_pcp_old
                       || dados_.captura.codigoEAN13Lido != dados_.codigoEAN13LidoOld
                       || ehEtiquetaInterna(dados_.captura.codigoProtudoEtiquetaInterna);
    // The new product is applied only if something changed and the field accepts input.
    if (mudou && campoHabilitado())
        aplicaNovoProduto(c);

    // Piece traceability and the slaughter date as production date.
    dados_.utilizaControlePC = false;
    // Both rules are cleared on every exit. They are set only for open details with operation "P"
    // and a destination that can be read.
    dados_.DataProducaoDataAbate = false;
    if (dados_.detalhes.aberto && dados_.detalhes.OPERACAO == QLatin1String("P")) {
        try {
            if (const auto d = destinoAbate(dados_.detalhes.ID_ORDEM_VENDA)) {
                // Piece control also needs the line's desativarControlePc setting to be 0.
                dados_.utilizaControlePC = d->UTILIZA_CONTROLE_PECA == 1 && c.desativarControlePc == 0;
                dados_.DataProducaoDataAbate = d->DATA_PRODUCAO_DATA_ABATE == 1;
            }
        } catch (const std::exception&) {
            // No destination can be read: neither rule applies.
        }
    }
    // Must follow the two flags above and the portioned-barcode flag, because the date setup reads
    // all three.
    ConfiguraDataImpressao();
    // A portioned barcode already carries its weight data, so with CheckBox2 checked automatic
    // weighing is confirmed straight away.
    if (dados_.leituraEtiquetaPorcionado) {
        auto* automatica = w<QAbstractButton>("CheckBox2");
        if (automatica && automatica->isChecked())
            emit confirmaPesagemAutomatica();
    }

    // Products that print the slaughter lot send the operator to the lot number, when its panel is
    // visible.
    if (!textoCampo().isEmpty() && dados_.detalhes.LOTE_ABATE_ETIQUETA == 1 && visivel(w<QWidget>("pnlLoteAbate"))) {
        if (QWidget* lote = w<QWidget>("dbeNumeroLote"); lote && lote->isEnabled() && lote->isVisible())
            lote->setFocus(Qt::OtherFocusReason);
    }
    dados_.captura.codigoProtudoEtiquetaInterna.clear();
    // No order chosen yet: the first row of the order list is taken. Note that this moves that
    // list's cursor.
    if (!localizacao_.Q_OrdemProducao.isEmpty() && dados_.idTabelaPcpAtual.isNull()) {
        localizacao_.Q_OrdemProducao.first();
        dados_.idTabelaPcpAtual = localizacao_.idOrdemAtual();
    }
}

void FluxoProduto::aplicaNovoProduto(const ContextoProduto& c)
{
    // Keeps the label buffer as it was when this product was applied.
    dados_.codigoProtudoEtiquetaInternaOLD = dados_.captura.codigoProtudoEtiquetaInterna;
    dados_.qtdePecaLoteOld = 0;
    // The production balance button stays disabled for login origin "T".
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
        // From here on, codigo_produto_new is the product number carried by the barcode. The
        // pieces copy still holds the barcode.
        dados_.leituraEtiquetaPorcionado = true;
        dados_.etiquetaPorcionado = etiqueta;
        dados_.codigo_produto_new = QString::number(etiqueta.codigoProduto);
    } else {
        dados_.leituraEtiquetaPorcionado = false;
    }

    // An empty result rejects the product. Otherwise its value becomes the pre-weighing flag that
    // IdentificaProdutoPorEAN uses to lock the field.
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

    // The order is located again with the resolved product code. Details are then opened for the
    // current order and item.
    LocalizaOrdemProducao(dados_.codigo_produto_new);
    const bool temDetalhes = localizacao_.abreDetalhes(c, dados_, localizacao_.idOrdemAtual(),
                                                       localizacao_.idItemAtual(), dados_.codigo_produto_new);
    ExibePainelLoteAbate();
    dados_.idioma_padrao = dados_.detalhes.ID_IDIOMA.toDouble();

    // Only warns; it does not abort, so the rest of the setup still runs.
    if (c.terminalSemPortaSerial && dados_.detalhes.PERMITE_PESO_PADRAO == 0)
        rejeita(QStringLiteral("Este terminal está configurado para não usar porta serial. É necessário informar um "
                               "produto que permita peso padrão!!!"),
                10);

    if (temDetalhes) {
        const DetalhesProduto& x = dados_.detalhes;
        // Login origin "T" takes the second branch, which accepts only products whose own ORIGEM
        // is "T".
        const bool carcaca = c.origemLogin == QLatin1String("T");
        // A missing packaging only warns; setup continues.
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
                // The font size depends on the description, as given by tamanhoFonteDescricao.
                f.setPointSize(tamanhoFonteDescricao(x.DESCRICAO));
                descricao->setFont(f);
            }
            // The quantity is recomputed only when the code as typed changed. Re-entering the same
            // code keeps the quantity the operator set.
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
            // Lot data is loaded outside "RE" whenever a lot parameter exists. A lot with no
            // description aborts product entry.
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
            // Outside origin "T", weight limits come from the product's limits and gross weight.
            // Origin "T" passes zeros for the limits.
            const auto limites = limitesPeso(false, x.LIMITE_MINIMO_PESO, x.LIMITE_MAXIMO_PESO, x.PESO_BRUTO);
            dados_.peso_minimo = limites.minimo;
            dados_.peso_maximo = limites.maximo;
        } else {
            if (x.ORIGEM != QLatin1String("T")) {
                mensagem(QStringLiteral("Este Produto não pertence à Linha de Produto Carne com Osso!"), 11);
                focaCampo();
            } else {
                defineTexto(descricao, x.DESCRICAO);
                // With piece entry allowed, the quantity is editable and starts at 1 when an
                // internal label is required, or at the packaging quantity otherwise. Without it,
                // the quantity is fixed at 1.
                if (c.informarQtdePecas != 0)
                    defineQuantidade(x.EXIGE_ETIQUETA_INTERNA == 1 ? 1 : int(x.QUANTIDADE_EMBALAGEM), true);
                else
                    defineQuantidade(1, false);
                const auto limites = limitesPeso(true, 0, 0, x.PESO_BRUTO);
                dados_.peso_minimo = limites.minimo;
                dados_.peso_maximo = limites.maximo;
            }
        }
        // The internal-label requirement is evaluated after the quantity is set.
        dados_.vProdutoExigeLeituraEtiqueta = VerificaEtiquetaInterna(true);
        emit produtoCarregado();
        return;
    }

    // No details: the product is not in the chosen order (or of this origin).
    emit desligaBalanca();
    // No details: the description, quantity and buttons are reset as for an empty field.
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
        // The depth limit stops the loop this method and LocalizaProximaOrdem form through
        // Edit2Exit. Depth 0 may go to 1 and 1 to 2; at depth 2 the operator just returns to the
        // field.
        if (session::askOperator(m) == session::AnswerYes && profundidade_ < 2)
            LocalizaProximaOrdem();
        else
            focaCampo();
    } else {
        mensagem(QStringLiteral("Produto não Encontrado para esta Opção! "), 13);
        focaCampo();
    }
}

} // namespace etq::station
