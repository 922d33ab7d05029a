/*
 * Finds the production order for a product on the station's line and records it in DadosProduto.
 * localiza tries the production day's default orders first (A), then the line's priority order
 * (B); the first usable row sets the chosen order. When the product or item changed, localiza
 * reloads IN clause 9 and the order list, keeping the previous order when the combo allows.
 * localizaProxima resolves a barcode to its product and priority order. abreDetalhes copies the
 * details row into DetalhesProduto.
 */
#include "station/produto/LocalizacaoOrdem.h"

#include "session/KeySets.h"
#include "session/Lookups.h"
#include "session/SqlText.h"
#include "station/consultas/ConsultasProduto.h"

namespace etq::station {

namespace {

// A missing column gives a null QVariant, so numero reads 0 and texto an empty string.
QVariant valor(const db::Query& q, const char* coluna)
{
    const int i = q.fieldIndex(QString::fromLatin1(coluna));
    return i < 0 ? QVariant() : q.field(i).value();
}
double numero(const db::Query& q, const char* coluna) { return valor(q, coluna).toDouble(); }
QString texto(const db::Query& q, const char* coluna) { return valor(q, coluna).toString(); }

// An order id as the key sets and the list keep it: a number.
QVariant chaveOrdem(const QVariant& id)
{
    // Example: " 42" or 42.0 gives 42; "42.5", empty or null gives a null QVariant, which callers
    // treat as no order.
    bool ok = false;
    const qint64 n = id.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// generica, vIdTabelaPcP and data_etiqueta_informada_op from a candidate's first row.
void tomaCandidata(const db::Query& q, DadosProduto& d)
{
    // Reads the current row only, so callers use it right after open; a null or non-integer id
    // leaves vIdTabelaPcP at 0.
    d.generica = numero(q, "GENERICA");
    d.vIdTabelaPcP = chaveOrdem(valor(q, "ID_TABELA_PCP")).toDouble();
    d.data_etiqueta_informada_op = !valor(q, "DATA_ETIQUETA").isNull();
}

} // namespace

// Before the company's day-start time the production day is still the previous date: with a start
// of 06:00, 05:30 gives the previous date and 06:00 today. Zero-padded 24-hour HH:mm text compares
// in time order. A null or invalid start gives today.
QDate diaProducao(const QDateTime& agora, const QVariant& horaInicioDia)
{
    const QDate hoje = agora.date();
    if (horaInicioDia.isNull())
        return hoje;
    const QDateTime inicio = horaInicioDia.toDateTime();
    if (!inicio.isValid())
        return hoje;
    const QString horaAtual = agora.time().toString(QStringLiteral("HH:mm"));
    const QString horaInicio = inicio.time().toString(QStringLiteral("HH:mm"));
    return horaAtual < horaInicio ? hoje.addDays(-1) : hoje;
}

// The list and details queries are references; here they bind to queries this object owns, while
// the other constructor binds them to the caller's, which must outlive this object.
LocalizacaoOrdem::LocalizacaoOrdem()
    : ordensProprias_(std::make_unique<db::Query>()), detalhesProprios_(std::make_unique<db::Query>()),
      Q_OrdemProducao(*ordensProprias_), Q_DetalhesProduto(*detalhesProprios_)
{
    Q_OrdemProducao.setSql(sql::ordemProducao());
    Q_Prioridade_OP.setSql(sql::prioridadeOP());
    Q_DetalhesProduto.setSql(sql::detalhesProduto());
    Q_CodigoBarra.setSql(sql::codigoBarra());
}

LocalizacaoOrdem::LocalizacaoOrdem(db::Query& ordens, db::Query& detalhes)
    : Q_OrdemProducao(ordens), Q_DetalhesProduto(detalhes)
{
    Q_OrdemProducao.setSql(sql::ordemProducao());
    Q_Prioridade_OP.setSql(sql::prioridadeOP());
    Q_DetalhesProduto.setSql(sql::detalhesProduto());
    Q_CodigoBarra.setSql(sql::codigoBarra());
}

// With no parameter row, the start time is null and the production day is the server date.
QDate LocalizacaoOrdem::diaProducaoEmpresa(qint64 empresa)
{
    db::Query q;
    q.setSql(QStringLiteral("SELECT /*PRG# 4902*/ HORA_INICIO_DIA FROM ORBIS_PCP.PARAMETROS "
                            "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    q.open();
    return diaProducao(session::DataHoraServidor(), q.isEmpty() ? QVariant() : q.field(0).value());
}

QVariant LocalizacaoOrdem::idOrdemAtual() const
{
    if (!Q_OrdemProducao.isOpen() || Q_OrdemProducao.isEmpty())
        return {};
    return Q_OrdemProducao.fieldByName(QStringLiteral("ID_TABELA_PCP")).value();
}

QVariant LocalizacaoOrdem::idItemAtual() const
{
    if (!Q_OrdemProducao.isOpen() || Q_OrdemProducao.isEmpty())
        return {};
    return Q_OrdemProducao.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).value();
}

// Returns false without moving when the list is closed or empty or the id is not an integer;
// otherwise returns locate's answer.
bool LocalizacaoOrdem::selecionaOrdem(const QVariant& idOrdem)
{
    if (!Q_OrdemProducao.isOpen() || Q_OrdemProducao.isEmpty() || chaveOrdem(idOrdem).isNull())
        return false;
    return Q_OrdemProducao.locate(QStringLiteral("ID_TABELA_PCP"), chaveOrdem(idOrdem));
}

LocalizacaoOrdem::Resultado LocalizacaoOrdem::localiza(const ContextoProduto& c, DadosProduto& d,
                                                       const QString& codigoProduto, const QString& textoCampo,
                                                       bool comboHabilitado)
{
    Resultado r;
    const QVariant anterior = idOrdemAtual();
    // vIdTabelaPcP is reset first, so a reprint returns with no order and executada false.
    d.vIdTabelaPcP = -1;
    if (c.Operacao == QLatin1String("RE"))
        return r;
    r.executada = true;

    const QDate dia = diaProducaoEmpresa(c.empresa);

    // Candidates A: a product-less call (or an empty field) looks at every product.
    const bool umProduto = !codigoProduto.isEmpty() && !textoCampo.isEmpty();
    // The SQL is set again on each call before the product block is toggled, and the product
    // parameter is bound only when the block is on.
    Q_OrdemProducaoDefault.setSql(sql::ordemProducaoDefault());
    session::AlternaBlocosSQL(Q_OrdemProducaoDefault, {sql::kBlocoProduto}, umProduto);
    Q_OrdemProducaoDefault.setParam(QStringLiteral("CODIGO_EMPRESA"), c.empresa);
    if (umProduto)
        Q_OrdemProducaoDefault.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    Q_OrdemProducaoDefault.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), c.linha);
    Q_OrdemProducaoDefault.setParam(QStringLiteral("ID_PROCESSO"), c.processo);
    Q_OrdemProducaoDefault.setParam(QStringLiteral("DATA_PRODUCAO"), QDateTime(dia, QTime(0, 0)));
    Q_OrdemProducaoDefault.open();

    // B is closed first so that, when A is used, semB below sees it closed.
    Q_Prioridade_OP.close();
    db::Query* candidatas = &Q_OrdemProducaoDefault;
    // A is used when its first row has an order id and the process type is not "I". Otherwise B is
    // opened; when B has no order either, buscarProximaOrdem asks the caller to look further. From
    // here candidatas points to B even if B is empty.
    if (!Q_OrdemProducaoDefault.isEmpty() && !valor(Q_OrdemProducaoDefault, "ID_TABELA_PCP").isNull()
        && c.tipoProcesso != QLatin1String("I")) {
        tomaCandidata(Q_OrdemProducaoDefault, d);
    } else {
        Q_Prioridade_OP.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), c.linha);
        Q_Prioridade_OP.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
        Q_Prioridade_OP.setParam(QStringLiteral("ID_PROCESSO"), c.processo);
        Q_Prioridade_OP.open();
        if (!Q_Prioridade_OP.isEmpty() && !valor(Q_Prioridade_OP, "ID_TABELA_PCP").isNull())
            tomaCandidata(Q_Prioridade_OP, d);
        else
            r.buscarProximaOrdem = true;
        candidatas = &Q_Prioridade_OP;
    }

    bool listaAberta = false;
    // The list is rebuilt only when a product is set and it or its item changed; the old values
    // are updated first, so a repeated call keeps the list and cursor.
    if (!d.codigo_produto_new.isEmpty()
        && (d.codigo_produto_new != d.codigo_produto_old || d.id_item_tabela_pcp_new != d.id_item_tabela_pcp_old)) {
        d.id_item_tabela_pcp_old = d.id_item_tabela_pcp_new;
        d.codigo_produto_old = d.codigo_produto_new;
        // IN clause 9 is refilled with each candidate's integer id, and the candidates are then
        // put back on their first row.
        session::ApagaClausulaIn(9);
        for (candidatas->first(); !candidatas->eof(); candidatas->next()) {
            const QVariant id = chaveOrdem(valor(*candidatas, "ID_TABELA_PCP"));
            if (!id.isNull())
                session::InsereClausulaIn(9, id);
        }
        candidatas->first();
        Q_OrdemProducao.close();
        // The list shows the items of the product located (a portioned barcode's product,
        // not the barcode the field holds).
        Q_OrdemProducao.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
        Q_OrdemProducao.open();
        listaAberta = true;
        r.reconstruida = true;
        // The first row's item is taken before the cursor may move back to the previous order.
        if (!Q_OrdemProducao.isEmpty())
            d.id_item_tabela_pcp_new = valor(Q_OrdemProducao, "ID_ITEM_TABELA_PCP").toString();
        if (!(comboHabilitado && !anterior.isNull() && selecionaOrdem(anterior)))
            Q_OrdemProducao.first();
    }

    d.idTabelaPcpAtual = idOrdemAtual();
    d.idItemTabelaPcpAtual = idItemAtual();

    const bool semA = Q_OrdemProducaoDefault.isEmpty();
    const bool semLista = !listaAberta || Q_OrdemProducao.isEmpty();
    const bool semB = !Q_Prioridade_OP.isOpen() || Q_Prioridade_OP.isEmpty();
    // Example: A empty, no rebuild, and B opened with no rows gives true.
    r.semCandidatas = semA && semLista && semB;
    return r;
}

LocalizacaoOrdem::Proxima LocalizacaoOrdem::localizaProxima(const ContextoProduto& c, DadosProduto& d,
                                                            const QString& textoCampo)
{
    Proxima p;
    // If the field's text is no known barcode, the text itself is taken as the product code.
    Q_CodigoBarra.close();
    Q_CodigoBarra.setParam(QStringLiteral("CODIGO_BARRA"), textoCampo);
    Q_CodigoBarra.open();
    p.eanEncontrado = !Q_CodigoBarra.isEmpty();
    p.codigoProduto = p.eanEncontrado ? texto(Q_CodigoBarra, "CODIGO_PRODUTO") : textoCampo;

    Q_Prioridade_OP.close();
    Q_Prioridade_OP.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), c.linha);
    Q_Prioridade_OP.setParam(QStringLiteral("CODIGO_PRODUTO"), p.codigoProduto);
    Q_Prioridade_OP.setParam(QStringLiteral("ID_PROCESSO"), c.processo);
    Q_Prioridade_OP.open();
    // Only a row with an order id counts; otherwise d is left unchanged and encontrada stays
    // false.
    if (!Q_Prioridade_OP.isEmpty() && !valor(Q_Prioridade_OP, "ID_TABELA_PCP").isNull()) {
        tomaCandidata(Q_Prioridade_OP, d);
        p.encontrada = true;
        p.idItem = valor(Q_Prioridade_OP, "ID_ITEM_TABELA_PCP");
    }
    return p;
}

bool LocalizacaoOrdem::abreDetalhes(const ContextoProduto& c, DadosProduto& d, const QVariant& ordem,
                                    const QVariant& item, const QString& codigoProduto)
{
    Q_DetalhesProduto.close();
    const QVariant idOrdem = chaveOrdem(ordem);
    // A missing or non-integer order and a null item are both sent as 0.
    Q_DetalhesProduto.setParam(QStringLiteral("ORDEM_PRODUCAO"), idOrdem.isNull() ? QVariant(0) : idOrdem);
    Q_DetalhesProduto.setParam(QStringLiteral("ID_ITEM_TABELA_PCP"), item.isNull() ? QVariant(0) : item);
    Q_DetalhesProduto.setParam(QStringLiteral("CODIGO_PRODUTO"), codigoProduto);
    Q_DetalhesProduto.setParam(QStringLiteral("ORIGEM"), c.Origem);
    Q_DetalhesProduto.open();
    copiaDetalhes(Q_DetalhesProduto, d.detalhes);
    return d.detalhes.aberto;
}

// Resets every field first, so a closed or empty query leaves the defaults (aberto false,
// IMPRIME_VALIDADE 1) and none of the previous product's values.
void copiaDetalhes(const db::Query& q, DetalhesProduto& x)
{
    x = DetalhesProduto();
    if (!q.isOpen() || q.isEmpty())
        return;
    x.aberto = true;
    x.SEQUENCIAL_PRODUTO = numero(q, "SEQUENCIAL_PRODUTO");
    x.CODIGO_PRODUTO = texto(q, "CODIGO_PRODUTO");
    x.DESCRICAO = texto(q, "DESCRICAO");
    x.CODIGO_BARRA = texto(q, "CODIGO_BARRA");
    x.ID_EMBALAGEM = valor(q, "ID_EMBALAGEM");
    x.PERMITE_PESO_PADRAO = int(numero(q, "PERMITE_PESO_PADRAO"));
    x.TIPO_PESO_PADRAO = texto(q, "TIPO_PESO_PADRAO");
    x.QUANTIDADE_EMBALAGEM = numero(q, "QUANTIDADE_EMBALAGEM");
    x.EMBALAGEM_INDIVIDUAL = numero(q, "EMBALAGEM_INDIVIDUAL");
    x.EMBALAGEM_COLETIVA = numero(q, "EMBALAGEM_COLETIVA");
    x.ESPECIE_VOLUME = texto(q, "ESPECIE_VOLUME");
    x.PESO_LIQUIDO = numero(q, "PESO_LIQUIDO");
    x.PESO_BRUTO = numero(q, "PESO_BRUTO");
    x.TIPO_CLASSIFICACAO = texto(q, "TIPO_CLASSIFICACAO");
    x.UTILIZA_GANCHEIRA = int(numero(q, "UTILIZA_GANCHEIRA"));
    x.TARA_GANCHEIRA = numero(q, "TARA_GANCHEIRA");
    x.TARA_CARRETILHA = numero(q, "TARA_CARRETILHA");
    x.VALIDA_PRODUCAO_PESO_PADRAO = int(numero(q, "VALIDA_PRODUCAO_PESO_PADRAO"));
    x.VARIACAO_PESO_PADRAO_MINIMO = numero(q, "VARIACAO_PESO_PADRAO_MINIMO");
    x.VARIACAO_PESO_PADRAO_MAXIMO = numero(q, "VARIACAO_PESO_PADRAO_MAXIMO");
    x.ID_LAYOUT_EXP = valor(q, "ID_LAYOUT_EXP");
    x.ORIGEM = texto(q, "ORIGEM");
    x.ID_TABELA_PCP = valor(q, "ID_TABELA_PCP");
    x.ID_ITEM_TABELA_PCP = valor(q, "ID_ITEM_TABELA_PCP");
    x.ID_ORDEM_VENDA = valor(q, "ID_ORDEM_VENDA");
    x.DATA_PRODUCAO = valor(q, "DATA_PRODUCAO");
    x.OPERACAO = texto(q, "OPERACAO");
    x.QTD_MINIMA_PECAS = numero(q, "QTD_MINIMA_PECAS");
    x.QTD_MAXIMA_PECAS = numero(q, "QTD_MAXIMA_PECAS");
    x.QUANTIDADE_PRODUZIR = valor(q, "QUANTIDADE_PRODUZIR");
    x.DIAS_VALIDADE = valor(q, "DIAS_VALIDADE");
    x.TIPO_UNIDADE_MEDIDA = texto(q, "TIPO_UNIDADE_MEDIDA");
    x.LIMITE_MINIMO_PESO = numero(q, "LIMITE_MINIMO_PESO");
    x.LIMITE_MAXIMO_PESO = numero(q, "LIMITE_MAXIMO_PESO");
    x.NUMERO_LOTE = valor(q, "NUMERO_LOTE");
    x.operacao_lote = texto(q, "OPERACAO_LOTE");
    x.ID_PARAMETRO_LOTE = valor(q, "ID_PARAMETRO_LOTE");
    x.TARA_ORDEM_PRODUCAO = numero(q, "TARA_ORDEM_PRODUCAO");
    x.ID_IDIOMA = valor(q, "ID_IDIOMA");
    x.DATA_VALIDADE = valor(q, "DATA_VALIDADE");
    x.DATA_ETIQUETA = valor(q, "DATA_ETIQUETA");
    // The default of 1 holds only without a row; with a row, a null column reads as 0.
    x.IMPRIME_VALIDADE = int(numero(q, "IMPRIME_VALIDADE"));
    x.tara_embalagem_Ordem = valor(q, "TARA_EMBALAGEM_ORDEM");
    x.DATA_ABATE = valor(q, "DATA_ABATE");
    x.DIAS_CONGELAMENTO = valor(q, "DIAS_CONGELAMENTO");
    x.SEXO = texto(q, "SEXO");
    x.LIMITE_PESO = numero(q, "LIMITE_PESO");
    x.ATIVO = valor(q, "ATIVO");
    x.LOTE_ABATE_ETIQUETA = int(numero(q, "LOTE_ABATE_ETIQUETA"));
    x.EXIGE_ETIQUETA_INTERNA = int(numero(q, "EXIGE_ETIQUETA_INTERNA"));
    x.RETORNO_MP_ETIQUETA_POR_PECA = int(numero(q, "RETORNO_MP_ETIQUETA_POR_PECA"));
}

} // namespace etq::station
