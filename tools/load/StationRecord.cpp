/*
 * Prepares what a station needs to record boxes without its screen. readStationSetup runs once per
 * process: it picks the order item, the line's hand-weighed step, and the item's layouts, and
 * throws DbError if any is missing. recordForBox then builds each box's record from that setup,
 * drawing a fresh box number and a weighing on every call, so the label job can run on it as at a
 * station.
 */
#include "load/StationRecord.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "labels/job/NumeroCaixa.h"
#include "labels/job/PesosEtiqueta.h"
#include "labels/layout/EscolhaLayout.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace etq::load {

// Only the first row is used; the ORDER BY makes that the highest-priority order, then item
// priority, then the lowest item id.
StationSetup readStationSetup()
{
    db::Query q;
    q.setSql(QStringLiteral(
        "SELECT I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, I.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, "
        "       I.TIPO_UNIDADE_MEDIDA, T.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.CODIGO_FABRICA, "
        "       I.ID_PARAMETRO_LOTE, PL.NUMERO_LOTE, I.DIAS_VALIDADE, I.QTD_MINIMA_PECAS, I.QTD_MAXIMA_PECAS "
        "  FROM ORBIS_PCP.ITEM_TABELA_PCP I "
        "  JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP "
        "  JOIN ORBIS_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO "
        "  JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        "  JOIN ORBIS_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = I.ID_PARAMETRO_LOTE "
        " WHERE I.SITUACAO = 'A' AND T.SITUACAO = 'A' AND L.TIPO_PROCESSO = 'D' "
        " ORDER BY T.PRIORIDADE, I.PRIORIDADE_PRODUCAO, I.ID_ITEM_TABELA_PCP"));
    q.open();
    if (q.isEmpty())
        throw db::DbError(QStringLiteral("the database has no open order item on a deboning line to record boxes on"));
    StationSetup s;
    s.idTabelaPcp = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).value();
    s.idItemTabelaPcp = q.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).value();
    // Numeric ids are read as doubles, while the QVariant fields keep the value as the query
    // returned it.
    s.sequencialProduto = q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    s.codigoProduto = q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
    s.unidadeMedida = q.fieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).asString();
    s.idLinhaProducao = q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    s.codigoEmpresa = q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
    s.codigoFabrica = q.fieldByName(QStringLiteral("CODIGO_FABRICA")).asString();
    s.idParametroLote = q.fieldByName(QStringLiteral("ID_PARAMETRO_LOTE")).asFloat();
    s.numeroLote = q.fieldByName(QStringLiteral("NUMERO_LOTE")).asFloat();
    // The int casts truncate any fractional part of these counts.
    s.diasValidade = int(q.fieldByName(QStringLiteral("DIAS_VALIDADE")).asFloat());
    s.qtdPcMinima = int(q.fieldByName(QStringLiteral("QTD_MINIMA_PECAS")).asFloat());
    s.qtdPcMaxima = int(q.fieldByName(QStringLiteral("QTD_MAXIMA_PECAS")).asFloat());

    // Steps of the line whose output is weighed by hand, in sequence order; the first step's
    // values are kept, and the line counts as working in steps only when there is more than one.
    db::Query passos;
    passos.setSql(QStringLiteral("SELECT LP.ID_PROCESSO, LP.AGRUPAR FROM ORBIS_PCP.LINHA_PRODUCAO_PROCESSO LP "
                                 " WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND LP.PESAGEM_SAIDA = 'M' "
                                 " ORDER BY LP.SEQUENCIA"));
    passos.setFloat(QStringLiteral("ID_LINHA_PRODUCAO"), s.idLinhaProducao);
    passos.open();
    // With no such step idProcesso stays a null QVariant, which recordForBox and ImprimirEtiqueta
    // below both test.
    if (!passos.isEmpty()) {
        s.idProcesso = passos.fieldByName(QStringLiteral("ID_PROCESSO")).value();
        s.agruparProcesso = passos.fieldByName(QStringLiteral("AGRUPAR")).asString();
        s.utilizaProcessoProducao = passos.recordCount() > 1;
    }

    // Both layout lookups use the product code and the order id; "PR" is the same operation code
    // the record sets in operacaoProcessoTela.
    const labels::ProdutoLayout produto{s.codigoProduto, s.idTabelaPcp};
    s.idLayout = labels::BuscaLayoutImpressao(produto, QStringLiteral("PR"), false);
    s.idLayoutSecundario = labels::buscaLayoutImpressaoSecundario(produto);
    // Only the primary layout is required; a zero secondary layout does not stop the setup.
    if (s.idLayout == 0)
        throw db::DbError(QStringLiteral("the order item of product %1 has no label layout").arg(s.codigoProduto));
    if (!labels::ImprimirEtiqueta(s.codigoProduto, !s.idProcesso.isNull(), s.idLinhaProducao, s.idProcesso))
        throw db::DbError(QStringLiteral("product %1 prints no production label").arg(s.codigoProduto));
    return s;
}

// Each call draws a new number from the sequence, so calling it twice for one indice gives two
// different boxes.
labels::TEtiqueta recordForBox(const StationSetup& s, const QString& terminal, const QString& printerPort, int indice)
{
    labels::TEtiqueta e;
    e.geraLoteEntrada = true;
    e.validaTesteira = true;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;

    // A weighing: pieces within the item's limits, a net weight that varies per box.
    labels::PesagemEstacao p;
    // The weight cycles through 10.00 to 18.99: indice 0 gives 10.00, 3 gives 11.11, 25 gives 925
    // % 900 = 25, so 10.25.
    p.pesoGravar = 10.0 + double((indice * 37) % 900) / 100.0;
    p.tara = 0.5;
    // At least one piece even when the item's minimum is zero.
    p.quantidade = std::max(s.qtdPcMinima, 1);
    p.pecas = p.quantidade;
    // aplicaPesos runs only after the weighing is filled, since it reads p into the record.
    labels::aplicaPesos(e, p);

    labels::ParametroNumeroCaixa parametro;
    // The call fills `parametro`, so the factory code and SIF fields are read only after it.
    e.numeroCaixa = labels::NumeroCaixaEstacao(s.codigoEmpresa, s.codigoFabrica, &parametro);
    e.imprimeCodigoFabricaCodBar = parametro.imprimeEmpresa;
    e.codigoFabricaCodBar = s.codigoFabrica;
    e.codigoSif = parametro.sif;

    // Dates are today at midnight; with diasValidade 30 the expiry is midnight 30 days later.
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = hoje;
    e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(s.diasValidade);
    // Boxes of an order with a fixed quantity: the load run must not conclude the item.
    e.OrdemProducaoGenerica = false;
    e.origemProcessoLinha = QStringLiteral("D");
    e.operacaoProcessoTela = QStringLiteral("PR");
    e.numeroLote = s.numeroLote;
    e.validaPeso = true;
    e.validaTara = true;
    e.qtdPcMinima = s.qtdPcMinima;
    e.qtdPcMaxima = s.qtdPcMaxima;
    e.unidadeMedidaProduto = s.unidadeMedida;
    e.idLayoutImpressao = s.idLayout;
    e.idLayoutImpressaoSecundaria = s.idLayoutSecundario;
    // The file LabelCapture clears and reads back after each primary label.
    e.portaImpressora = printerPort;
    e.idParametroLote = s.idParametroLote;
    e.tipoEmbalagem = 1;
    e.idLinhaProducao = s.idLinhaProducao;
    e.codigoEmpresa = s.codigoEmpresa;
    e.producao = 1;
    e.especieMovimento = QStringLiteral("PRD");
    e.tipoMovimento = 1;
    e.idTabelaPcp = s.idTabelaPcp;
    e.idItemTabelaPcp = s.idItemTabelaPcp;
    e.sequencialProduto = s.sequencialProduto;
    e.codigoProduto = s.codigoProduto;
    // The CARGA-NN name is what checkLoad selects the run's rows by.
    e.nomeTerminal = terminal;
    // Without a hand-weighed step the record keeps its default process fields.
    if (!s.idProcesso.isNull()) {
        e.idProcesso = s.idProcesso.toDouble();
        e.agruparProcesso = s.agruparProcesso;
        e.utilizaProcessoProducao = s.utilizaProcessoProducao;
    }
    return e;
}

} // namespace etq::load
