// Product search, and the start and stop of production.
#include "station/FluxoProdutoWidgets.h"

#include "dialogs/TF_PesquisaGlobal5.h"
#include "station/consultas/ConsultasProduto.h"

#include <QAbstractButton>

namespace etq::station {

using namespace widgets_produto;

namespace {
const QColor kBranco(Qt::white);
} // namespace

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
