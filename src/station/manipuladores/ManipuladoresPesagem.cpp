// The station's handlers of the weighing confirmation. The confirm button runs
// FluxoPesagem over what product entry found; the label request is PedidoEtiqueta. The
// tares and standard weights have their own files beside this one.
#include "db/Query.h"
#include "login/ContextoEstacao.h"
#include "session/Lookups.h"
#include "station/FluxoPesagem.h"
#include "station/FluxoProduto.h"
#include "station/LigacaoBalanca.h"
#include "station/LigacaoQuantidade.h"
#include "station/PedidoEtiqueta.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "session/Abort.h"
#include "session/Operator.h"
#include "station/pesagem/LeituraTara.h"
#include "station/pesagem/ProducaoItem.h"
#include "station/tela/PainelPesagem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace etq::station {

namespace {

// Reads, on every confirmation, the current product data, the line's company and the weighing
// panel's values, so the flow always checks what the screen shows right now.
EntradaConfirmacao entradaConfirmacao(TF_ImpressaoEtiquetas& f)
{
    const DadosProduto& dados = f.fluxoProduto->dados();
    const DetalhesProduto& det = dados.detalhes;
    PainelPesagem& tela = *f.pesagem;
    EntradaConfirmacao e;
    e.codigoProduto = dados.codigo_produto_new;
    e.id_item_tabela_pcp_new = dados.id_item_tabela_pcp_new;
    e.id_item_tabela_pcp_old = dados.id_item_tabela_pcp_old;
    e.vIdTabelaPcP = dados.vIdTabelaPcP;
    e.exigeEtiquetaInterna = det.EXIGE_ETIQUETA_INTERNA == 1;
    e.etiquetasInternasLidas = int(dados.etiquetaInterna.size());
    e.loteAbateEtiqueta = det.LOTE_ABATE_ETIQUETA == 1;
    e.painelLoteAbateVisivel = dados.pnlLoteAbateVisivel;
    e.utilizaPrePesagem = dados.vUtilizaPrePesagem;
    e.preEtiquetaID = dados.vPreEtiquetasID;
    db::Query& linha = f.contexto.linha();
    // The company code is filled only while the line dataset is open and has a row; otherwise it
    // keeps the EntradaConfirmacao default.
    if (linha.isOpen() && !linha.isEmpty())
        e.codigoEmpresa = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    e.hoje = session::DataHoraServidor().date();
    e.dataImpressao = tela.AdrockDateTimeEdit1->date();
    e.quantidadePecas = tela.AdrockSpinEdit1->value();
    e.liquidoExibido = tela.lblPesoLiq->text();
    e.taraExibida = tela.lblTara->text();
    e.pesoPadraoVariavel = tela.cbPesoPadraoVariavel->isChecked();
    // The product's weights arrive in kg and are converted to Peso here, so the flow compares
    // weights in one unit.
    e.pesoLiquidoProduto = Peso::deKg(det.PESO_LIQUIDO);
    e.variacaoMinima = Peso::deKg(det.VARIACAO_PESO_PADRAO_MINIMO);
    e.variacaoMaxima = Peso::deKg(det.VARIACAO_PESO_PADRAO_MAXIMO);
    return e;
}

// Creates the weighing flow on the first confirmation and reuses it afterwards. findChild looks
// only among direct children with the name "fluxoPesagem", so without the setObjectName below
// every click would build a new flow. The lambdas hold the form by reference and read its state
// only when the flow calls them.
FluxoPesagem& fluxoPesagem(TF_ImpressaoEtiquetas& f)
{
    auto* fluxo = f.findChild<FluxoPesagem*>(QStringLiteral("fluxoPesagem"), Qt::FindDirectChildrenOnly);
    if (fluxo)
        return *fluxo;
    FluxoPesagem::Ligacoes l;
    l.entrada = [&f] { return entradaConfirmacao(f); };
    l.produtoInformado = [&f] { return !f.pesagem->Edit2->text().trimmed().isEmpty(); };
    l.imprimeEtiqueta = [&f](const ResultadoConfirmacao& r, int qtd) { return ImprimeEtiqueta(f, r, qtd); };
    l.etiquetasDaPesagem = [&f](const ResultadoConfirmacao& r) {
        const DetalhesProduto& det = f.fluxoProduto->dados().detalhes;
        // One label per piece only when the details are open, RETORNO_MP_ETIQUETA_POR_PECA is 1
        // and more than one piece was confirmed. For example, 3 pieces give 3 labels, and any
        // other case gives 1.
        return det.aberto && det.RETORNO_MP_ETIQUETA_POR_PECA == 1 && r.p_quantidade > 1 ? r.p_quantidade : 1;
    };
    l.multiplasEtiquetas = [&f](const ResultadoConfirmacao& r) { abreQuantidadeEtiquetas(f, r); };
    fluxo = new FluxoPesagem(f, std::move(l), &f);
    fluxo->setObjectName(QStringLiteral("fluxoPesagem"));
    return *fluxo;
}

} // namespace

// pelaBalanca is passed through unchanged; all checks and printing happen in the shared flow.
void TF_ImpressaoEtiquetas::BitBtn31Click(bool pelaBalanca)
{
    fluxoPesagem(*this).BitBtn31Click(pelaBalanca);
}

void TF_ImpressaoEtiquetas::VerificaQuantidadeProduzida()
{
    // Does nothing when no product is typed or product entry has not run.
    if (pesagem->Edit2->text().trimmed().isEmpty() || !fluxoProduto)
        return;
    const DadosProduto& dados = fluxoProduto->dados();
    ItemEmProducao item;
    item.idItemTabelaPcp = dados.detalhes.ID_ITEM_TABELA_PCP;
    item.codigoProduto = dados.detalhes.CODIGO_PRODUTO;
    item.tipoUnidadeMedida = dados.detalhes.TIPO_UNIDADE_MEDIDA;
    item.idTabelaPcp = dados.detalhes.ID_TABELA_PCP;
    // The namespace qualifier selects the free function; an unqualified name inside this member
    // would resolve to the member itself and recurse.
    station::VerificaQuantidadeProduzida(item);
}

} // namespace etq::station
