/*
 * Builds the values a layout's SQL parameters receive from the box's record. Each builder holds a
 * table of known parameter names, each with a declared type and a function reading the value from
 * TEtiqueta, and matches it against the names found in the SQL without regard to case. The ZPL
 * builder returns a TParametrosEtiquetaList holding only the known names the SQL uses. The classic
 * builder returns a db::Param for every name the SQL declares, null for unknown ones. The two
 * tables differ in some names and in how missing values are given.
 */
#include "labels/layout/ParametrosEtiqueta.h"

#include "db/Query.h"
#include "session/Lookups.h"
#include "session/Terminal.h"

#include <QDate>

#include <functional>

namespace etq::labels {

namespace {

// An invalid QVariant, the null both tables use for values the record does not supply.
QVariant nulo() { return {}; }

// ID_PARAMETRO_BALANCA of this workstation's row, or null.
QVariant maquina()
{
    // The station's name is compared without case: BuscaCampo keys on a plain column only, so
    // the expression is written here and the name travels as a parameter.
    db::Query q;
    // Built with no database alias, unlike the layout statements; when several stations match,
    // only the first row's ID_PARAMETRO_BALANCA is returned.
    q.setSql(QStringLiteral(
        "SELECT ID_PARAMETRO_BALANCA FROM ORBIS_PCP.PARAMETRO_BALANCA WHERE UPPER(ESTACAO) = :ESTACAO"));
    q.setParam(QStringLiteral("ESTACAO"), session::NomeTerminal().toUpper());
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

QVariant empresaDaLinha(const TEtiqueta& e)
{
    // qint64 truncation: a line id below 1 in magnitude counts as no line and gives null without a
    // lookup.
    if (qint64(e.idLinhaProducao) == 0)
        return {};
    return session::BuscaCampo(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                               QStringLiteral("ID_LINHA_PRODUCAO"), e.idLinhaProducao);
}

QVariant numero(const QVariant& v)
{
    // Null stays null, anything QVariant can read as a number becomes a double, and any other
    // value comes back unchanged. For example, "12" gives 12.0 and "abc" stays "abc".
    if (!v.isValid() || v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QVariant(d) : v;
}

// An invalid date-time travels as null rather than as an invalid QDateTime.
QVariant dataHora(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariant dataHora(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // A value that reads as a valid date-time becomes a QDateTime; one that does not is passed on
    // as it was.
    return v.toDateTime().isValid() ? QVariant(v.toDateTime()) : v;
}

// One known parameter: its name, the declared type (stored only by the ZPL builder) and how its
// value is read from the record. The value is computed only when the SQL uses the name.
struct Definicao {
    const char* nome;
    int tipo;
    std::function<QVariant(const TEtiqueta&)> valor;
};

// Names match without case, so :peso in the SQL meets PESO.
bool contem(const QStringList& nomes, const QString& nome)
{
    return nomes.contains(nome, Qt::CaseInsensitive);
}

} // namespace

int TParametrosEtiquetaList::Add(std::unique_ptr<TParametrosEtiqueta> parametro)
{
    itens_.push_back(std::move(parametro));
    // Returns the index of the new item, that is, the size after the push minus one.
    return int(itens_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const QVariant& valor, int tipoDados)
{
    auto p = std::make_unique<TParametrosEtiqueta>();
    p->nome = nome;
    p->valor = valor;
    p->tipoDados = tipoDados;
    return Add(std::move(p));
}

const TParametrosEtiqueta* TParametrosEtiquetaList::Get(int indice) const
{
    // Out-of-range indices, negative ones included, give nullptr instead of failing.
    if (indice < 0 || indice >= int(itens_.size()))
        return nullptr;
    return itens_[size_t(indice)].get();
}

const TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const QString& nome) const
{
    // Both sides are upper-cased, so case is ignored; with duplicate names the first one added
    // wins.
    const QString procurado = nome.toUpper();
    for (const auto& p : itens_)
        if (p->nome.toUpper() == procurado)
            return p.get();
    return nullptr;
}

// The query only parses the statement and is never opened; names come in the order params()
// reports them.
QStringList nomesParametros(const QString& sql)
{
    db::Query q;
    q.setSql(sql);
    QStringList nomes;
    for (const db::Param& p : q.params())
        nomes << p.name;
    return nomes;
}

TParametrosEtiquetaList MontaParametrosEtiquetaZPL(const TEtiqueta& etiqueta, const QString& sqlLayout)
{
    // Static, so it is built once, on the first call. Parameters come out in this table's order,
    // not the SQL's, and SQL names missing here get no entry at all.
    static const std::vector<Definicao> definicoes = {
        {"ID_LOTE_ENTRADA", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idLoteEntrada); }},
        {"NUMERO_CAIXA", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.numeroCaixa); }},
        {"ID_IDIOMA", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idIdioma); }},
        {"MAQUINA", TipoTexto, [](const TEtiqueta&) {
             // No station row gives null here, whereas the classic table passes an empty text.
             const QVariant id = maquina();
             return id.isNull() ? QVariant() : QVariant(id.toString());
         }},
        {"DATA_IMPRESSA", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataImpressa); }},
        {"DATA_PRODUCAO", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataProducao); }},
        {"DATA", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataProducao); }},
        {"PESO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoLiquido); }},
        {"NUMERO_LOTE", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.numeroLote); }},
        {"DATA_VALIDADE", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataValidade); }},
        {"QUANTIDADE", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(qint64(e.qtdPC)); }},
        {"CODIGO_PRODUTO", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.codigoProduto); }},
        {"TARA_CAIXA", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.taraCaixa); }},
        {"TARA_EMBALAGEM", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.taraEmbalagem); }},
        {"PESO_BRUTO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoBruto); }},
        {"PESO_LIQUIDO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", TipoFlutuante, [](const TEtiqueta& e) {
             // With a production line, the line's company is used even when the lookup finds
             // nothing; only without a line does the record's codigoEmpresa apply. The classic
             // table instead falls back whenever the line's value is null.
             return qint64(e.idLinhaProducao) != 0 ? numero(empresaDaLinha(e)) : numero(e.codigoEmpresa);
         }},
        {"EMPRESA", TipoFlutuante, [](const TEtiqueta& e) {
             return qint64(e.idLinhaProducao) != 0 ? numero(empresaDaLinha(e)) : numero(e.codigoEmpresa);
         }},
        {"CLIENTE", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"CODIGO_FABRICA", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", TipoTexto, [](const TEtiqueta&) { return nulo(); }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"ID_CARCACA_PESAGEM", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"CRACHA", TipoTexto, [](const TEtiqueta&) { return QVariant(QString()); }},
        {"DATA_ABATE", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataAbate); }},
        {"EMPRESA_CONECTADA", TipoFlutuante, [](const TEtiqueta&) { return numero(session::EmpresaAtual()); }},
        {"ID_PALLET", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idPallet); }},
        {"ID_GANCHEIRA", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"BANDA", TipoInteiro, [](const TEtiqueta&) { return QVariant(qint64(0)); }},
        {"RASTREABILIDADE", TipoTexto, [](const TEtiqueta&) { return QVariant(QString()); }},
        {"ID_TABELA_PCP", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idTabelaPcp); }},
        {"ID_ITEM_TABELA_PCP", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idItemTabelaPcp); }},
    };
    // The names the SQL uses. A definition's value function runs only for these, so maquina()
    // queries the database only when MAQUINA appears.
    const QStringList nomes = nomesParametros(sqlLayout);
    TParametrosEtiquetaList lista;
    for (const Definicao& d : definicoes) {
        const QString nome = QString::fromLatin1(d.nome);
        if (contem(nomes, nome))
            lista.Add(nome, d.valor(etiqueta), d.tipo);
    }
    return lista;
}

QVector<db::Param> ParametrosLayoutClassico(const TEtiqueta& etiqueta, const QString& sqlDados)
{
    // Declared types travel as the value's type: numbers as double, texts as QString,
    // date-times as QDateTime and DATA_VALIDADE as a date.
    static const std::vector<Definicao> definicoes = {
        {"ID_LOTE_ENTRADA", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idLoteEntrada); }},
        {"NUMERO_CAIXA", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.numeroCaixa); }},
        {"ID_IDIOMA", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idIdioma); }},
        {"MAQUINA", TipoTexto, [](const TEtiqueta&) {
             const QVariant id = maquina();
             // An empty text, not null, when the station has no row.
             return QVariant(id.isNull() ? QString() : id.toString());
         }},
        {"DATA_IMPRESSA", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataImpressa); }},
        {"DATA_PRODUCAO", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataProducao); }},
        {"PESO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoLiquido); }},
        {"NUMERO_LOTE", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.numeroLote); }},
        {"DATA_VALIDADE", TipoDataHora, [](const TEtiqueta& e) {
             // Only the date part, whereas the ZPL table sends the full date-time.
             return e.dataValidade.isValid() ? QVariant(e.dataValidade.date()) : QVariant();
         }},
        {"QUANTIDADE", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(double(e.qtdPC)); }},
        {"CODIGO_PRODUTO", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.codigoProduto); }},
        {"TARA_CAIXA", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.taraCaixa); }},
        {"TARA_EMBALAGEM", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.taraEmbalagem); }},
        {"PESO_BRUTO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoBruto); }},
        {"PESO_LIQUIDO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", TipoFlutuante, [](const TEtiqueta& e) { return QVariant(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", TipoFlutuante, [](const TEtiqueta& e) {
             // Falls back to codigoEmpresa whenever the line gives null, including when there is
             // no line (empresaDaLinha returns null then).
             const QVariant daLinha = numero(empresaDaLinha(e));
             return daLinha.isNull() ? numero(e.codigoEmpresa) : daLinha;
         }},
        {"EMPRESA", TipoFlutuante, [](const TEtiqueta& e) {
             const QVariant daLinha = numero(empresaDaLinha(e));
             return daLinha.isNull() ? numero(e.codigoEmpresa) : daLinha;
         }},
        {"CLIENTE", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"CODIGO_FABRICA", TipoTexto, [](const TEtiqueta& e) { return QVariant(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", TipoTexto, [](const TEtiqueta&) { return QVariant(QString()); }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", TipoFlutuante, [](const TEtiqueta&) { return QVariant(0.0); }},
        {"ID_CARCACA_PESAGEM", TipoFlutuante, [](const TEtiqueta&) { return QVariant(0.0); }},
        {"CRACHA", TipoTexto, [](const TEtiqueta&) { return QVariant(QString()); }},
        {"DATA_ABATE", TipoDataHora, [](const TEtiqueta& e) { return dataHora(e.dataAbate); }},
        {"EMPRESA_CONECTADA", TipoFlutuante, [](const TEtiqueta&) { return numero(session::EmpresaAtual()); }},
        {"ID_PALLET", TipoFlutuante, [](const TEtiqueta& e) { return numero(e.idPallet); }},
        {"ID_GANCHEIRA", TipoFlutuante, [](const TEtiqueta&) { return nulo(); }},
        {"BANDA", TipoInteiro, [](const TEtiqueta&) { return QVariant(qint64(0)); }},
    };
    // Where the ZPL table sends null, this one sends an empty text for PRODUTO_SIMILAR and 0.0 for
    // SEQUENCIAL_PRODUTO_SIMILAR and ID_CARCACA_PESAGEM. QUANTIDADE goes as a double instead of a
    // qint64. DATA, RASTREABILIDADE and the PCP table ids are not in this table, so those names
    // receive null.
    QVector<db::Param> parametros;
    // Walks the SQL's names in their order and emits one parameter for each, so unknown names
    // still reach the statement, as null; the first matching definition wins.
    for (const QString& nome : nomesParametros(sqlDados)) {
        db::Param p{nome, {}};
        for (const Definicao& d : definicoes)
            if (nome.compare(QLatin1String(d.nome), Qt::CaseInsensitive) == 0) {
                p.value = d.valor(etiqueta);
                break;
            }
        parametros << p;
    }
    return parametros;
}

} // namespace etq::labels
