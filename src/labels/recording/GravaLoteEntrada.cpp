/*
 * Records a box: it takes a new LOTE_ENTRADA id from the sequence and inserts the row, then, as
 * the record asks, runs the reprocess block, the station's internal labels and the pre-label
 * production row. GravaLoteEntrada runs these in that order inside one handler. Each helper reads
 * the shared TEtiqueta through the EtiquetaEmCurso and binds its parameters by name, so a failure
 * in any of them ends in the same message, cancellation and end of the job.
 */
#include "labels/recording/GravaLoteEntrada.h"

#include "db/Query.h"
#include "labels/recording/CancelaEtiqueta.h"
#include "labels/recording/ConsultasGravacao.h"
#include "labels/recording/ValoresParametro.h"
#include "session/Lookups.h"

#include <QLocale>

namespace etq::labels {

namespace {

// Binds every column of the new row from the record, with the id already in idLoteEntradaGerado;
// dates and several optional numbers and keys go through the ValoresParametro helpers instead of
// being bound straight.
void insereCaixa(EtiquetaEmCurso& atual)
{
    const TEtiqueta& e = atual.etiqueta();
    db::Query q(atual.nomeBanco());
    q.setSql(sql::insereLoteEntrada());
    q.setParam(QStringLiteral("id_lote_entrada"), e.idLoteEntradaGerado);
    q.setText(QStringLiteral("numero_caixa"), e.numeroCaixa);
    q.setParam(QStringLiteral("data_producao"), dataOuNulo(e.dataProducao));
    q.setFloat(QStringLiteral("sequencial_produto"), e.sequencialProduto);
    q.setFloat(QStringLiteral("peso"), e.pesoLiquido);
    q.setFloat(QStringLiteral("tipo_movimento"), e.tipoMovimento);
    q.setText(QStringLiteral("especie_movimento"), e.especieMovimento);
    q.setFloat(QStringLiteral("id_parametro_lote"), e.idParametroLote);
    q.setParam(QStringLiteral("data_validade"), dataOuNulo(e.dataValidade));
    q.setInteger(QStringLiteral("quantidade"), e.qtdPC);
    q.setParam(QStringLiteral("tipo_embalagem"), e.tipoEmbalagem);
    q.setFloat(QStringLiteral("tara_total"), e.tara);
    q.setFloat(QStringLiteral("tara_embalagem"), e.taraEmbalagem);
    q.setFloat(QStringLiteral("tara_caixa"), e.taraCaixa);
    q.setInteger(QStringLiteral("reimpressao"), e.reimpressao);
    q.setInteger(QStringLiteral("producao"), e.producao);
    q.setInteger(QStringLiteral("reprocessamento"), e.reprocessamento);
    q.setParam(QStringLiteral("id_tabela_pcp"), e.idTabelaPcp);
    q.setParam(QStringLiteral("id_item_tabela_pcp"), e.idItemTabelaPcp);
    q.setParam(QStringLiteral("id_idioma"), e.idIdioma);
    q.setParam(QStringLiteral("data_impressa"), dataOuNulo(e.dataImpressa));
    q.setParam(QStringLiteral("data_abate"), dataOuNulo(e.dataAbate));
    q.setParam(QStringLiteral("data_congelamento"), dataOuNulo(e.dataCongelamento));
    q.setParam(QStringLiteral("id_lote_anterior"), e.idLoteAnteriorRep);
    // A null sexo stays a null parameter; otherwise its text form is bound.
    q.setParam(QStringLiteral("sexo"), e.sexo.isNull() ? QVariant() : QVariant(e.sexo.toString()));
    q.setText(QStringLiteral("codigo_sif"), e.codigoSif);
    q.setParam(QStringLiteral("id_local_producao"), e.idLocalProducao);
    q.setFloat(QStringLiteral("id_linha_producao"), e.idLinhaProducao);
    q.setParam(QStringLiteral("id_ordem_venda"), e.idOrdemVenda);
    q.setParam(QStringLiteral("id_pallet"), e.idPallet);
    q.setText(QStringLiteral("nome_terminal"), e.nomeTerminal);
    q.setParam(QStringLiteral("peso_padrao_real"), numeroOuNulo(e.pesoPadraoReal));
    q.setParam(QStringLiteral("id_processo"), numeroOuNulo(e.idProcesso));
    q.setText(QStringLiteral("agruparprocesso"), e.agruparProcesso);
    // The flag is bound as the integer 1 or 0.
    q.setInteger(QStringLiteral("utiliza_processo_producao"), e.utilizaProcessoProducao ? 1 : 0);
    q.setFloat(QStringLiteral("qtde_vara"), e.qtdeVara);
    q.setParam(QStringLiteral("id_recipiente_industrial"), numeroOuNulo(e.idRecipienteIndustrial));
    q.setFloat(QStringLiteral("tara_total_vara"), e.taraTotalVara);
    q.setFloat(QStringLiteral("peso_recipiente"), e.pesoRecipiente);
    q.setParam(QStringLiteral("id_recepcao_origem"), chaveOuNulo(e.idRecepcaoOrigem));
    q.setParam(QStringLiteral("id_rastreio_origem"), chaveOuNulo(e.idRastreioOrigem));
    q.execSQL();
}

// The previous box of a reprocess: marked reprocessed and cancelled, and posted to the
// stock account, in one block. Nothing happens when it is not found.
void marcaLoteAnterior(EtiquetaEmCurso& atual)
{
    const TEtiqueta& e = atual.etiqueta();
    db::Query anterior(atual.nomeBanco());
    anterior.setSql(sql::loteAnteriorReprocesso());
    anterior.setParam(QStringLiteral("id_lote_anterior"), e.idLoteAnteriorRep);
    // The previous box is looked up first; an empty result returns before reprocessoGravado is
    // set, so a later cancellation has nothing to give back.
    anterior.open();
    if (anterior.isEmpty())
        return;
    db::Query q(atual.nomeBanco());
    q.setSql(sql::marcaLoteAnteriorReprocesso());
    // Each of these eight columns is copied by name from the lookup's row into the block's
    // parameter of the same name.
    for (const char* coluna : {"id_lote_entrada", "sequencial_produto", "codigo_almoxarifado", "numero_caixa",
                               "data_producao", "peso", "tipo_movimento", "especie_movimento"}) {
        const QString nome = QString::fromLatin1(coluna);
        q.setParam(nome, anterior.fieldByName(nome).value());
    }
    q.execSQL();
    // The block is all or nothing: only once it ran does a cancellation give the box back.
    atual.reprocessoGravado = true;
}

void gravaProducaoAutomatica(EtiquetaEmCurso& atual)
{
    const TEtiqueta& e = atual.etiqueta();
    db::Query seq(atual.nomeBanco());
    seq.setSql(sql::sequenciaProducaoAutomatica());
    seq.open();
    // The production row's id is the first column of the sequence query's result.
    const QVariant id = seq.field(0).value();

    // Builds reading%count%grams followed by g. For example, with reading ABC, 3.4 pieces and 1.25
    // kg, qRound64 gives 3, which is padded to 03, and 1.25*1000 gives 1250, so the result is
    // ABC%03%1250g; counts above 99 keep all their digits.
    const QString stringPlc = e.PreEtiquetasLeitura + QLatin1Char('%')
                              + QStringLiteral("%1").arg(qRound64(e.PreEtiquetaQtdePecas), 2, 10, QLatin1Char('0'))
                              + QLatin1Char('%')
                              + QString::number(e.pesoLiquido * 1000, 'g', 15) + QLatin1Char('g');
    db::Query q(atual.nomeBanco());
    q.setSql(sql::insereProducaoAutomatica());
    q.setParam(QStringLiteral("id_producao_automatica"), id);
    q.setFloat(QStringLiteral("id_linha_producao"), e.idLinhaProducao);
    q.setFloat(QStringLiteral("id_pre_etiqueta"), e.PreEtiquetaID);
    q.setParam(QStringLiteral("id_lote_entrada"), e.idLoteEntradaGerado);
    q.setParam(QStringLiteral("data_producao"), dataOuNulo(e.dataProducao));
    q.setText(QStringLiteral("string_plc"), stringPlc);
    q.setText(QStringLiteral("mensagem_erro"), QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
    q.setParam(QStringLiteral("id_tabela_pcp"), e.idTabelaPcp);
    q.execSQL();
}

} // namespace

QString mensagemProblemaGravacao(const QString& erro)
{
    // The '\r' separates the fixed heading from the database's error text.
    return QStringLiteral("Problemas ao gerar Etiqueta Testeira! ") + QLatin1Char('\r') + erro;
}

void GravaLoteEntrada(EtiquetaEmCurso& atual)
{
    TEtiqueta& e = atual.etiqueta();
    try {
        // The id goes into the record before the insert, so any later failure in this block
        // reaches the cancellation with it set, even when the insert itself failed.
        e.idLoteEntradaGerado = session::ProximoSequencial(QStringLiteral("orbis_pcp.sq_lote_entrada"));
        insereCaixa(atual);
        // Only a reprocessamento of exactly 1 marks the previous box.
        if (e.reprocessamento == 1)
            marcaLoteAnterior(atual);
        if (e.possuiEtiquetasInternas)
            atual.retorno().etiquetasInternasGravadas(e.idLoteEntradaGerado);
        if (e.geraProducaoAutomatica)
            gravaProducaoAutomatica(atual);
    } catch (const std::exception& erro) {
        // Shows the failure, then cancels with "05-" plus the shown message; FimDoJob is thrown
        // from the handler, so this same catch does not take it back.
        const QString mensagem = mensagemProblemaGravacao(textoDoErro(erro));
        atual.mostraMensagem(mensagem, 12, true);
        CancelaEtiqueta(atual, QStringLiteral("05-") + mensagem);
        throw FimDoJob();
    }
}

} // namespace etq::labels
