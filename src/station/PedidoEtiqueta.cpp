/*
 * Builds the record of a new box's label from the station's state, its product details, the
 * login's line and process queries and the confirmed weighing, then starts the label job.
 * ImprimeEtiqueta gets the record from montaEtiquetaNovaCaixa and starts the job with CriarEtq. It
 * hands the job the station's callback object through a shared_ptr whose deleter does nothing. A
 * file-local map keyed by the station's address keeps the last job each station started.
 * v_gera_etiqueta reads that entry, esqueceJob empties it, and the station's destroyed signal
 * removes it.
 */
#include "station/PedidoEtiqueta.h"

#include "db/Query.h"
#include "labels/job/NumeroCaixa.h"
#include "labels/job/PesosEtiqueta.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "labels/layout/EscolhaLayout.h"
#include "login/ContextoEstacao.h"
#include "station/FluxoProduto.h"
#include "station/RetornoEstacaoWidgets.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/tela/PainelCentral.h"

#include <QFrame>
#include <QHash>
#include <QPointer>

namespace etq::station {

namespace {

// The job each station started last. Jobs hold the seam through a handle that does not
// own it: the station waits for its jobs before it goes (FormDestroy).
QHash<const TF_ImpressaoEtiquetas*, std::shared_ptr<labels::TGeraEtiquetaTesteira>>& jobs()
{
    // A function-local static, built on first use. It holds one entry per station address, and the
    // value is the job that station started last.
    static QHash<const TF_ImpressaoEtiquetas*, std::shared_ptr<labels::TGeraEtiquetaTesteira>> j;
    return j;
}

QVariant valorLinha(login::ContextoEstacao& contexto, const char* coluna)
{
    db::Query& linha = contexto.linha();
    if (!linha.isOpen() || linha.isEmpty() || linha.fieldIndex(QLatin1String(coluna)) < 0)
        return {};
    return linha.fieldByName(QLatin1String(coluna)).value();
}

QDateTime inicioDoDia(const QDate& d)
{
    // Each label date is midnight of its day. An invalid date gives a null QDateTime, not an
    // invalid midnight, so an unset weighing date leaves the field null.
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

labels::TEtiqueta montaEtiquetaNovaCaixa(TF_ImpressaoEtiquetas& estacao, const ResultadoConfirmacao& pesagem,
                                         int qtdEtq, const QString& numeroCaixa, bool somenteImpressao)
{
    const EstadoEstacao& estado = estacao.estado;
    const DadosProduto& dados = estacao.fluxoProduto->dados();
    const DetalhesProduto& det = dados.detalhes;
    login::ContextoEstacao& contexto = estacao.contexto;

    // In reprint mode the caller's flag is overridden, so validaTesteira below is always false in
    // reprint.
    if (estado.operacao.reimpressao)
        somenteImpressao = true;

    labels::TEtiqueta e;
    e.geraLoteEntrada = true;
    e.validaTesteira = !somenteImpressao;
    e.qtdEtiquetas = qtdEtq;
    // A multiple-label run reports each label to the quantity dialog.
    e.possuiProgresso = estado.pesagem.replicar == 1;
    e.reabreResumo = true;
    e.mostraConfirmacao = true;

    const QVariant idLinha = valorLinha(contexto, "ID_LINHA_PRODUCAO");
    const QVariant empresa = valorLinha(contexto, "CODIGO_EMPRESA");
    const QString codigoFabrica = valorLinha(contexto, "CODIGO_FABRICA").toString();
    // The process step counts only when the central panel and its process panel exist and the
    // process panel is visible. With a hidden panel idProcesso stays null, and the label is not
    // tied to a step.
    const bool painelProcesso = estacao.central && estacao.central->pnlProcesso &&
                                estacao.central->pnlProcesso->isVisible();
    QVariant idProcesso;
    if (painelProcesso && contexto.processo().isOpen() && !contexto.processo().isEmpty())
        idProcesso = contexto.processo().fieldByName(QStringLiteral("ID_PROCESSO")).value();
    // The printer decision is made before the process fields are filled; it gets a null process id
    // whenever the panel is hidden or the process query has no row.
    e.imprimeTesteira = labels::ImprimirEtiqueta(det.CODIGO_PRODUTO, painelProcesso, idLinha, idProcesso);
    if (painelProcesso && !idProcesso.isNull()) {
        // The box belongs to the process step the operator chose; a line weighing by hand
        // in more than one step keeps each step's output apart.
        const db::Query& processos = contexto.processo();
        e.idProcesso = idProcesso.toDouble();
        e.agruparProcesso = processos.fieldByName(QStringLiteral("AGRUPAR")).asString();
        // True only when the process query has two or more rows; a line with a single step gives
        // false.
        e.utilizaProcessoProducao = processos.recordCount() > 1;
    }

    // Weights: what the confirmation validated, with the tares the station shows.
    labels::PesagemEstacao p;
    p.pesoGravar = pesagem.Peso_Gravar.kg();
    p.tara = pesagem.p_tara.kg();
    p.taraAgregada = estado.pesagem.taraAgregada;
    p.pesoCarretilha = estado.pesagem.p_pesoCarretilha;
    p.pesoGancheira = estado.pesagem.p_pesoGancheira;
    p.quantidade = pesagem.p_quantidade;
    // The same confirmed quantity fills both the quantity and the piece count.
    p.pecas = pesagem.p_quantidade;
    labels::aplicaPesos(e, p);
    e.pesoPadraoReal = estado.pesagem.vPesoPadraoReal;
    // The industrial recipient and sticks the box was weighed in.
    e.qtdeVara = estado.pesagem.qtdeVara;
    e.idRecipienteIndustrial = estado.pesagem.idRecipienteIndustrial;
    e.taraTotalVara = estado.pesagem.vTaraTotalVara;
    e.pesoRecipiente = estado.pesagem.pesoRecipiente;

    // Box number: the one given, else the next of the sequence in the station's mask.
    labels::ParametroNumeroCaixa parametro;
    // parametro is filled only by NumeroCaixaEstacao. When the caller gives a number, parametro
    // stays default-constructed, so the barcode company flag and codigoSif below take its
    // defaults.
    e.numeroCaixa = numeroCaixa.isEmpty() ? labels::NumeroCaixaEstacao(empresa, codigoFabrica, &parametro) : numeroCaixa;
    e.imprimeCodigoFabricaCodBar = parametro.imprimeEmpresa;
    e.codigoFabricaCodBar = codigoFabrica;
    e.codigoSif = parametro.sif;

    // The line's production date wins when it is valid; otherwise the weighing's own date is used.
    e.dataProducao = inicioDoDia(estado.linha.data_producao.isValid() ? estado.linha.data_producao : pesagem.p_data);
    e.dataImpressa = inicioDoDia(pesagem.p_data);
    e.OrdemProducaoGenerica = dados.generica == 0;
    e.utilizaRendimento = estado.linha.utiliza_rendimento.toInt() == 1;
    e.origemProcessoLinha = contexto.origem();
    e.operacaoProcessoTela = estado.operacao.Operacao;
    bool loteNumero = false;
    e.numeroLote = dados.numeroLote.toDouble(&loteNumero);
    if (!loteNumero)
        e.numeroLote = 0;
    e.validaPeso = true;
    e.validaTara = true;
    e.qtdPcMinima = int(det.QTD_MINIMA_PECAS);
    e.qtdPcMaxima = int(det.QTD_MAXIMA_PECAS);
    e.unidadeMedidaProduto = det.TIPO_UNIDADE_MEDIDA;
    // FormShow resets idioma to 0, so after each show the product's default language applies until
    // an operation sets one.
    e.idIdioma = estado.operacao.idioma != 0 ? QVariant(estado.operacao.idioma) : QVariant(dados.idioma_padrao);

    const labels::ProdutoLayout produto{det.CODIGO_PRODUTO, det.ID_TABELA_PCP};
    e.idLayoutImpressao = labels::BuscaLayoutImpressao(produto, estado.operacao.Operacao, false);
    e.idLayoutImpressaoSecundaria = labels::buscaLayoutImpressaoSecundario(produto);
    e.portaImpressora = contexto.portaImpressora().trimmed();

    // Min/max weight checking is on when at least one limit is positive; with both limits at 0 it
    // stays off.
    e.validaPesoMinimoMaximo = dados.peso_minimo > 0 || dados.peso_maximo > 0;
    e.pesoMinimo = dados.peso_minimo;
    e.pesoMaximo = dados.peso_maximo;
    e.validaQtdMinima = dados.validaQtdePeca;
    e.validaQtdMaxima = dados.validaQtdePeca;
    e.idParametroLote = dados.parametro_lote;
    e.tipoEmbalagem = 1;
    e.idLinhaProducao = idLinha.toDouble();
    e.codigoEmpresa = empresa;
    e.producao = estado.operacao.Operacao == QLatin1String("PR") ? 1 : 0;
    e.reimpressao = estado.operacao.reimpressao ? 1 : 0;
    e.reprocessamento = estado.operacao.reprocessa ? 1 : 0;
    e.reclassificacao = estado.operacao.reclassifica ? 1 : 0;
    e.especieMovimento = estado.linha.v_especieMovimento;
    e.tipoMovimento = estado.linha.tipo_movimento;

    // Dates of the label.
    const bool reimprime = estado.operacao.Operacao == QLatin1String("RE");
    const bool tendal = estado.linha.Origem == QLatin1String("T");
    const QDate pData = pesagem.p_data;
    const int diasValidade = det.DIAS_VALIDADE.toInt();
    // The product's stored validity date is used only outside reprint ("RE") and tendal origin
    // ("T"). Otherwise it is the weighing day plus DIAS_VALIDADE: with 30 days, a box weighed
    // today expires in 30 days. A non-numeric DIAS_VALIDADE gives 0, which means the weighing day
    // itself.
    if (!reimprime && !tendal && det.DATA_VALIDADE.isValid() && !det.DATA_VALIDADE.isNull())
        e.dataValidade = det.DATA_VALIDADE.toDateTime();
    else
        e.dataValidade = inicioDoDia(pData.addDays(diasValidade));
    // The slaughter date is dropped only in reprint; tendal origin keeps it.
    if (!reimprime && det.DATA_ABATE.isValid() && !det.DATA_ABATE.isNull())
        e.dataAbate = det.DATA_ABATE;
    const int diasCongelamento = det.DIAS_CONGELAMENTO.toInt();
    // The freezing date is set only for a positive day count outside reprint and tendal. Otherwise
    // the record keeps its default.
    if (diasCongelamento > 0 && !reimprime && !tendal)
        e.dataCongelamento = inicioDoDia(pData.addDays(diasCongelamento));
    if (!reimprime && !tendal && !det.SEXO.isEmpty())
        e.sexo = det.SEXO;

    e.idOrdemVenda = det.ID_ORDEM_VENDA;
    e.idTabelaPcp = det.ID_TABELA_PCP;
    e.idItemTabelaPcp = det.ID_ITEM_TABELA_PCP;
    // The local production id is set only while the context uses a production location.
    if (contexto.usandoLocalProducao())
        e.idLocalProducao = contexto.idLocalProducao();
    e.sequencialProduto = det.SEQUENCIAL_PRODUTO;
    e.codigoProduto = det.CODIGO_PRODUTO;
    e.validaPcPrdRastreabilidade = dados.utilizaControlePC;
    e.reabreRastreabilidade = dados.utilizaControlePC;
    e.nomeTerminal = estado.dispositivos.nomeTerminal;
    return e;
}

QString ImprimeEtiqueta(TF_ImpressaoEtiquetas& estacao, const ResultadoConfirmacao& pesagem, int qtdEtq,
                        const QString& numeroCaixa, bool somenteImpressao)
{
    // With no product flow or a blank product code, this returns an empty number. No record is
    // built, and the previous job entry is left as it was.
    if (estacao.fluxoProduto == nullptr || estacao.estado.produto.codigo.trimmed().isEmpty())
        return {};
    // If building raises, the code below never runs, so no destroyed connection is made and the
    // station's previous job stays its v_gera_etiqueta.
    const labels::TEtiqueta etiqueta = montaEtiquetaNovaCaixa(estacao, pesagem, qtdEtq, numeroCaixa, somenteImpressao);
    // The seam lives as long as the station, which waits for its jobs before it goes.
    std::shared_ptr<labels::RetornoEstacao> retorno(estacao.retorno, [](labels::RetornoEstacao*) {});
    // A station that goes takes its entry along: another one made at the same address
    // must not find this station's job.
    if (!jobs().contains(&estacao))
        QObject::connect(&estacao, &QObject::destroyed, [chave = &estacao] { jobs().remove(chave); });
    // This replaces the station's earlier entry. Only the map's reference to the old job is
    // dropped; anyone else holding it keeps it.
    jobs()[&estacao] = labels::TGeraEtiquetaTesteira::CriarEtq(etiqueta, false, retorno);
    // The weighing's validated flag is cleared once a job has been started from it.
    estacao.estado.pesagem.validou = false;
    // Returns the number written into the record, the given one or the drawn one. It is known
    // before the job has run.
    return etiqueta.numeroCaixa;
}

std::shared_ptr<labels::TGeraEtiquetaTesteira> v_gera_etiqueta(const TF_ImpressaoEtiquetas& estacao)
{
    // QHash::value gives an empty shared_ptr for a station that never started a job.
    return jobs().value(&estacao);
}

void esqueceJob(const TF_ImpressaoEtiquetas& estacao)
{
    // The key stays and only the handle is emptied. A later ImprimeEtiqueta therefore finds the
    // key and does not connect destroyed a second time; the first connection still removes the
    // entry.
    if (auto it = jobs().find(&estacao); it != jobs().end())
        it->reset();
}

} // namespace etq::station
