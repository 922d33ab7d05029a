/*
 * Reads a layout's header and fields through db::Query on the given database alias and renders a
 * classic layout. The data SQL runs first so its columns can shape the select list; then the final
 * statement wraps it, and its rows are copied into the label's lines or its Unicode text. Both
 * statements receive the same parameter list, and each takes only the names it declares.
 */
#include "labels/layout/LayoutClassico.h"

#include "db/Query.h"
#include "labels/layout/ConsultasLayout.h"
#include "labels/layout/ValoresTexto.h"

namespace etq::labels {

namespace {

// Sets only the parameters the statement declares and ignores the rest, so one list built for the
// data SQL can feed both statements.
void aplicaParametros(db::Query& q, const QVector<db::Param>& parametros)
{
    for (const db::Param& p : parametros)
        if (q.hasParam(p.name))
            q.setParam(p.name, p.value);
}

// Copies every row and column by index into plain values, so the text builders work on rows
// without the query.
std::vector<LinhaResultado> linhasDe(const db::Query& q)
{
    std::vector<LinhaResultado> linhas;
    linhas.reserve(size_t(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r) {
        LinhaResultado linha;
        linha.reserve(q.fields().size());
        for (int c = 0; c < int(q.fields().size()); ++c)
            linha.push_back(q.value(r, c));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

} // namespace

std::optional<CabecalhoLayout> leCabecalhoLayout(const QString& nomeBanco, double idLayout)
{
    db::Query q(nomeBanco);
    q.setSql(sql::layoutCabecalho());
    q.setFloat(QStringLiteral("ID_LAYOUT"), idLayout);
    q.open();
    // No row for the id gives nullopt; the caller tells a missing layout (nullopt) from one it
    // could not read (an exception).
    if (q.isEmpty())
        return std::nullopt;
    CabecalhoLayout c;
    c.id = q.fieldByName(QStringLiteral("ID_LAYOUT_EXP")).value();
    c.descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    c.sql = q.fieldByName(QStringLiteral("SQL")).asString();
    // Only a value of exactly 1 sets these flags; any other number leaves them false.
    c.ativo = q.fieldByName(QStringLiteral("ATIVO")).asFloat() == 1;
    c.novoLayout = q.fieldByName(QStringLiteral("NOVO_LAYOUT")).asFloat() == 1;
    return c;
}

std::vector<CampoLayout> leCamposLayout(const QString& nomeBanco, double idLayout)
{
    db::Query q(nomeBanco);
    q.setSql(sql::layoutCampos());
    q.setFloat(QStringLiteral("id_layout_exp"), idLayout);
    q.open();
    std::vector<CampoLayout> campos;
    // Fields are kept in the order the statement returns them; no rows gives an empty vector.
    for (q.first(); !q.eof(); q.next()) {
        CampoLayout c;
        c.idCampo = q.fieldByName(QStringLiteral("ID_LAYOUT_EXP_CAMPO")).value();
        c.ordemRegistro = q.fieldByName(QStringLiteral("ORDEM_REGISTRO")).value();
        c.ordem = q.fieldByName(QStringLiteral("ORDEM")).value();
        c.tipo = q.fieldByName(QStringLiteral("TIPO")).asString();
        c.formato = q.fieldByName(QStringLiteral("FORMATO")).asString();
        c.tamanho = q.fieldByName(QStringLiteral("TAMANHO")).value();
        c.conteudo = q.fieldByName(QStringLiteral("CONTEUDO")).asString();
        c.nome = q.fieldByName(QStringLiteral("NOME")).asString();
        c.eliminaEspacoVazio = q.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asFloat() == 1;
        c.fixo = q.fieldByName(QStringLiteral("FIXO")).asFloat() == 1;
        campos.push_back(std::move(c));
    }
    return campos;
}

QString mensagemSemDados(double idLayout, const QVector<db::Param>& parametros)
{
    QString dump;
    // Each parameter becomes "NAME = value" plus CR. For example, two parameters give "Parametros:
    // ID = 5\rCAIXA = 12\rTotal parametros: 2".
    for (const db::Param& p : parametros)
        dump += p.name + QStringLiteral(" = ") + textoValor(p.value) + QLatin1Char('\r');
    return QStringLiteral("Etiqueta não impressa, faça a pesagem novamente.Layout (") + textoNumeroGeral(idLayout)
        + QStringLiteral(") ! Parametros: ") + dump + QStringLiteral("Total parametros: ")
        + QString::number(parametros.size());
}

EtiquetaClassica renderizaLayoutClassico(const QString& nomeBanco, double idLayout, const QString& sqlDados,
                                         const QVector<db::Param>& parametros,
                                         const std::vector<CampoLayout>& campos)
{
    // The data SQL on its own: its columns and their kinds decide each field's expression.
    db::Query dados(nomeBanco);
    dados.setSql(sqlDados);
    aplicaParametros(dados, parametros);
    // Opened to learn its columns and their kinds for montaListaSelect; its rows are not read
    // here.
    dados.open();
    const ListaSelectLayout lista = montaListaSelect(campos, dados.fields());

    db::Query final(nomeBanco);
    final.setSql(sql::selectFinal(lista.sql, sqlDados));
    aplicaParametros(final, parametros);
    final.open();
    // The message lists dados.params(), the parameters as the data statement holds them, rather
    // than the list passed in.
    if (final.isEmpty())
        throw EtiquetaSemDados(mensagemSemDados(idLayout, dados.params()));

    EtiquetaClassica etiqueta;
    etiqueta.unicode = lista.unicode;
    const std::vector<LinhaResultado> linhas = linhasDe(final);
    // lista.unicode picks the form: either Unicode text from all rows or the label's lines, never
    // both.
    if (lista.unicode)
        etiqueta.textoUnicode = textoUnicodeEtiqueta(final.fields(), linhas);
    else
        etiqueta.linhas = linhasEtiqueta(final.fields(), linhas);
    return etiqueta;
}

} // namespace etq::labels
