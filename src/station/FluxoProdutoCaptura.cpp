// The product field's keys, EAN-13 identification and the serial reader's packets.
#include "station/FluxoProdutoWidgets.h"

#include "session/Operator.h"
#include "station/codigos/Ean13.h"
#include "station/codigos/EtiquetaInterna.h"
#include "station/produto/VerificacoesProduto.h"

#include <QAbstractButton>

namespace etq::station {

using namespace widgets_produto;

// --- Keyboard capture

void FluxoProduto::Edit2Enter()
{
    // Runs when the product field gains focus.
    dados_.captura.entra();
    const QString t = textoCampo();
    // An empty field is remembered as "0", the value Edit2Exit treats as no product, so the
    // previous code is either the field text or "0".
    dados_.codigo_produto_old = t.isEmpty() ? QStringLiteral("0") : t;
    // Both copies start equal here. Edit2Exit may later rewrite the plain copy for a portioned
    // barcode, while the pieces copy keeps the code as typed for the quantity check in
    // aplicaNovoProduto.
    dados_.codigo_produto_old_pecas = dados_.codigo_produto_old;
    const ContextoProduto c = contexto_();
    // With details already open, the order is located again for that product, unless the operation
    // is "RE" or the login origin is "T".
    if (dados_.detalhes.aberto && !dados_.detalhes.CODIGO_PRODUTO.isEmpty() && c.Operacao != QLatin1String("RE")
        && c.origemLogin != QLatin1String("T"))
        LocalizaOrdemProducao(dados_.detalhes.CODIGO_PRODUTO);
}

void FluxoProduto::Edit2Change()
{
    // Any edit of the product text releases a fixed print date, including one fixed by
    // ConfiguraDataImpressao for a portioned barcode.
    dados_.dataImpressaoFixa = false;
    if (auto* fixa = w<QAbstractButton>("cbDataFixa"))
        fixa->setChecked(false);
}

bool FluxoProduto::Edit2KeyPress(QChar tecla)
{
    // Whether EAN identification applies is decided again on every key. That call also sets the
    // field's read-only state. The capture's answer is returned unchanged.
    return dados_.captura.tecla(tecla, IdentificaProdutoPorEAN());
}

void FluxoProduto::Edit2Enter_Tecla()
{
    // In EAN mode, Enter looks up the code the capture has gathered.
    if (IdentificaProdutoPorEAN()) {
        LocalizaProdutoEAN(dados_.captura.codigoEAN13Lido);
        return;
    }
    // A reference, so clearing the buffer below clears the capture's own text.
    QString& buffer = dados_.captura.codigoProtudoEtiquetaInterna;
    if (ehEtiquetaInterna(buffer)) {
        // A label whose product cannot be read gives 0, which differs from any real product code.
        const qint64 produto = produtoEtiquetaInterna(buffer).value_or(0);
        // Once internal labels are read, only labels of that same product are accepted. For
        // example, if the first label is for product 120 and a new one is for 345, the message
        // names 345, the field returns to "120" and the buffer is dropped.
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
    // Otherwise focus moves to the spin edit when it accepts input. If it does not, product entry
    // runs at once.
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
    // EAN mode needs both settings. In EAN mode the field is read-only with a serial reader or
    // pre-weighing. Outside it, the field is made editable unless pre-weighing is active, in which
    // case its state is left as it was.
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
    // An empty result covers both an unknown code and a code with a bad check digit.
    if (!produto.isEmpty()) {
        // An empty field means there is no previous read to compare against.
        if (textoCampo().isEmpty())
            dados_.codigoEAN13LidoOld.clear();
        defineTextoCampo(produto);
        // The old EAN survives only when the same code is read again. Edit2Exit compares the two,
        // so repeating a read does not count as a change by itself.
        if (dados_.codigoEAN13LidoOld != ean)
            dados_.codigoEAN13LidoOld.clear();
        // Set before entry so Edit2Exit sees it. It is cleared again at the end of this method.
        dados_.captura.codigoEAN13Lido = ean;
        entradaProduto();
        dados_.codigoEAN13LidoOld = ean;
    } else {
        // Not found: the field is emptied, so product entry runs with no product.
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
    // The field, description and quantity are cleared even when the read is empty or the field is
    // disabled.
    defineTextoCampo(QString());
    defineTexto(w<QWidget>("Label5"), QString());
    defineQuantidade(0, dados_.quantidadeEditavel, false);
    if (t.isEmpty() || !campoHabilitado())
        return;
    if (IdentificaProdutoPorEAN()) {
        // With the previous code cleared, any comparison against it sees the located product as a
        // change.
        dados_.codigo_produto_old.clear();
        LocalizaProdutoEAN(t);
        return;
    }
    defineTextoCampo(t);
    entradaProduto();
}

} // namespace etq::station
