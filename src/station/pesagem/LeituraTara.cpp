/*
 * Runs the queries whose rows feed calculaTaras. One is the tare query for a product, its order
 * item and a piece count. The other gives the company's trolley and hook parameters. Each opens
 * its own db::Query and turns columns into Peso through Peso::deValor.
 */
#include "station/pesagem/LeituraTara.h"

#include "db/Query.h"
#include "station/consultas/ConsultasPesagem.h"

namespace etq::station {

std::optional<LinhaTara> lerLinhaTara(const QVariant& codigoProduto, const QVariant& idItemTabelaPcp,
                                      int quantidadePecas)
{
    db::Query q;
    q.setSql(sql::tara());
    q.setParam(QStringLiteral("P_QTD_PC"), quantidadePecas);
    q.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), idItemTabelaPcp);
    q.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    q.open();
    // With no row, calculaTaras counts only the recipient.
    if (q.isEmpty())
        return std::nullopt;
    const auto valor = [&q](const char* coluna) { return Peso::deValor(q.fieldByName(QLatin1String(coluna)).value()); };
    LinhaTara l;
    // Read as an int, and calculaTaras treats only the value 1 as plastic packaging.
    l.utiliza_embalagem_plastica = q.fieldByName(QStringLiteral("UTILIZA_EMBALAGEM_PLASTICA")).value().toInt();
    l.peso_embalagem_plastica = valor("PESO_EMBALAGEM_PLASTICA");
    l.peso_embalagem = valor("PESO_EMBALAGEM");
    l.tara_embalagem_prg = valor("TARA_EMBALAGEM_PRG");
    l.tara_embalagem = valor("TARA_EMBALAGEM");
    l.tara_total = valor("TARA_TOTAL");
    l.embalagem_individual = valor("EMBALAGEM_INDIVIDUAL");
    l.embalagem_coletiva = valor("EMBALAGEM_COLETIVA");
    return l;
}

EquipamentoSuspensao lerSuspensao(const SuspensaoProduto& produto, const QVariant& codigoEmpresa)
{
    EquipamentoSuspensao s;
    // The comparison is exact and case-sensitive. Any other classification returns with all tares
    // zero and runs no query.
    s.produtoCarcaca = produto.tipoClassificacao == QLatin1String("CCO");
    if (!s.produtoCarcaca)
        return s;
    db::Query q;
    q.setSql(sql::tarasSuspensaoParametro());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.open();
    // Without a parameter row, the parameter tares stay zero, so only the product's own tares can
    // count.
    if (!q.isEmpty()) {
        s.taraCarretilhaParametro = Peso::deValor(q.fieldByName(QStringLiteral("TARA_CARRETILHA")).value());
        s.taraGancheiraParametro = Peso::deValor(q.fieldByName(QStringLiteral("TARA_GANCHEIRA")).value());
    }
    // The product's values are kilograms as doubles. The hook counts only when its flag is exactly
    // 1.
    s.taraCarretilhaProduto = Peso::deKg(produto.taraCarretilha);
    s.utilizaGancheira = produto.utilizaGancheira == 1;
    s.taraGancheiraProduto = Peso::deKg(produto.taraGancheira);
    return s;
}

} // namespace etq::station
