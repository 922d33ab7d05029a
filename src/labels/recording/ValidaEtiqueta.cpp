/*
 * Runs the ordered checks that decide whether the label in progress may become a box, on one
 * Validacao object that keeps the EtiquetaEmCurso and its TEtiqueta for the whole run.
 * ValidaEtiqueta first sets validouEtq to true, then executa calls the checks in turn. Each
 * refusal goes through falha, which clears validouEtq and shows the message at once, and most
 * later checks test valida() first, so they are skipped after a refusal. The checks read the
 * database through db::Query with SQL from ConsultasGravacao, and they compare weights as
 * session::Peso. Besides refusing, conclusaoItem can conclude a generic order's item in the
 * database.
 */
#include "labels/recording/ValidaEtiqueta.h"

#include "db/Query.h"
#include "labels/job/MascaraNumero.h"
#include "labels/recording/ConsultasGravacao.h"
#include "labels/recording/RastreioOrigem.h"
#include "labels/recording/ValoresParametro.h"
#include "session/Lookups.h"
#include "session/Peso.h"

#include <QDebug>

namespace etq::labels {

namespace {

// Line break used inside operator messages; two in a row leave a blank line.
const QChar CR = QLatin1Char('\r');

// Prints up to 15 significant digits with no fixed decimals, so 12.5 prints as "12.5" and 3 as
// "3".
QString numero(double valor) { return QString::number(valor, 'g', 15); }

QString texto(const QVariant& valor)
{
    bool ok = false;
    const double d = valor.toDouble(&ok);
    // Numeric variants print through numero, so a key held as the double 42.0 shows as "42". A
    // QString variant keeps its own text even when it parses as a number, so "007" keeps its
    // zeros.
    return ok && valor.metaType().id() != QMetaType::QString ? numero(d) : valor.toString();
}

// Weights are compared on their three decimals (whole grams): a net of exactly a limit
// is within it, whatever binary sum produced it.
session::Peso g(double kg) { return session::Peso::deKg(kg); }

// Only the date part is shown; the time of day is dropped.
QString dataCurta(const QDateTime& data) { return data.date().toString(QStringLiteral("dd/MM/yyyy")); }

// Holds references, not copies. e_ is the label inside atual_, so every check reads the same
// record the caller keeps, and every refusal lands in the caller's validouEtq.
class Validacao {
public:
    explicit Validacao(EtiquetaEmCurso& atual) : atual_(atual), e_(atual.etiqueta()) {}

    void executa()
    {
        // The server clock is read once, before any check, so the expiry test compares against the
        // time the validation started.
        const QDateTime agora = session::DataHoraServidor();
        pecasRastreabilidade();
        // Lines of process type T check only the factory code. On other lines, operations RE and
        // RP skip the box data checks.
        if (e_.origemProcessoLinha == QStringLiteral("T"))
            codigoFabrica();
        else if (e_.operacaoProcessoTela != QStringLiteral("RE") && e_.operacaoProcessoTela != QStringLiteral("RP"))
            dadosDaCaixa();
        // An expiry earlier than the start time fails; an expiry equal to it passes.
        if (valida() && e_.dataValidade.isValid() && e_.dataValidade < agora)
            falha(QStringLiteral("Data de Validade(") + dataCurta(e_.dataValidade) + QStringLiteral(") inválida!!"), 20);
        // The yield checks apply only on lines of type D whose label uses yield control.
        const bool desossaComRendimento = e_.utilizaRendimento && e_.origemProcessoLinha == QStringLiteral("D");
        if (valida() && desossaComRendimento && e_.operacaoProcessoTela != QStringLiteral("RE"))
            ordemIniciada();
        if (valida() && desossaComRendimento && e_.producao == 1)
            parametroRendimento();
        // An unset variant and a null one both skip the trace check.
        if (valida() && !e_.idRastreioOrigem.isNull() && e_.idRastreioOrigem.isValid())
            rastreioOrigem();
        // A raw-material return checks again that its order has been started, even on lines
        // without yield control.
        if (valida() && e_.etiquetaRetornoMateriaPrima)
            ordemIniciada();
        // Unlike the other steps, this check does not test valida(). It runs even after an earlier
        // refusal and can then show a second message.
        if (e_.etiquetaRetornoMateriaPrima)
            saldoRetornoMateriaPrima();
    }

private:
    bool valida() const { return atual_.validouEtq; }

    // fonte is the message's font size. Each call shows its own message, so any second refusal
    // adds another message.
    void falha(const QString& mensagem, int fonte)
    {
        atual_.validouEtq = false;
        atual_.mostraMensagem(mensagem, fonte, true);
    }

    // 1. Pieces still to produce against the raw material that went into production.
    void pecasRastreabilidade()
    {
        // This is the first check, and it runs only when the label asks for traceability.
        if (!e_.validaPcPrdRastreabilidade)
            return;
        double restante = 0;
        // A database error refuses the label with no message to the operator; the error only goes
        // to the log.
        try {
            db::Query q(atual_.nomeBanco());
            q.setSql(sql::pecasRestantesRastreabilidade());
            q.setText(QStringLiteral("CODIGO_PRODUTO"), e_.codigoProduto);
            q.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), e_.idItemTabelaPcp);
            q.open();
            // With no row, 0 pieces remain, so any positive quantity then fails.
            restante = q.isEmpty() ? 0 : q.field(0).asFloat();
        } catch (const std::exception& erro) {
            qWarning().noquote() << "rastreabilidade:" << erro.what();
            atual_.validouEtq = false;
            return;
        }
        const auto mensagem = [&](int quantidade) {
            return QStringLiteral("Rastreabilidade Ativada para esta OP!") + CR + CR
                   + QStringLiteral("Quantidade de Peças informada (") + QString::number(quantidade)
                   + QStringLiteral(") ultrapassou a quantidade restante possível(") + numero(restante)
                   + QStringLiteral(") em Relação a Matéria Prima que Entrou na Produção!");
        };
        // A return label compares its label count, and any other label compares its piece count.
        // With 5 pieces left, a qtdPC of 6 fails and a qtdPC of 5 passes.
        if (e_.etiquetaRetornoMateriaPrima) {
            if (restante < e_.qtdEtiquetas)
                falha(mensagem(e_.qtdEtiquetas), 18);
        } else if (restante < e_.qtdPC) {
            falha(mensagem(e_.qtdPC), 18);
        }
    }

    // 2. Hanging-carcass lines number boxes with the line's factory code.
    void codigoFabrica()
    {
        // Fails only when the line prints the factory code in the barcode and has no code set.
        if (valida() && e_.imprimeCodigoFabricaCodBar && e_.codigoFabricaCodBar.isEmpty())
            falha(QStringLiteral("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! "
                                 "Linha código => ")
                      + numero(e_.idLinhaProducao),
                  20);
    }

    // 3. What a production box must carry, and the state of its order item.
    void dadosDaCaixa()
    {
        if (!valida())
            return;
        // Both lookups become null when nothing comes back or the lookup throws, so a database
        // error here reads as a missing order or lot.
        const QVariant ordem = buscaOuNada(QStringLiteral("ORBIS_PCP.TABELA_PCP"), QStringLiteral("ID_TABELA_PCP"),
                                           QStringLiteral("ID_TABELA_PCP"), e_.idTabelaPcp);
        const QVariant lote = buscaOuNada(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"), QStringLiteral("Numero_Lote"),
                                          QStringLiteral("Numero_Lote"), e_.numeroLote);
        // From here on the first refusal returns at once, in this order: order, lot, product,
        // pieces, tare, net weight, minimum, maximum, then the item state.
        if (ordem.isNull())
            return falha(QStringLiteral("Ordem de Produção não informada!") + CR + QStringLiteral("É necessário Informar!"), 24);
        if (lote.isNull())
            return falha(QStringLiteral("Informe o Lote!"), 35);
        if (e_.codigoProduto.trimmed().isEmpty())
            return falha(QStringLiteral("Informe o Produto!"), 35);
        if (e_.qtdPC == 0)
            return falha(QStringLiteral("Informe a Quantidade de Peças!"), 35);
        // The tare is compared as a Peso, so only a value that is negative in whole grams fails.
        if (e_.validaTara && g(e_.tara).negativo())
            return falha(QStringLiteral("Tara inválida, não pode ser negativa!"), 30);
        if (e_.validaPeso && g(e_.pesoLiquido).zero())
            return falha(QStringLiteral("Peso inválido!") + CR + QStringLiteral("Peso 0(zerado)!"), 30);
        if (e_.validaQtdMinima && e_.qtdPC < e_.qtdPcMinima)
            return falha(QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR
                             + QStringLiteral("( Mínimo: ") + QString::number(e_.qtdPcMinima) + QStringLiteral(" )"),
                         20);
        if (e_.validaQtdMaxima && e_.qtdPC > e_.qtdPcMaxima)
            return falha(QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: ")
                             + QString::number(e_.qtdPcMaxima) + QStringLiteral(" )"),
                         20);
        // situacaoItem may refuse, so the conclusion and the weight range run only while the label
        // is still valid.
        situacaoItem();
        if (valida() && e_.OrdemProducaoGenerica)
            conclusaoItem();
        // Both limits are inclusive: a net weight of exactly pesoMaximo passes, and one gram more
        // fails.
        if (valida() && e_.validaPesoMinimoMaximo && (g(e_.pesoLiquido) > g(e_.pesoMaximo) || g(e_.pesoLiquido) < g(e_.pesoMinimo)))
            falha(QStringLiteral("Peso inválido!") + CR + QStringLiteral("Deve estar entre ")
                      + formataNumero(e_.pesoMinimo, QStringLiteral("0.000 Kg")) + QStringLiteral(" e ")
                      + formataNumero(e_.pesoMaximo, QStringLiteral("0.000 Kg")),
                  23);
    }

    // A lookup whose failure counts as "not found".
    static QVariant buscaOuNada(const QString& tabela, const QString& coluna, const QString& chave,
                                const QVariant& valor)
    {
        // Any std::exception from the lookup is logged and becomes an invalid QVariant, which the
        // callers' isNull() test treats as missing.
        try {
            return session::BuscaCampo(tabela, coluna, chave, valor);
        } catch (const std::exception& erro) {
            qWarning().noquote() << "validacao:" << tabela << erro.what();
            return {};
        }
    }

    // With no row, situacao stays empty and produzida stays 0, so the item passes. Situation P
    // (paused) and C (concluded) refuse, and so does any manual production already posted. A
    // database error refuses with the database's own text.
    void situacaoItem()
    {
        QString situacao;
        double produzida = 0;
        try {
            db::Query q(atual_.nomeBanco());
            q.setSql(sql::situacaoItem());
            q.setParam(QStringLiteral("id_item_tabela_pcp"), e_.idItemTabelaPcp);
            q.setText(QStringLiteral("codigo_produto"), e_.codigoProduto.trimmed());
            q.open();
            if (!q.isEmpty()) {
                situacao = q.fieldByName(QStringLiteral("SITUACAO")).asString();
                produzida = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat();
            }
        } catch (const std::exception& erro) {
            return falha(textoDoErro(erro), 12);
        }
        if (situacao == QStringLiteral("P"))
            falha(QStringLiteral("Item em Pausa!"), 35);
        else if (situacao == QStringLiteral("C"))
            falha(QStringLiteral("Item já concluído!"), 35);
        else if (produzida > 0)
            falha(QStringLiteral("Operação não permitida! Já existe lançamento de produção manual para este produto ")
                      + e_.codigoProduto + QStringLiteral(" e OP ") + texto(e_.idTabelaPcp) + QStringLiteral(" !"),
                  18);
    }

    // A generic order's item that goes past its quantity (with tolerance) is concluded.
    void conclusaoItem()
    {
        // Only an item in situation A is considered. If the total produced would pass
        // QUANTIDADE_PRODUZIR, the item is concluded. Example: a target of 100 kg, PESO of 95 and
        // a net of 6 make 101, so the item is concluded; a net of 5 makes exactly 100 and does not
        // conclude it. Errors are only logged and never refuse the label.
        try {
            db::Query q(atual_.nomeBanco());
            q.setSql(sql::producaoItem());
            q.setParam(QStringLiteral("id_item_tabela_pcp"), e_.idItemTabelaPcp);
            q.setParam(QStringLiteral("id_tabela_pcp"), e_.idTabelaPcp);
            q.setText(QStringLiteral("codigo_produto"), e_.codigoProduto.trimmed());
            q.open();
            if (q.isEmpty() || q.fieldByName(QStringLiteral("SITUACAO")).asString() != QStringLiteral("A"))
                return;
            // Weights and box counts alike are summed and compared on three decimals.
            session::Peso produzido;
            // Products not measured in U add this box's net weight, or the return weight, to PESO.
            // Unit products add 1 box, or the return's label count, to QUANTIDADE.
            if (e_.unidadeMedidaProduto != QStringLiteral("U"))
                produzido = g(q.fieldByName(QStringLiteral("PESO")).asFloat())
                            + g(e_.etiquetaRetornoMateriaPrima ? e_.pesoRetornoMateriaPrima : e_.pesoLiquido);
            else
                produzido = g(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
                              + (e_.etiquetaRetornoMateriaPrima ? e_.qtdEtiquetas : 1));
            if (g(q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).asFloat()) >= produzido)
                return;
            // The conclusion is its own statement, run after the read. For a normal box nothing is
            // refused, so the box is still recorded.
            db::Query conclui(atual_.nomeBanco());
            conclui.setSql(sql::concluiItem());
            conclui.setParam(QStringLiteral("id_item_tabela_pcp"), e_.idItemTabelaPcp);
            conclui.setFloat(QStringLiteral("sequencial_produto"), e_.sequencialProduto);
            conclui.execSQL();
            // Only a raw-material return is refused once it has pushed the item past its quantity.
            if (e_.etiquetaRetornoMateriaPrima)
                falha(QStringLiteral("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!"), 35);
        } catch (const std::exception& erro) {
            qWarning().noquote() << "conclusao do item:" << erro.what();
        }
    }

    // 5. The order must have been started by production control.
    void ordemIniciada()
    {
        // Passes only when the first column reads exactly "Iniciada". A database error is only
        // logged, so the label stays valid.
        try {
            db::Query q(atual_.nomeBanco());
            q.setSql(sql::situacaoOrdem());
            q.setParam(QStringLiteral("id_tabela_pcp"), e_.idTabelaPcp);
            q.open();
            if (q.field(0).asString() != QStringLiteral("Iniciada"))
                falha(QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25);
        } catch (const std::exception& erro) {
            qWarning().noquote() << "situacao da ordem:" << erro.what();
        }
    }

    // 6. With yield control the product needs its yield parameter.
    void parametroRendimento()
    {
        // This method has no try block, and ValidaEtiqueta has none either, so a database error
        // here leaves ValidaEtiqueta as an exception.
        db::Query q(atual_.nomeBanco());
        q.setSql(sql::parametroRendimento());
        q.setFloat(QStringLiteral("sequencial_produto"), e_.sequencialProduto);
        q.open();
        // A product with no yield parameter row is refused.
        if (q.isEmpty())
            falha(QStringLiteral("Rendimento ativado!!!") + CR + QStringLiteral("Produto ") + e_.codigoProduto.trimmed()
                      + QStringLiteral(" não possui \"parâmetro de rendimento\" cadastrado.") + CR
                      + QStringLiteral("Processo abortado!"),
                  25);
    }

    // 7. A box of a traced reception cannot outweigh what is left of it.
    void rastreioOrigem()
    {
        // Errors from BuscaRastreioOrigem are not caught here. Items not measured in KG (compared
        // case-insensitively) are not checked.
        const TRastreioOrigem r = BuscaRastreioOrigem(atual_.nomeBanco(), e_.idRastreioOrigem);
        if (r.unidadeMedida.toUpper() != QStringLiteral("KG"))
            return;
        // A return fails when the balance is below the return weight; a box fails when its net
        // weight is above the balance. Equal values pass either way, so with a balance of 10.000 a
        // net of 10.000 passes and 10.001 fails.
        const bool insuficiente = e_.etiquetaRetornoMateriaPrima ? g(r.saldoProduzir) < g(e_.pesoRetornoMateriaPrima)
                                                                 : g(e_.pesoLiquido) > g(r.saldoProduzir);
        if (!insuficiente)
            return;
        falha(QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: ")
                  + formataNumero(r.pesoRecepcionado, QStringLiteral("#####0.00"))
                  + QStringLiteral(" Kg, Quantidade Produzida ") + formataNumero(r.pesoProduzido, QStringLiteral("#####0.00"))
                  + QStringLiteral(" Kg. Ordem de Recebimento ") + texto(r.idOrdemRecebimento) + QStringLiteral(" de ")
                  + dataCurta(r.dataRecebimento) + QStringLiteral(" ID. Rastreio: ") + texto(r.idRastreioOrigem),
              18);
    }

    // 9. A raw-material return needs that much deboning input not yet returned.
    void saldoRetornoMateriaPrima()
    {
        // With no row the balance is 0. The message asks for the missing amount, which is the
        // return weight minus the balance: a 12 kg return against an 8 kg balance asks for 4 kg.
        // Errors are only logged.
        try {
            db::Query q(atual_.nomeBanco());
            q.setSql(sql::saldoRetornoMateriaPrima());
            q.setFloat(QStringLiteral("sequencial_produto"), e_.sequencialProduto);
            q.setParam(QStringLiteral("id_tabela_pcp"), e_.idTabelaPcp);
            q.open();
            const double saldo = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("SALDO_RETORNO")).asFloat();
            if ((g(saldo) - g(e_.pesoRetornoMateriaPrima)).negativo())
                falha(QStringLiteral("Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é "
                                     "necessário que exista ao menos ")
                          + formataNumero(e_.pesoRetornoMateriaPrima - saldo, QStringLiteral("#,##0.000"))
                          + QStringLiteral("Kg lançados na Entrada da Produção !"),
                      25);
        } catch (const std::exception& erro) {
            qWarning().noquote() << "saldo do retorno:" << erro.what();
        }
    }

    EtiquetaEmCurso& atual_;
    TEtiqueta& e_;
};

} // namespace

// The label starts valid; checks can only clear the flag, never set it again.
void ValidaEtiqueta(EtiquetaEmCurso& etiqueta)
{
    etiqueta.validouEtq = true;
    Validacao(etiqueta).executa();
}

} // namespace etq::labels
