/*
 * Builds the embedded database used by the tests and seeds it with host rows. The constructor
 * either reopens a folder that already holds the database files or creates a fresh schema (in
 * memory when no folder is given). It then registers the host routines and adopts the connection
 * into a Database named Data_Base. exec, scalar, count and update run parameterised SQL on that
 * connection. The seeding methods draw ids from sequences, fill default columns and let the
 * caller's Cols override them through with. Rows that need a company use the first company
 * created, which defaultCompany creates on demand.
 */
#include "support/HostDb.h"

#include "db/Query.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/Schema.h"
#include "host/Users.h"
#include "session/Terminal.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

namespace etq::test {

namespace {

// The fixture's users log in with this password; it guards nothing.
const QString kPassword = QStringLiteral("senha-de-teste");

// Binds each entry by its key. The keys must match the :name placeholders in the SQL.
void bindAll(db::Query& q, const QVariantMap& params)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}

// Returns midnight of the current date, so seeded date columns carry no time of day.
QVariant today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

} // namespace

// Delegates with an empty folder, which selects the in-memory database.
HostDb::HostDb(const QString& user) : HostDb(user, QString()) {}

// The user name is upper-cased once here, and that form is written to every USUARIO and USERNAME
// column the seeding fills.
HostDb::HostDb(const QString& user, const QString& pasta) : user_(user.toUpper())
{
    // A folder already holding ORBIS_PCP.db is reopened as the user with the fixture password. Its
    // schema and user are used as they are, so only the routines are registered.
    if (!pasta.isEmpty() && QDir(pasta).exists(QStringLiteral("ORBIS_PCP.db"))) {
        connection_ = db::Connection::openEmbedded(pasta, user_, kPassword);
        host::registerHostRoutines(*connection_);
    } else {
        // An empty folder opens an in-memory database, and a named folder gets new database files.
        // Either way the schema is created before the routines are registered and the user is
        // added.
        connection_ = pasta.isEmpty() ? db::Connection::openEmbedded(QStringLiteral(":memory:"))
                                      : db::Connection::createEmbedded(pasta);
        host::createSchema(*connection_);
        host::registerHostRoutines(*connection_);
        // The session user is a real database user: code that logs in again with a second
        // connection (the login and release dialogs) finds it, with password().
        host::addUser(*connection_, user_, kPassword, host::HashCost::Minimal);
    }
    // The user is set on the connection before the Database wrapper below is created around it.
    connection_->setUser(user_);
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    // The wrapper's PATH parameter is the connection's location, and the wrapper adopts the
    // existing connection instead of opening its own.
    database_->setParams({QStringLiteral("PATH=") + connection_->location()});
    database_->adopt(connection_.get());
}

// Teardown reverses construction: the Database is disconnected and released before the connection
// it adopted is destroyed.
HostDb::~HostDb()
{
    database_->disconnect();
    database_.reset();
    connection_.reset();
}

QString HostDb::password() const { return kPassword; }

// An empty password falls back to the fixture password, so the added user can log in with
// password().
void HostDb::addUser(const QString& name, const QString& password)
{
    host::addUser(*connection_, name, password.isEmpty() ? kPassword : password, host::HashCost::Minimal);
}

// Returns the number of rows the statement changed.
int HostDb::exec(const QString& sql, const QVariantMap& params)
{
    db::Query q(*connection_);
    q.setSql(sql);
    bindAll(q, params);
    q.execSQL();
    return q.rowsAffected();
}

// Returns the first column of the first row, or an invalid QVariant when the query yields no row.
QVariant HostDb::scalar(const QString& sql, const QVariantMap& params)
{
    db::Query q(*connection_);
    q.setSql(sql);
    bindAll(q, params);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// where is appended verbatim after WHERE, and an empty where counts the whole table. A result with
// no row converts to 0.
int HostDb::count(const QString& table, const QString& where, const QVariantMap& params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, params).toInt();
}

void HostDb::insert(const QString& table, const QVariantMap& values)
{
    host::insertRow(*connection_, table, values);
}

// Each column gets a SET_n placeholder, numbered in the map's key order, so its value does not
// collide with the where parameters. For example, cols {A:1, B:2} with where ID = :id runs UPDATE
// t SET A = :SET_0, B = :SET_1 WHERE ID = :id.
int HostDb::update(const QString& table, const QVariantMap& cols, const QString& where,
                   const QVariantMap& params)
{
    QStringList sets;
    QVariantMap all = params;
    int n = 0;
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        const QString name = QStringLiteral("SET_%1").arg(n++);
        sets << it.key() + QStringLiteral(" = :") + name;
        all.insert(name, it.value());
    }
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
                all);
}

// Returns the next value of the named sequence, taken through the host routines.
qint64 HostDb::next(const QString& sequence) { return host::nextValue(*connection_, sequence); }

// Caller keys are upper-cased before insertion, so they replace the upper-case defaults whatever
// case the caller wrote them in.
QVariantMap HostDb::with(QVariantMap defaults, const Cols& cols) const
{
    for (auto it = cols.cbegin(); it != cols.cend(); ++it)
        defaults.insert(it.key().toUpper(), it.value());
    return defaults;
}

// When no company exists yet, one is created here, which also sets defaultCompany_. Seeding that
// needs a company therefore works even if the test never called company.
qint64 HostDb::defaultCompany()
{
    if (defaultCompany_ == 0)
        company();
    return defaultCompany_;
}

// The code defaults to one more than the highest existing CODIGO_EMPRESA: 1 on an empty table,
// then 2, and so on. An empty RAZAO_SOCIAL becomes "Empresa" followed by the code.
qint64 HostDb::company(const Cols& cols)
{
    QVariantMap row = with({{"RAZAO_SOCIAL", QString()}, {"SIF", QStringLiteral("1234")}}, cols);
    if (!row.contains(QStringLiteral("CODIGO_EMPRESA")))
        row.insert(QStringLiteral("CODIGO_EMPRESA"),
                   scalar(QStringLiteral("SELECT NVL(MAX(CODIGO_EMPRESA), 0) + 1 FROM ORBIS_FIS.EMPRESA")));
    const qint64 code = row.value(QStringLiteral("CODIGO_EMPRESA")).toLongLong();
    if (row.value(QStringLiteral("RAZAO_SOCIAL")).toString().isEmpty())
        row.insert(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Empresa %1").arg(code));
    insert(QStringLiteral("ORBIS_FIS.EMPRESA"), row);
    // The three movement types are seeded only once per database. Their codes 1, 2 and 3 are the
    // values the PARAMETROS row below stores for production, reprocessing and reclassification.
    if (count(QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO")) == 0) {
        insert(QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO"),
               {{"CODIGO_TIPO_MOVIMENTACAO", 1}, {"DESCRICAO", QStringLiteral("Produção")}, {"CODIGO_ESPECIE", QStringLiteral("PRD")}});
        insert(QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO"),
               {{"CODIGO_TIPO_MOVIMENTACAO", 2}, {"DESCRICAO", QStringLiteral("Reprocessamento")}, {"CODIGO_ESPECIE", QStringLiteral("REP")}});
        insert(QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO"),
               {{"CODIGO_TIPO_MOVIMENTACAO", 3}, {"DESCRICAO", QStringLiteral("Reclassificação")}, {"CODIGO_ESPECIE", QStringLiteral("RCL")}});
    }
    // Every company gets its own PARAMETROS row with these defaults, which parameters() can later
    // override.
    insert(QStringLiteral("ORBIS_PCP.PARAMETROS"),
           {{"ID_PARAMETROS", next(QStringLiteral("ORBIS_PCP.SQ_PARAMETROS"))}, {"CODIGO_EMPRESA", code},
            {"PRODUCAO", 1}, {"REPROCESSAMENTO", 2}, {"RECLASSIFICACAO", 3}, {"UTILIZA_CONTROLE_PRODUCAO", 0},
            {"DIAS_LIMITE_PRODUCAO", 3}, {"LIMITE_TEMPO_ESTORNO_ETIQUETA", 5}, {"QUANTIDADE_SEGUNDA_VIA", 1},
            {"ID_MOTIVO_ESTORNO", 1}});
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA"),
           {{"ID_PARAMETRO_NUMERO_ETIQUETA", next(QStringLiteral("ORBIS_PCP.SQ_PARAMETRO_NUMERO_ETIQUETA"))},
            {"CODIGO_EMPRESA", code}, {"FORMATO_NUMERO_CAIXA", QStringLiteral("000000000")}, {"IMPRIME_EMPRESA", 0}});
    insert(QStringLiteral("ORBIS_PEC.PARAMETROS"),
           {{"ID_PARAMETROS", code}, {"CODIGO_EMPRESA", code}, {"HABILITADO_UE", 0}});
    // The session user is linked to every company created, but PADRAO is 1 only for the first one,
    // while defaultCompany_ is still 0.
    insert(QStringLiteral("ORBIS.USUARIO_EMPRESA"),
           {{"ID_USUARIO_EMPRESA", next(QStringLiteral("ORBIS.SQ_USUARIO_EMPRESA"))}, {"USUARIO", user_},
            {"CODIGO_EMPRESA", code}, {"PADRAO", defaultCompany_ == 0 ? 1 : 0}});
    if (defaultCompany_ == 0)
        defaultCompany_ = code;
    return code;
}

// Updates the PARAMETROS row that company() created for that company code.
void HostDb::parameters(qint64 company, const Cols& cols)
{
    update(QStringLiteral("ORBIS_PCP.PARAMETROS"), cols, QStringLiteral("CODIGO_EMPRESA = :empresa"),
           {{"empresa", company}});
}

// USERNAME defaults to the session user. The reversal permission row takes whatever USERNAME the
// row ends up with, always with type T and under the default company.
qint64 HostDb::employee(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_RH.SQ_FUNCIONARIO"));
    const QVariantMap row = with({{"ID_FUNCIONARIO", id}, {"USERNAME", user_}, {"NOME", user_},
                                  {"IMPRIMIR_ETIQUETA_DESOSSA", 1}, {"IMPRIMIR_ETIQUETA_MIUDOS", 1},
                                  {"IMPRIMIR_ETIQUETA_TENDAL", 1}, {"IMPRIMIR_ETIQUETA_EMBUTIDOS", 1},
                                  {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", 1}, {"UTILIZA_PESO_PADRAO", 1},
                                  {"PERMITE_ALTERAR_DATA_IMPRESSA", 1}, {"PERMITE_IMPRESSAO_2_VIA", 1},
                                  {"PERMITE_REIMPRESSAO_ETIQUETAS", 1}, {"PERMITE_ALTERAR_LOTE_IMP_EQTA", 1},
                                  {"SOLICITA_SENHA_ALTERA_LOTE", 0}},
                                 cols);
    insert(QStringLiteral("ORBIS_RH.FUNCIONARIO"), row);
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_USUARIO_ESTORNO"),
           {{"ID_PARAMETRO_USUARIO_ESTORNO", next(QStringLiteral("ORBIS_PCP.SQ_PARAMETRO_USUARIO_ESTORNO"))},
            {"CODIGO_EMPRESA", defaultCompany()}, {"USUARIO", row.value(QStringLiteral("USERNAME"))},
            {"TIPO_PERMISSAO_ESTORNO", QStringLiteral("T")}, {"FORMA_LEITURA", QStringLiteral("A")}});
    return id;
}

// The line belongs to the default company, and the session user is granted access to it.
qint64 HostDb::line(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_LINHA_PRODUCAO"));
    insert(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"),
           with({{"ID_LINHA_PRODUCAO", id}, {"CODIGO_EMPRESA", defaultCompany()},
                 {"DESCRICAO", QStringLiteral("Linha %1").arg(id)}, {"ATIVA", 1},
                 {"TIPO_PROCESSO", QStringLiteral("D")}, {"CODIGO_FABRICA", QStringLiteral("001")},
                 {"PERMITE_SELECIONAR_OP", 1}, {"INFORMAR_QTDE_PECAS", 1}, {"POSSUI_ETAPAS_PRODUCAO", 0},
                 {"LOCALIZA_OP_SAID_PROD_CODBARRA", 0}, {"PERMITE_ALT_DT_IMPRES_SD_PRD", 1}},
                cols));
    insert(QStringLiteral("ORBIS_PCP.USUARIO_LINHA_PRODUCAO"), {{"ID_LINHA_PRODUCAO", id}, {"USUARIO", user_}});
    return id;
}

// SEQUENCIA is one past the number of processes already on the line, so successive calls number
// the steps 1, 2, 3.
qint64 HostDb::process(qint64 line, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_PROCESSO"));
    insert(QStringLiteral("ORBIS_PCP.PROCESSO"), {{"ID_PROCESSO", id}, {"DESCRICAO", QStringLiteral("Processo %1").arg(id)}});
    const int step = count(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO_PROCESSO"), QStringLiteral("ID_LINHA_PRODUCAO = :l"),
                           {{"l", line}}) + 1;
    insert(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO_PROCESSO"),
           with({{"ID_LINHA_PRODUCAO_PROCESSO", next(QStringLiteral("ORBIS_PCP.SQ_LINHA_PRODUCAO_PROCESSO"))},
                 {"ID_LINHA_PRODUCAO", line}, {"ID_PROCESSO", id}, {"SEQUENCIA", step},
                 {"PESAGEM_ENTRADA", QStringLiteral("A")}, {"PESAGEM_SAIDA", QStringLiteral("M")},
                 {"AGRUPAR", QStringLiteral("N")}, {"IMPRIMIR_ETIQUETA", 1}},
                cols));
    return id;
}

qint64 HostDb::product(const Cols& cols)
{
    const qint64 seq = next(QStringLiteral("ORBIS_VEN.SQ_PRODUTO"));
    if (count(QStringLiteral("ORBIS_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA = 1")) == 0)
        insert(QStringLiteral("ORBIS_VEN.LINHA"),
               {{"SEQUENCIAL_LINHA", 1}, {"DESCRICAO", QStringLiteral("Desossa")}, {"ORIGEM", QStringLiteral("P")}});
    const qint64 packaging = next(QStringLiteral("ORBIS_VEN.SQ_EMBALAGEM"));
    insert(QStringLiteral("ORBIS_VEN.EMBALAGEM"),
           {{"ID_EMBALAGEM", packaging}, {"DESCRICAO", QStringLiteral("Caixa")}, {"PESO", 0.5},
            {"UTILIZA_EMBALAGEM_PLASTICA", 0}, {"PESO_EMBALAGEM_PLASTICA", 0.0}});
    insert(QStringLiteral("ORBIS_MAT.MATERIAL"),
           {{"CODIGO_MATERIAL", seq}, {"DESCRICAO", QStringLiteral("Material %1").arg(seq)}});
    const QVariantMap row = with({{"SEQUENCIAL_PRODUTO", seq}, {"CODIGO_PRODUTO", 1000 + seq},
                                  {"DESCRICAO", QStringLiteral("PRODUTO %1").arg(1000 + seq)},
                                  {"CODIGO_MATERIAL", seq}, {"SEQUENCIAL_LINHA", 1}, {"ID_EMBALAGEM", packaging},
                                  {"PESO_BRUTO", 10.0}, {"PESO_LIQUIDO", 9.5}, {"QUANTIDADE_EMBALAGEM", 1},
                                  {"QUANTIDADE_MINIMA_PECAS", 1}, {"QUANTIDADE_MAXIMA_PECAS", 10},
                                  {"DIAS_VALIDADE", 30}, {"CALCULA_VALIDADE_SOBRE", QStringLiteral("E")},
                                  {"IMPRIMIR_ETIQUETA_PRODUCAO", 1}, {"CODIGO_UNIDADE_MEDIDA", QStringLiteral("KG")}},
                                 cols);
    insert(QStringLiteral("ORBIS_VEN.PRODUTO"), row);
    insert(QStringLiteral("ORBIS_VEN.PRODUTO_EAN"),
           {{"ID_PRODUTO_EAN", next(QStringLiteral("ORBIS_VEN.SQ_PRODUTO_EAN"))}, {"SEQUENCIAL_PRODUTO", seq},
            {"CODIGO_EAN", QStringLiteral("789%1").arg(seq, 10, 10, QLatin1Char('0'))},
            {"CODIGO_EMPRESA", defaultCompany()}, {"PADRAO", QStringLiteral("13")}});
    return seq;
}

qint64 HostDb::lot(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_PARAMETRO_LOTE"));
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"),
           with({{"ID_PARAMETRO_LOTE", id}, {"CODIGO_EMPRESA", defaultCompany()}, {"NUMERO_LOTE", 100 + id},
                 {"DESCRICAO", QStringLiteral("Lote %1").arg(100 + id)}, {"OPERACAO", QStringLiteral("PR")},
                 {"ORIGEM", QStringLiteral("P")}, {"VALIDA_PESO", 0}, {"VALIDA_QTDE_PECA", 0},
                 {"SOBRA_PRODUCAO", 0}, {"RETORNO_MATERIA_PRIMA", 0}},
                cols));
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE_USUARIO"), {{"ID_PARAMETRO_LOTE", id}, {"USUARIO", user_}});
    return id;
}

// The line's TIPO_PROCESSO and CODIGO_EMPRESA are read first, so the order follows the line's
// company. Type D gives ORIGEM P, and any other type is copied as is. An hours-history row starts
// at the database's SYSDATE, and one item is added through item.
OrderIds HostDb::order(qint64 line, qint64 product, const Cols& orderCols, const Cols& itemCols)
{
    OrderIds ids;
    ids.order = next(QStringLiteral("ORBIS_PCP.SQ_TABELA_PCP"));
    const QString tipo = scalar(QStringLiteral("SELECT TIPO_PROCESSO FROM ORBIS_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :l"),
                                {{"l", line}}).toString();
    const QVariant company = scalar(QStringLiteral("SELECT CODIGO_EMPRESA FROM ORBIS_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :l"),
                                    {{"l", line}});
    insert(QStringLiteral("ORBIS_PCP.TABELA_PCP"),
           with({{"ID_TABELA_PCP", ids.order}, {"DESCRICAO", QStringLiteral("Ordem %1").arg(ids.order)},
                 {"CODIGO_EMPRESA", company}, {"ID_LINHA_PRODUCAO", line}, {"OPERACAO", QStringLiteral("P")},
                 {"ORIGEM", tipo == QLatin1String("D") ? QStringLiteral("P") : tipo},
                 {"SITUACAO", QStringLiteral("A")}, {"PRIORIDADE", 1}, {"DATA_PROGRAMACAO", today()},
                 {"PRODUCAO", 1}},
                orderCols));
    insert(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"),
           {{"ID_HISTORICO_HORAS_TABELA_PCP", next(QStringLiteral("ORBIS_PCP.SQ_HISTORICO_HORAS_TABELA_PCP"))},
            {"ID_TABELA_PCP", ids.order}, {"SITUACAO", QStringLiteral("A")},
            {"DATA_INICIO", scalar(QStringLiteral("SELECT SYSDATE FROM DUAL"))}, {"USUARIO", user_}});
    ids.item = item(ids.order, product, itemCols);
    return ids;
}

// PRIORIDADE_PRODUCAO is one past the number of items already on the order.
qint64 HostDb::item(qint64 order, qint64 product, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_ITEM_TABELA_PCP"));
    const int priority = count(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), QStringLiteral("ID_TABELA_PCP = :o"),
                               {{"o", order}}) + 1;
    insert(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"),
           with({{"ID_ITEM_TABELA_PCP", id}, {"ID_TABELA_PCP", order}, {"SEQUENCIAL_PRODUTO", product},
                 {"SITUACAO", QStringLiteral("A")}, {"PRIORIDADE_PRODUCAO", priority},
                 {"QUANTIDADE_PRODUZIR", 1000.0}, {"QUANTIDADE_PRODUZIDA", 0.0}, {"TOLERANCIA", 0.0},
                 {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}, {"QTD_MINIMA_PECAS", 1}, {"QTD_MAXIMA_PECAS", 10}},
                cols));
    return id;
}

// ESTACAO is this machine's terminal name from session::NomeTerminal.
qint64 HostDb::deviceParameters(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_PARAMETRO_BALANCA"));
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA"),
           with({{"ID_PARAMETRO_BALANCA", id}, {"CODIGO_EMPRESA", defaultCompany()},
                 {"ESTACAO", session::NomeTerminal()}, {"NOME_ALIAS", QStringLiteral("Estação %1").arg(id)},
                 {"TERMINAL_SEM_PORTA_SERIAL", 0}, {"RESOLUCAO_IMPRESSORA_ZEBRA", QStringLiteral("1")}},
                cols));
    return id;
}

qint64 HostDb::scale(qint64 deviceParameters, const Cols& cols)
{
    if (count(QStringLiteral("ORBIS_PCP.BALANCA"), QStringLiteral("ID_BALANCA = 1")) == 0)
        insert(QStringLiteral("ORBIS_PCP.BALANCA"),
               {{"ID_BALANCA", 1}, {"NOME_MODELO_BALANCA", QStringLiteral("GENERICA")}, {"ROTINA", QStringLiteral("G")}});
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_PARAMETRO_BALANCA_ITEM"));
    insert(QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA_ITEM"),
           with({{"ID_PARAMETRO_BALANCA_ITEM", id}, {"ID_PARAMETRO_BALANCA", deviceParameters}, {"ID_BALANCA", 1},
                 {"DESCRICAO", QStringLiteral("Balança %1").arg(id)}, {"PADRAO", 1},
                 {"COMUNICACAO", QStringLiteral("I")}, {"IP", QStringLiteral("127.0.0.1")}, {"IP_PORTA", 9101}},
                cols));
    return id;
}

// The default SQL selects a box's number and weight by the :NUMERO_CAIXA parameter.
qint64 HostDb::layout(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_VEN.SQ_LAYOUT_EXP"));
    insert(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"),
           with({{"ID_LAYOUT_EXP", id}, {"DESCRICAO", QStringLiteral("Layout %1").arg(id)}, {"ATIVO", 1},
                 {"NOVO_LAYOUT", 0},
                 {"SQL", QStringLiteral("SELECT L.NUMERO_CAIXA, L.PESO FROM ORBIS_PCP.LOTE_ENTRADA L "
                                        "WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA")}},
                cols));
    return id;
}

// ORDEM is one past the registers already on the layout.
qint64 HostDb::layoutRegister(qint64 layout, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_VEN.SQ_LAYOUT_EXP_REGISTRO"));
    const int order = count(QStringLiteral("ORBIS_VEN.LAYOUT_EXP_REGISTRO"), QStringLiteral("ID_LAYOUT_EXP = :l"),
                            {{"l", layout}}) + 1;
    insert(QStringLiteral("ORBIS_VEN.LAYOUT_EXP_REGISTRO"),
           with({{"ID_LAYOUT_EXP_REGISTRO", id}, {"ID_LAYOUT_EXP", layout}, {"ORDEM", order}, {"FIXO", 0}}, cols));
    return id;
}

// ORDEM is one past the fields already in the register.
qint64 HostDb::layoutField(qint64 layoutRegister, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_VEN.SQ_LAYOUT_EXP_CAMPO"));
    const int order = count(QStringLiteral("ORBIS_VEN.LAYOUT_EXP_CAMPO"), QStringLiteral("ID_LAYOUT_EXP_REGISTRO = :r"),
                            {{"r", layoutRegister}}) + 1;
    insert(QStringLiteral("ORBIS_VEN.LAYOUT_EXP_CAMPO"),
           with({{"ID_LAYOUT_EXP_CAMPO", id}, {"ID_LAYOUT_EXP_REGISTRO", layoutRegister}, {"ORDEM", order},
                 {"TIPO", QStringLiteral("C")}, {"CONTEUDO", QString()}, {"ELIMINA_ESPACO_VAZIO", 0}},
                cols));
    return id;
}

// The line and product are looked up from the order item, and both stay null if the item is not
// found. NUMERO_CAIXA is the id zero-padded to nine digits; for example, 42 gives 000000042.
qint64 HostDb::box(const OrderIds& order, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_LOTE_ENTRADA"));
    db::Query q(*connection_);
    q.setSql(QStringLiteral("SELECT T.ID_LINHA_PRODUCAO, I.SEQUENCIAL_PRODUTO FROM ORBIS_PCP.TABELA_PCP T "
                            "JOIN ORBIS_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = T.ID_TABELA_PCP "
                            "WHERE I.ID_ITEM_TABELA_PCP = :item"));
    q.setParam(QStringLiteral("item"), order.item);
    q.open();
    insert(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"),
           with({{"ID_LOTE_ENTRADA", id}, {"NUMERO_CAIXA", QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'))},
                 {"ID_TABELA_PCP", order.order}, {"ID_ITEM_TABELA_PCP", order.item},
                 {"ID_LINHA_PRODUCAO", q.isEmpty() ? QVariant() : q.field(0).value()},
                 {"SEQUENCIAL_PRODUTO", q.isEmpty() ? QVariant() : q.field(1).value()},
                 {"DATA_PRODUCAO", today()}, {"DATA_IMPRESSA", today()}, {"PESO", 10.0}, {"QUANTIDADE", 1},
                 {"TARA_TOTAL", 0.5}, {"PRODUCAO", 1}, {"REIMPRESSAO", 0}, {"REPROCESSAMENTO", 0},
                 {"SEGUNDA_VIA", 0}, {"CANCELADO", 0}, {"ESTORNO", 0}, {"EXPEDIDO", 0},
                 {"NOME_TERMINAL", session::NomeTerminal()}},
                cols));
    return id;
}

// Adds one item row for each number from 1 to positions, with ORDEM and NIVEL equal to that number
// and POSICAO 1. A positions value of zero or less leaves the shelf without items.
qint64 HostDb::shelf(int positions, const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_PRATELEIRA"));
    insert(QStringLiteral("ORBIS_PCP.PRATELEIRA"),
           with({{"ID_PRATELEIRA", id}, {"CORREDOR", 1}, {"NUMERO_PRATELEIRA", id},
                 {"DESCRICAO", QStringLiteral("Prateleira %1").arg(id)}},
                cols));
    for (int ordem = 1; ordem <= positions; ++ordem)
        insert(QStringLiteral("ORBIS_PCP.ITEM_PRATELEIRA"),
               {{"ID_ITEM_PRATELEIRA", next(QStringLiteral("ORBIS_PCP.SQ_ITEM_PRATELEIRA"))}, {"ID_PRATELEIRA", id},
                {"ORDEM", ordem}, {"NIVEL", ordem}, {"POSICAO", 1}});
    return id;
}

// CODIGO_BARRA is the id zero-padded to 22 digits.
qint64 HostDb::internalLabel(const Cols& cols)
{
    const qint64 id = next(QStringLiteral("ORBIS_PCP.SQ_ETIQUETA_INTERNA"));
    insert(QStringLiteral("ORBIS_PCP.ETIQUETA_INTERNA"),
           with({{"ID_ETIQUETA_INTERNA", id}, {"CODIGO_BARRA", QStringLiteral("%1").arg(id, 22, 10, QLatin1Char('0'))},
                 {"DATA_CRIACAO", today()}},
                cols));
    return id;
}

} // namespace etq::test
