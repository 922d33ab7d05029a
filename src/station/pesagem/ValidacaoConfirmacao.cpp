/*
 * Runs the confirm button's checks in a fixed order and returns a ResultadoConfirmacao saying
 * whether to record the box, stop, or go on without recording. The checks before the order id
 * refuse with a standard message and focus the product. A missing date limit aborts after a
 * warning. A date outside its window or a weight outside its band only clears validou, so the
 * later fields are still filled and the result ends as NaoGrava.
 */
#include "station/pesagem/ValidacaoConfirmacao.h"

#include "session/Operator.h"
#include "station/pesagem/CalculoTara.h"
#include "station/pesagem/ProducaoItem.h"

namespace etq::station {

namespace {

using Situacao = ResultadoConfirmacao::Situacao;
using Foco = ResultadoConfirmacao::Foco;

// The standard message: OK only, error sound.
void mensagemPadrao(const QString& texto, int tamanhoFonte = 18)
{
    session::Message m;
    m.style = session::MessageStyle::Standard;
    m.text = texto;
    m.fontSize = tamanhoFonte;
    m.errorSound = true;
    session::askOperator(m);
}

// A warning box with OK and Cancel; the answer changes nothing.
void aviso(const QString& texto)
{
    session::Message m;
    m.style = session::MessageStyle::SystemBox;
    m.icon = session::MessageIcon::Warning;
    m.caption = QStringLiteral("Atenção");
    m.text = texto;
    m.buttons = {session::AnswerOk, session::AnswerCancel};
    session::askOperator(m);
}

// Shows the message, then marks the copy Recusada with validou false and the given focus. Callers
// return it at once, so the operator sees only the first failing reason.
ResultadoConfirmacao recusa(ResultadoConfirmacao r, const QString& texto, Foco foco = Foco::Produto)
{
    mensagemPadrao(texto);
    r.situacao = Situacao::Recusada;
    r.validou = false;
    r.foco = foco;
    return r;
}

} // namespace

ResultadoConfirmacao validaConfirmacao(const EntradaConfirmacao& e)
{
    ResultadoConfirmacao r;

    if (e.exigeEtiquetaInterna && e.etiquetasInternasLidas == 0)
        return recusa(r, QStringLiteral("É necessário informar as etiquetas Internas <F3> "));
    if (e.loteAbateEtiqueta && e.painelLoteAbateVisivel && e.linhasLoteAbate == 0)
        return recusa(r, QStringLiteral("É necessário confirmar os Lotes <F3> "));
    // The concluded-item lookup runs only when either item id is empty, and it asks about the old
    // item; with both ids filled, nothing is asked here.
    if (e.id_item_tabela_pcp_new.isEmpty() || e.id_item_tabela_pcp_old.isEmpty()) {
        if (situacaoItem(e.id_item_tabela_pcp_old) == QLatin1String("C"))
            return recusa(r, QStringLiteral("Item já concluído!"));
    }
    // DadosProduto holds -1 when no order was located, so any value of 0 or below is refused.
    if (e.vIdTabelaPcP <= 0)
        return recusa(r, QStringLiteral("Ordem de Produção inválida!") + QLatin1Char('\r') +
                             QStringLiteral("Verifique se a OP existe e foi iniciada pelo controle de Produção"));

    // From here validou starts true and later checks clear it instead of returning, which is how
    // NaoGrava arises.
    r.validou = true;

    const int dias = diasLimiteProducao(e.codigoEmpresa);
    // A limit of 0 means the parameter is unset: a warning, focus on the date, and Abortada with
    // validou false.
    if (dias == 0) {
        aviso(QStringLiteral("É necessário parametrizar \"Dias Limite de Produção\" no cadastro de parâmetro de "
                             "produção, aba Pesagem Desossa"));
        r.validou = false;
        r.foco = Foco::Data;
        r.situacao = Situacao::Abortada;
        return r;
    }
    // Example: with today as day 10 and dias 2, the window is day 8 to day 12; a print date of day
    // 13 warns and clears validou, but execution continues.
    const JanelaDataProducao janela = janelaDataProducao(e.hoje, dias);
    if (!janela.contem(e.dataImpressao)) {
        const QString formato = QStringLiteral("dd/MM/yyyy");
        aviso(QStringLiteral("Data de Impressão não permitida! ") + QStringLiteral("\r\n") +
              QStringLiteral("São válidas apenas datas entre ") + janela.inicio.toString(formato) +
              QStringLiteral(" e ") + janela.fim.toString(formato) + QStringLiteral(" conforme limite de ") +
              QString::number(dias) +
              QStringLiteral(" dias configurado nos parametros de produção, aba Pesagem Desossa!"));
        r.foco = Foco::Data;
        r.validou = false;
    }

    r.p_data = e.dataImpressao;
    r.p_quantidade = e.quantidadePecas;
    // A net weight text that does not parse becomes a default Peso rather than stopping here.
    r.Peso_Gravar = Peso::deTexto(e.liquidoExibido).value_or(Peso());

    // A negative weight and a missing pre-label return Recusada but leave validou and foco as they
    // stand.
    if (r.Peso_Gravar.negativo()) {
        mensagemPadrao(QStringLiteral("Peso Líquido inválido!") + QLatin1Char('\r') +
                       QStringLiteral("Verifique o peso para não ser negativo"));
        r.situacao = Situacao::Recusada;
        return r;
    }
    if (e.utilizaPrePesagem && e.preEtiquetaID == 0) {
        mensagemPadrao(QStringLiteral("É Necessário ler a Pré-Etiqueta!"));
        r.situacao = Situacao::Recusada;
        return r;
    }

    r.p_tara = Peso::deTexto(e.taraExibida).value_or(Peso());

    // When the weighed net is inside the band, it is kept in vPesoPadraoReal and the recorded
    // weight becomes the product's registered net, which is 0 for a missing product. When it is
    // outside, validou is cleared with focus on the standard weight.
    if (e.pesoPadraoVariavel) {
        const FaixaPeso faixa = faixaPesoPadraoVariavel(e.pesoLiquidoProduto, e.variacaoMinima, e.variacaoMaxima);
        if (!faixa.contem(r.Peso_Gravar)) {
            mensagemPadrao(QStringLiteral("Peso Líquido Inválido") + QLatin1Char('\r') + QStringLiteral("Deve estar entre ") +
                               faixa.minimo.textoAgrupado() + QStringLiteral(" Kg e ") + faixa.maximo.textoAgrupado() +
                               QStringLiteral(" Kg !"),
                           20);
            r.validou = false;
            r.foco = Foco::PesoPadrao;
        } else {
            r.vPesoPadraoReal = r.Peso_Gravar;
            r.Peso_Gravar = PesoLiquidoPadrao(e.codigoProduto);
        }
    }

    // Only the date-window and band failures reach this line with validou false.
    r.situacao = r.validou ? Situacao::Valida : Situacao::NaoGrava;
    return r;
}

} // namespace etq::station
