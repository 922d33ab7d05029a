/*
 * Fills an empty host database with a demo meat plant by inserting fixed rows through insertRow,
 * one group of tables per helper. createDemoPlant calls the helpers in a fixed order because later
 * rows name ids made earlier: users link to the lines, products name layouts from
 * createDemoLayouts, and order items name products, processes, lot parameters and layouts. The
 * arrays kLines and kProducts drive most helpers. Several ids are derived from their positions
 * rather than stored, so their order and numbering must stay as they are. ean13 builds the product
 * barcodes, and thisWorkstationName picks a name for this machine.
 */
#include "host/demo/DemoPlant.h"

#include "host/HostSql.h"
#include "host/demo/DemoCodigos.h"
#include "host/demo/DemoLayouts.h"

#include <QDateTime>
#include <QSysInfo>
#include <QtGlobal>

namespace etq::host {

namespace {

using Row = QVariantMap;
// The single company code, written into every company-scoped row in this file.
constexpr int kEmpresa = 1;

// Today at local midnight as a date-time. Orders use it as their programming date, while their
// start time comes from the database clock.
QVariant today() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

struct LineSpec {
    int id;
    QString tipo;        // process type of the line
    QString origem;      // origin of its products and orders
    QString descricao;
    QString fabrica;     // factory code printed in box numbers
};

// Four lines with ids 1 to 4 in order. Only tipo "D" gets production steps, and only tipo "T"
// turns off the piece count.
const LineSpec kLines[] = {
    {1, QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("Desossa"), QStringLiteral("001")},
    {2, QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("Embutidos"), QStringLiteral("002")},
    {3, QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("Miúdos"), QStringLiteral("003")},
    {4, QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("Tendal"), QStringLiteral("004")},
};

// One product. seq is reused as the material code, the product sequence and the EAN row id, so it
// must be unique; line must be an id in kLines.
struct ProductSpec {
    int seq;
    int codigo;
    int line;            // production line (and sales line, same number)
    QString descricao;
    double pesoBruto;
    double pesoLiquido;
    int embalagem;
    int pecas;           // pieces per box
    int minPecas, maxPecas;
    int diasValidade;
    // processo names one of the two PROCESSO rows inserted in lines(). A value of 0 writes a null
    // process on the order item.
    int processo;        // process step of the deboning line's items (0: none)
};

const ProductSpec kProducts[] = {
    {1, 1001, 1, QStringLiteral("CONTRAFILE BOVINO RESFRIADO"), 21.0, 20.0, 1, 4, 2, 8, 60, 1},
    {2, 1002, 1, QStringLiteral("PICANHA BOVINA RESFRIADA"), 15.8, 15.0, 1, 12, 8, 16, 60, 1},
    {3, 1003, 1, QStringLiteral("ALCATRA BOVINA EMBALADA A VACUO"), 18.9, 18.0, 1, 6, 4, 10, 90, 2},
    {4, 2001, 2, QStringLiteral("LINGUICA TOSCANA 5 KG"), 5.3, 5.0, 2, 10, 10, 10, 45, 0},
    {5, 2002, 2, QStringLiteral("SALSICHA HOT DOG 3 KG"), 3.2, 3.0, 2, 1, 1, 1, 60, 0},
    {6, 3001, 3, QStringLiteral("FIGADO BOVINO CONGELADO"), 12.6, 12.0, 3, 2, 1, 4, 365, 0},
    {7, 3002, 3, QStringLiteral("CORACAO BOVINO CONGELADO"), 10.5, 10.0, 3, 5, 3, 8, 365, 0},
    {8, 4001, 4, QStringLiteral("MEIA CARCACA DIANTEIRO BOVINO"), 95.0, 95.0, 4, 1, 1, 1, 7, 0},
    {9, 4002, 4, QStringLiteral("MEIA CARCACA TRASEIRO BOVINO"), 105.0, 105.0, 4, 1, 1, 1, 7, 0},
};

// Inserts the company, the global flags, the stock movement types and the reference lists that
// reversals, reprints, stoppages and error messages pick from.
void company(db::Connection& c)
{
    insertRow(c, QStringLiteral("ORBIS_FIS.EMPRESA"),
              Row{{"CODIGO_EMPRESA", kEmpresa}, {"RAZAO_SOCIAL", QStringLiteral("Frigorífico Modelo Ltda")},
                  {"NOME_FANTASIA", QStringLiteral("Frigorífico Modelo")}, {"SIF", QStringLiteral("1234")}});
    insertRow(c, QStringLiteral("ORBIS.CONFIG_ORBIS"),
              Row{{"ID_CONFIG_ORBIS", 1}, {"UTILIZA_RENDIMENTO", 0}, {"PERMITE_DATA_ABATE_IMPRES_ETQ", 0},
                  {"UTILIZA_WF_PRODUCAO", 0}});
    insertRow(c, QStringLiteral("ORBIS_PEC.PARAMETROS"),
              Row{{"ID_PARAMETROS", 1}, {"CODIGO_EMPRESA", kEmpresa}, {"HABILITADO_UE", 0}});

    const struct { int code; const char* descricao; const char* especie; } movements[] = {
        {1, "Produção", "PRD"}, {2, "Reprocessamento", "REP"}, {3, "Reclassificação", "RCL"}};
    for (const auto& m : movements)
        insertRow(c, QStringLiteral("ORBIS_MAT.TIPO_MOVIMENTACAO"),
                  Row{{"CODIGO_TIPO_MOVIMENTACAO", m.code}, {"DESCRICAO", QString::fromUtf8(m.descricao)},
                      {"CODIGO_ESPECIE", QString::fromLatin1(m.especie)}});

    // PRODUCAO, REPROCESSAMENTO and RECLASSIFICACAO name the movement codes 1, 2 and 3 inserted
    // just above. ID_MOTIVO_ESTORNO 1 names the first reversal reason, which is inserted below.
    insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETROS"),
              Row{{"ID_PARAMETROS", 1}, {"CODIGO_EMPRESA", kEmpresa}, {"PRODUCAO", 1},
                  {"REPROCESSAMENTO", 2}, {"RECLASSIFICACAO", 3}, {"UTILIZA_CONTROLE_PRODUCAO", 1},
                  {"INFORMAR_LAYOUT_REPROCESSO", 0}, {"ID_MOTIVO_ESTORNO", 1},
                  {"LIMITE_TEMPO_ESTORNO_ETIQUETA", 60}, {"QUANTIDADE_SEGUNDA_VIA", 2},
                  {"CONFIRMAR_PRODUTO_SAIDA_PROD", 0}, {"DIAS_LIMITE_PRODUCAO", 3},
                  {"PRODUCAO_POR_LOCAL", 0}, {"TEMPO_OCIOSO_CTRL_PARADAS", 15},
                  {"ATUALIZA_TARA_EMBALAGEM", 0}, {"TARA_CARRETILHA", 1.5}, {"TARA_GANCHEIRA", 0.8},
                  {"IMPRESSAO_AUTOMATICA_PRODUCAO", 0}, {"IMPRESSAO_AUTOMATICA_MIUDOS", 0},
                  {"IMPRESSAO_AUTOMATICA_TENDAL", 0}, {"UTILIZA_ESTOCAGEM_PRODUCAO", 0},
                  {"UTILIZA_ESTOCAGEM_MIUDOS", 0}, {"DESMONTAR_PALLET_LER_ETQ_EXP", 0},
                  {"IMPRIME_LOTE_ABATE_TESTEIRA", 0}, {"UTILIZA_CONTROLE_PARADAS", 0},
                  {"UTILIZA_COLETA_AMOSTRA_LOTE", 0}, {"QUANTIDADE_MAX_ETIQ_MULTIPLA", 20}});
    insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA"),
              Row{{"ID_PARAMETRO_NUMERO_ETIQUETA", 1}, {"CODIGO_EMPRESA", kEmpresa},
                  {"FORMATO_NUMERO_CAIXA", QStringLiteral("000000000")}, {"IMPRIME_EMPRESA", 0}});

    const char* reversalReasons[] = {"Erro de pesagem", "Etiqueta danificada", "Produto trocado"};
    // Ids run from 1 to 3 in array order, so id 1 is "Erro de pesagem".
    for (int i = 0; i < 3; ++i)
        insertRow(c, QStringLiteral("ORBIS_PCP.MOTIVO_ESTORNO_PRODUCAO"),
                  Row{{"ID_MOTIVO_ESTORNO", i + 1}, {"DESCRICAO", QString::fromUtf8(reversalReasons[i])}});
    const char* copyReasons[] = {"Etiqueta danificada", "Etiqueta ilegível", "Caixa reembalada"};
    for (int i = 0; i < 3; ++i)
        insertRow(c, QStringLiteral("ORBIS_PCP.MOTIVO_SEGUNDA_VIA"),
                  Row{{"ID_MOTIVO_SEGUNDA_VIA", i + 1}, {"DESCRICAO", QString::fromUtf8(copyReasons[i])}});

    insertRow(c, QStringLiteral("ORBIS_PEC.DESTINO_ABATE"),
              Row{{"ID_DESTINO_ABATE", 1}, {"DESCRICAO", QStringLiteral("Mercado interno")},
                  {"LOTE_ABATE_TESTEIRA", 0}, {"EXIGE_ETIQUETA_INTERNA", 0}, {"UTILIZA_CONTROLE_PECA", 0},
                  {"DATA_PRODUCAO_DATA_ABATE", 0}, {"MERCADO_INTERNO", 1}, {"TIPO_DESTINO", QStringLiteral("D")},
                  {"MODELO_RASTREABILIDADE", QStringLiteral("N")}});

    const struct { const char* trecho; const char* mensagem; } errors[] = {
        {"ORA-00001", "Registro já existe. Verifique os dados informados."},
        {"ORA-01400", "Um campo obrigatório não foi informado."},
        {"ORA-02292", "O registro está sendo usado e não pode ser excluído."},
        {"ORA-20002", "Esta etiqueta já foi estornada."}};
    // Message ids come from the pre-increment in the loop and run from 1 to 4 in array order.
    int n = 0;
    for (const auto& e : errors)
        insertRow(c, QStringLiteral("ORBIS.MENSAGEM_ERRO"),
                  Row{{"ID_MENSAGEM_ERRO", ++n}, {"TRECHO", QString::fromLatin1(e.trecho)},
                      {"MENSAGEM", QString::fromUtf8(e.mensagem)}});

    // Column 0 of each row is the category name; columns 1 and 2 are its two motives.
    const char* categories[][3] = {{"Manutenção", "Quebra de equipamento", "Falta de energia"},
                                   {"Operacional", "Falta de matéria-prima", "Troca de produto"}};
    // Motive ids run across both categories, 1 to 4, so the second category's motives get ids 3
    // and 4.
    int motive = 0;
    for (int i = 0; i < 2; ++i) {
        insertRow(c, QStringLiteral("ORBIS_PCP.CATEGORIA_PARADA"),
                  Row{{"ID_CATEGORIA_PARADA", i + 1}, {"DESCRICAO", QString::fromUtf8(categories[i][0])}});
        for (int j = 1; j < 3; ++j)
            insertRow(c, QStringLiteral("ORBIS_PCP.CATEGORIA_PARADA_MOTIVO"),
                      Row{{"ID_CATEGORIA_PARADA_MOTIVO", ++motive}, {"ID_CATEGORIA_PARADA", i + 1},
                          {"DESCRICAO", QString::fromUtf8(categories[i][j])}});
    }
    const struct { int codigo; const char* descricao; double peso; } recipients[] = {
        {1, "Carrinho inox", 18.5}, {2, "Caixa plástica vazada", 2.1}};
    // Recipient ids are 1 and 2, separate from their CODIGO values, which happen to match.
    for (int i = 0; i < 2; ++i)
        insertRow(c, QStringLiteral("ORBIS_PCP.RECIPIENTE_INDUSTRIAL"),
                  Row{{"ID_RECIPIENTE_INDUSTRIAL", i + 1}, {"CODIGO", recipients[i].codigo},
                      {"DESCRICAO", QString::fromUtf8(recipients[i].descricao)}, {"PESO", recipients[i].peso}});
}

// Gives each demo user an employee row with label rights, a company link, a reversal permission
// and access to every line.
void users(db::Connection& c)
{
    const struct {
        const char* user; const char* nome; int reprint; int copy; int lot; int lotPassword; int date;
        const char* reversal;
    } people[] = {
        // The operator reverses only the last box and needs a supervisor to change the lot.
        {kDemoOperator, "Operador de Demonstração", 0, 0, 1, 1, 0, "U"},
        {kDemoSupervisor, "Supervisor de Demonstração", 1, 1, 1, 0, 1, "T"},
    };
    // n is shared by three tables, so in each of them the operator's row gets id 1 and the
    // supervisor's row gets id 2.
    int n = 0;
    for (const auto& p : people) {
        ++n;
        const QString user = QString::fromLatin1(p.user);
        insertRow(c, QStringLiteral("ORBIS_RH.FUNCIONARIO"),
                  Row{{"ID_FUNCIONARIO", n}, {"USERNAME", user}, {"NOME", QString::fromUtf8(p.nome)},
                      {"IMPRIMIR_ETIQUETA_DESOSSA", 1}, {"IMPRIMIR_ETIQUETA_MIUDOS", 1},
                      {"IMPRIMIR_ETIQUETA_TENDAL", 1}, {"IMPRIMIR_ETIQUETA_EMBUTIDOS", 1},
                      {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", 1}, {"UTILIZA_PESO_PADRAO", 1},
                      {"PERMITE_ALTERAR_DATA_IMPRESSA", p.date}, {"PERMITE_IMPRESSAO_2_VIA", p.copy},
                      {"PERMITE_REIMPRESSAO_ETIQUETAS", p.reprint}, {"PERMITE_ALTERAR_LOTE_IMP_EQTA", p.lot},
                      {"SOLICITA_SENHA_ALTERA_LOTE", p.lotPassword}});
        insertRow(c, QStringLiteral("ORBIS.USUARIO_EMPRESA"),
                  Row{{"ID_USUARIO_EMPRESA", n}, {"USUARIO", user}, {"CODIGO_EMPRESA", kEmpresa}, {"PADRAO", 1}});
        insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_USUARIO_ESTORNO"),
                  Row{{"ID_PARAMETRO_USUARIO_ESTORNO", n}, {"CODIGO_EMPRESA", kEmpresa}, {"USUARIO", user},
                      {"TIPO_PERMISSAO_ESTORNO", QString::fromLatin1(p.reversal)},
                      {"FORMA_LEITURA", QStringLiteral("A")}});
        // Each user is linked to all four lines, giving eight link rows in all.
        for (const LineSpec& line : kLines)
            insertRow(c, QStringLiteral("ORBIS_PCP.USUARIO_LINHA_PRODUCAO"),
                      Row{{"ID_LINHA_PRODUCAO", line.id}, {"USUARIO", user}});
    }
}

// Inserts the two process steps, then each line in both its production and its sales table, then
// the two steps of the deboning line.
void lines(db::Connection& c)
{
    const char* steps[] = {"Desossa", "Embalagem a vácuo"};
    for (int i = 0; i < 2; ++i)
        insertRow(c, QStringLiteral("ORBIS_PCP.PROCESSO"),
                  Row{{"ID_PROCESSO", i + 1}, {"DESCRICAO", QString::fromUtf8(steps[i])}});

    for (const LineSpec& line : kLines) {
        const bool deboning = line.tipo == QLatin1String("D");
        // CODIGO_ALMOXARIFADO_PRODUCAO is 10 + id, giving 11 to 14. Products use the same formula,
        // so each product sits in its line's warehouse, and the deboning steps below use 11.
        insertRow(c, QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"),
                  Row{{"ID_LINHA_PRODUCAO", line.id}, {"CODIGO_EMPRESA", kEmpresa}, {"DESCRICAO", line.descricao},
                      {"ATIVA", 1}, {"TIPO_PROCESSO", line.tipo}, {"CODIGO_ALMOXARIFADO_PRODUCAO", 10 + line.id},
                      {"CODIGO_FABRICA", line.fabrica}, {"PERMITE_SELECIONAR_OP", 1},
                      {"INFORMAR_QTDE_PECAS", line.tipo == QLatin1String("T") ? 0 : 1},
                      {"DESATIVAR_CONTROLE_PC_PRODUZ", 1}, {"POSSUI_ETAPAS_PRODUCAO", deboning ? 1 : 0},
                      {"LOCALIZA_OP_SAID_PROD_CODBARRA", 0}, {"IDENTIFICA_PRODUTO_PRODUZIR", QStringLiteral("C")},
                      {"PERMITE_ALT_DT_IMPRES_SD_PRD", 1}, {"LOTE_ABATE_ETIQUETA_OP_DESTINO", 0},
                      {"UTILIZA_ESTEIRA_AUTOMATIZADA", 0}, {"OBRIGA_ORDEM_RECEBIMENTO_OP", 0},
                      {"UTILIZA_PRE_ETQ_QUANTIDADE", 0}, {"PRE_ETIQUETA_SAIDA_PRODUCAO", 0},
                      {"PRE_ETIQUETA_IDALFANUMERICO", 0}, {"TIMEOUT_PESAGEM", 0}});
        // The sales line reuses the production line's id, which is why ProductSpec.line serves as
        // both.
        insertRow(c, QStringLiteral("ORBIS_VEN.LINHA"),
                  Row{{"SEQUENCIAL_LINHA", line.id}, {"DESCRICAO", line.descricao}, {"ORIGEM", line.origem}});
    }
    // The deboning line works in two steps, both weighed by hand and labelled.
    for (int i = 0; i < 2; ++i)
        insertRow(c, QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO_PROCESSO"),
                  Row{{"ID_LINHA_PRODUCAO_PROCESSO", i + 1}, {"ID_LINHA_PRODUCAO", 1}, {"ID_PROCESSO", i + 1},
                      {"SEQUENCIA", i + 1}, {"PESAGEM_ENTRADA", QStringLiteral("A")},
                      {"PESAGEM_SAIDA", QStringLiteral("M")}, {"AGRUPAR", QStringLiteral("N")},
                      {"IMPRIMIR_ETIQUETA", 1}, {"CODIGO_ALMOXARIFADO", 11}});
}

// Lot parameters per origin: normal production, leftovers, reprint and reprocess.
int lots(db::Connection& c)
{
    // Four kinds per line. The offset becomes the last digit of NUMERO_LOTE, and the position in
    // this array decides which id is normal production.
    const struct { int offset; const char* descricao; const char* operacao; int sobra; int validaPeso; } kinds[] = {
        {1, "Produção normal", "PR", 0, 1},
        {2, "Sobra de produção", "PR", 1, 0},
        {3, "Reimpressão", "RE", 0, 0},
        {4, "Reprocesso", "RP", 0, 1},
    };
    int id = 0;
    for (const LineSpec& line : kLines) {
        for (const auto& k : kinds) {
            ++id;
            insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE"),
                      Row{{"ID_PARAMETRO_LOTE", id}, {"CODIGO_EMPRESA", kEmpresa},
                          {"NUMERO_LOTE", line.id * 100 + k.offset},
                          {"DESCRICAO", QString::fromUtf8(k.descricao) + QStringLiteral(" - ") + line.descricao},
                          {"OPERACAO", QString::fromLatin1(k.operacao)}, {"ORIGEM", line.origem},
                          {"VALIDA_PESO", k.validaPeso}, {"VALIDA_QTDE_PECA", 0}, {"AMOSTRA", 0},
                          {"SOBRA_PRODUCAO", k.sobra}, {"RETORNO_MATERIA_PRIMA", 0}});
            // Both demo users may use every lot parameter, giving 32 user rows.
            for (const char* user : {kDemoOperator, kDemoSupervisor})
                insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_LOTE_USUARIO"),
                          Row{{"ID_PARAMETRO_LOTE", id}, {"USUARIO", QString::fromLatin1(user)}});
        }
    }
    // Returns the last id, which is the count of lot parameters inserted, 16.
    return id;
}

// The production lot of a line's normal production.
int productionLot(int line) { return (line - 1) * 4 + 1; }

// Inserts the packaging, then the material, sales product and EAN rows for each product.
void products(db::Connection& c)
{
    // Packaging ids 1 to 4 are the values that ProductSpec.embalagem names.
    const struct { int id; const char* descricao; double peso; int plastico; double pesoPlastico; } packaging[] = {
        {1, "Caixa de papelão 20 kg", 0.8, 0, 0.0},
        {2, "Caixa plástica com saco", 0.6, 1, 0.05},
        {3, "Caixa de papelão 12 kg", 0.5, 0, 0.0},
        {4, "Gancho de carcaça", 0.0, 0, 0.0},
    };
    for (const auto& p : packaging)
        insertRow(c, QStringLiteral("ORBIS_VEN.EMBALAGEM"),
                  Row{{"ID_EMBALAGEM", p.id}, {"DESCRICAO", QString::fromUtf8(p.descricao)}, {"PESO", p.peso},
                      {"UTILIZA_EMBALAGEM_PLASTICA", p.plastico}, {"PESO_EMBALAGEM_PLASTICA", p.pesoPlastico}});

    for (const ProductSpec& p : kProducts) {
        const bool carcass = p.line == 4;
        // Product 2002 is the only one with a standard weight; all others write 0 and a null
        // weight type.
        const bool fixedWeight = p.codigo == 2002;   // sold at its standard weight
        // The material's code is the product's seq, and its warehouse follows the line, 10 + line.
        insertRow(c, QStringLiteral("ORBIS_MAT.MATERIAL"),
                  Row{{"CODIGO_MATERIAL", p.seq}, {"DESCRICAO", p.descricao},
                      {"ID_LAYOUT_EXP", demoClassicLayoutId(p.line)}, {"CODIGO_ALMOXARIFADO", 10 + p.line}});
        insertRow(c, QStringLiteral("ORBIS_VEN.PRODUTO"),
                  Row{{"SEQUENCIAL_PRODUTO", p.seq}, {"CODIGO_PRODUTO", p.codigo}, {"DESCRICAO", p.descricao},
                      {"DESCRICAO_MINISTERIO", p.descricao}, {"CODIGO_MATERIAL", p.seq},
                      {"SEQUENCIAL_LINHA", p.line}, {"ID_EMBALAGEM", p.embalagem},
                      {"CODIGO_ALMOXARIFADO", 10 + p.line}, {"CODIGO_UNIDADE_MEDIDA", QStringLiteral("KG")},
                      {"PESO_LIQUIDO", p.pesoLiquido}, {"PESO_BRUTO", p.pesoBruto},
                      {"QUANTIDADE_EMBALAGEM", p.pecas}, {"EMBALAGEM_INDIVIDUAL", carcass ? 0.0 : 0.01},
                      {"EMBALAGEM_COLETIVA", carcass ? 0.0 : 0.02},
                      {"TARA_GANCHEIRA", carcass ? 0.8 : 0.0}, {"TARA_CARRETILHA", carcass ? 1.5 : 0.0},
                      {"UTILIZA_GANCHEIRA", carcass ? 1 : 0}, {"UTILIZA_RECIPIENTE_INDUSTRIAL", 0},
                      {"TARA_VARA", 0.0}, {"PERMITE_PESO_PADRAO", fixedWeight ? 1 : 0},
                      {"TIPO_PESO_PADRAO", fixedWeight ? QVariant(QStringLiteral("A")) : QVariant()},
                      {"VALIDA_PRODUCAO_PESO_PADRAO", 0},
                      {"QUANTIDADE_MINIMA_PECAS", p.minPecas}, {"QUANTIDADE_MAXIMA_PECAS", p.maxPecas},
                      {"DIAS_VALIDADE", p.diasValidade}, {"CALCULA_VALIDADE_SOBRE", QStringLiteral("E")},
                      {"IMPRIMIR_ETIQUETA_PRODUCAO", 1}, {"EXIGE_ETIQUETA_INTERNA", 0},
                      {"UTILIZA_PRE_PESAGEM", 0},
                      {"TIPO_CLASSIFICACAO", carcass ? QVariant(QStringLiteral("CCO")) : QVariant()},
                      {"ESPECIE_VOLUME", QStringLiteral("CAIXA")}});
        // The EAN is "78912345" plus the four-digit code, which gives 12 digits. For example, 1001
        // gives 789123451001, whose weighted sum is 77, so the check digit is 3 and the EAN is
        // 7891234510013.
        insertRow(c, QStringLiteral("ORBIS_VEN.PRODUTO_EAN"),
                  Row{{"ID_PRODUTO_EAN", p.seq}, {"SEQUENCIAL_PRODUTO", p.seq},
                      {"CODIGO_EAN", ean13(QStringLiteral("78912345%1").arg(p.codigo, 4, 10, QLatin1Char('0')))},
                      {"CODIGO_EMPRESA", kEmpresa}, {"PADRAO", QStringLiteral("13")}});
    }
}

// Inserts five open orders, each with a started hours row and one item per product of its line.
void orders(db::Connection& c)
{
    const QVariant day = today();
    // The start time comes from the database clock, while day comes from the local clock.
    const QVariant now = scalar(c, QStringLiteral("SELECT SYSDATE FROM DUAL"));
    // These counters are captured by reference and live across all calls of the lambda. History
    // ids therefore run from 1 to 5 and item ids from 1 to 12 (3 + 2 + 2 + 2 + 3).
    int item = 0;
    int history = 0;
    auto order = [&](int id, const LineSpec& line, int prioridade, const QString& descricao) {
        insertRow(c, QStringLiteral("ORBIS_PCP.TABELA_PCP"),
                  Row{{"ID_TABELA_PCP", id}, {"DESCRICAO", descricao}, {"CODIGO_EMPRESA", kEmpresa},
                      {"ID_LINHA_PRODUCAO", line.id}, {"OPERACAO", QStringLiteral("P")}, {"ORIGEM", line.origem},
                      {"SITUACAO", QStringLiteral("A")}, {"PRIORIDADE", prioridade}, {"DATA_PROGRAMACAO", day},
                      {"LOTE_ABATE_ETIQUETA", 0}, {"PRODUCAO", 1}, {"REPROCESSAMENTO", 0},
                      {"RECLASSIFICACAO", 0}, {"DESOSSA", line.tipo == QLatin1String("D") ? 1 : 0},
                      {"MIUDOS", line.tipo == QLatin1String("M") ? 1 : 0}});
        // Started this morning and running: the order may be weighed.
        insertRow(c, QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"),
                  Row{{"ID_HISTORICO_HORAS_TABELA_PCP", ++history}, {"ID_TABELA_PCP", id},
                      {"SITUACAO", QStringLiteral("A")}, {"DATA_INICIO", now},
                      {"USUARIO", QString::fromLatin1(kDemoSupervisor)}});
        // This counter restarts for each order, so an order's first item gets priority 1, and a
        // priority of 0 before the increment marks the first item.
        int prioridadeItem = 0;
        // No minimum weight of their own: the product's gross weight less the packaging
        // variation is the minimum, and the scale counts anything lighter as empty, so
        // taking a box off arms the next weighing even when an empty scale never reads
        // exactly zero.
        for (const ProductSpec& p : kProducts) {
            // Only the products of this order's line become its items.
            if (p.line != line.id)
                continue;
            // The first product of each line prints with the line's ZPL layout, the others
            // with its classic one.
            const int layout = prioridadeItem == 0 ? demoZplLayoutId(line.id) : demoClassicLayoutId(line.id);
            // ID_PARAMETRO_LOTE comes from productionLot, the normal-production lot parameter of
            // the same line. Reprocess always uses the classic layout.
            insertRow(c, QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"),
                      Row{{"ID_ITEM_TABELA_PCP", ++item}, {"ID_TABELA_PCP", id}, {"SEQUENCIAL_PRODUTO", p.seq},
                          {"SITUACAO", QStringLiteral("A")}, {"PRIORIDADE_PRODUCAO", ++prioridadeItem},
                          {"ID_PROCESSO", p.processo > 0 ? QVariant(p.processo) : QVariant()},
                          {"QUANTIDADE_PRODUZIR", 2000.0}, {"QUANTIDADE_PRODUZIDA", 0.0}, {"TOLERANCIA", 5.0},
                          {"TIPO_UNIDADE_MEDIDA", QStringLiteral("P")}, {"QTD_MINIMA_PECAS", p.minPecas},
                          {"QTD_MAXIMA_PECAS", p.maxPecas}, {"LIMITE_MINIMO_PESO", QVariant()},
                          {"LIMITE_MAXIMO_PESO", 0.0}, {"PERCENTUAL_VARIACAO_EMBALAGEM", 30.0},
                          {"DIAS_VALIDADE", p.diasValidade}, {"IMPRIME_VALIDADE", 1},
                          {"IMPRIMIR_DATA_ABATE_REPROCESSO", 0}, {"ID_PARAMETRO_LOTE", productionLot(line.id)},
                          {"ID_LAYOUT_EXP", layout}, {"ID_LAYOUT_EXP_REPROCESSO", demoClassicLayoutId(line.id)},
                          {"IMPRIME_ETIQUETA_PALLET", 0}, {"PALLET_DISTINTO", 0},
                          {"ENDERECAR_AUTOMATICAMENTE", 0}});
        }
    };
    // The date text only goes into order descriptions.
    const QString dayText = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Ids 1 to 4 follow kLines, so these orders share their line's id. The second deboning order
    // gets id 5 and priority 2.
    int id = 0;
    for (const LineSpec& line : kLines)
        order(++id, line, 1, QStringLiteral("Produção %1 %2").arg(line.descricao, dayText));
    // A second deboning order, so that the operator can choose between orders.
    order(++id, kLines[0], 2, QStringLiteral("Produção Desossa %1 - segundo turno").arg(dayText));
}

// Inserts two scale models, the station's settings row and one TCP scale item. The station row
// takes its name from options.workstation, and its printer port is options.printerFile.
void workstation(db::Connection& c, const DemoPlantOptions& options)
{
    // Model 1 is the one used by both the station row (BALANCA "GENERICA") and the scale item
    // (ID_BALANCA 1); model 2 is only listed.
    insertRow(c, QStringLiteral("ORBIS_PCP.BALANCA"),
              Row{{"ID_BALANCA", 1}, {"NOME_MODELO_BALANCA", QStringLiteral("GENERICA")},
                  {"DESCRICAO", QStringLiteral("Balança genérica")}, {"ROTINA", QStringLiteral("G")},
                  {"FORMA_ENVIO_PESO", 0}, {"POSICAO_INICIO_SEQ_PESAGEM", 0}, {"TAMANHO_SEQ_PESAGEM", 0}});
    insertRow(c, QStringLiteral("ORBIS_PCP.BALANCA"),
              Row{{"ID_BALANCA", 2}, {"NOME_MODELO_BALANCA", QStringLiteral("TOLEDO")},
                  {"DESCRICAO", QStringLiteral("Toledo")}, {"ROTINA", QStringLiteral("F")},
                  {"FORMA_ENVIO_PESO", 0}, {"POSICAO_INICIO_SEQ_PESAGEM", 0}, {"TAMANHO_SEQ_PESAGEM", 0}});

    // The station row holds the serial reader and the printer; its scale columns are the
    // defaults of the serial settings.
    const QString none = QStringLiteral("NENHUM");
    // PORTA_IMPRESSORA_1 holds a file path, so the demo station's labels go to that file instead
    // of a device.
    insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA"),
              Row{{"ID_PARAMETRO_BALANCA", 1}, {"CODIGO_EMPRESA", kEmpresa}, {"ESTACAO", options.workstation},
                  {"NOME_ALIAS", QStringLiteral("Estação de demonstração")}, {"ARMAZENA_BUFFER", 0},
                  {"BALANCA", QStringLiteral("GENERICA")}, {"SLEEP", 0}, {"CARACTER_ESTAB", QStringLiteral("E")},
                  {"CARACTER_ZERADA", QStringLiteral("M")}, {"UTILIZA_ESTABILIZACAO_BALANCA", 1},
                  {"UTILIZA_ESTABILIZACAO_BALANCAO", 1}, {"TAMANHO_STRING", 7}, {"NUMERO_DECIMAIS", 3},
                  {"INICIO_STRING", 2}, {"FIM_STRING", 3}, {"POSICOES_PESO", 2}, {"POSICOES_ESTAB", 1},
                  {"QUANTIDADE_VERIFICACAO_PESO", 3}, {"VARIACAO_VERIFICACAO_PESO", 0},
                  {"BITS_SEGUNDOS", 9600}, {"BITS_DADOS", 8}, {"BITS_PARADA", 1}, {"PARIDADE", none},
                  {"CONTROLE_FLUXO", none}, {"INTERVALO_PESO", 0},
                  {"PORTA_LEITOR", QStringLiteral("COM2")}, {"TIPO_LEITOR", QStringLiteral("S")},
                  {"STRING_INICIO_LEITOR", QVariant()}, {"STRING_FIM_LEITOR", QStringLiteral("\r\n")},
                  {"BITS_SEGUNDOS_LEITOR", 9600}, {"BITS_DADOS_LEITOR", 8}, {"BITS_PARADA_LEITOR", 1},
                  {"PARIDADE_LEITOR", none}, {"CONTROLE_FLUXO_LEITOR", none},
                  {"ENVIAR_FEEDBACK_LEITOR_SERIAL", 0}, {"ATIVA_LEITOR_2", 0}, {"UTILIZA_LEITOR_PH", 0},
                  {"USA_SPOOL_IMPRESSAO_ETIQUETA", 0}, {"TERMINAL_SEM_PORTA_SERIAL", 0}, {"UTILIZA_RFID", 0},
                  {"EQUIP_CLAS_CONFIRMACAO_AUTO", 0}, {"TROCAR_PROD_BALANCA_ZERADA", 0},
                  {"PORTA_IMPRESSORA_1", options.printerFile}, {"TERMINAL_DIF", 0},
                  {"RESOLUCAO_IMPRESSORA_ZEBRA", QStringLiteral("1")}});

    // The scale: the simulator's generic frame over TCP, STX 'E'|'M' + 7 digits (3 implied
    // decimals) + ETX; the station takes the 8 characters after STX as the frame.
    insertRow(c, QStringLiteral("ORBIS_PCP.PARAMETRO_BALANCA_ITEM"),
              Row{{"ID_PARAMETRO_BALANCA_ITEM", 1}, {"ID_PARAMETRO_BALANCA", 1}, {"ID_BALANCA", 1},
                  {"DESCRICAO", QStringLiteral("Balança TCP (simulador)")}, {"PADRAO", 1}, {"ARMAZENA_BUFFER", 0},
                  {"SLEEP", 0}, {"CARACTER_ESTAB", QStringLiteral("E")}, {"CARACTER_ZERADA", QStringLiteral("M")},
                  {"UTILIZA_ESTABILIZACAO_BALANCA", 1}, {"TAMANHO_BUFFER", 8}, {"TAMANHO_STRING", 7},
                  {"NUMERO_DECIMAIS", 3}, {"INICIO_STRING", 2}, {"FIM_STRING", 3}, {"POSICOES_PESO", 2},
                  {"POSICOES_ESTAB", 1}, {"QUANTIDADE_VERIFICACAO_PESO", 3}, {"COMANDO_LEITURA_BALANCA", 0},
                  {"PROTOCOLO_CAPTURA_PESO", 0}, {"COMUNICACAO", QStringLiteral("I")},
                  {"IP", QStringLiteral("127.0.0.1")}, {"IP_PORTA", kDemoScalePort}, {"DETECTAR_PORTA_SERIAL", 0}});
}

} // namespace

// Builds an EAN-13 check digit: characters at even indexes weigh 1 and those at odd indexes weigh
// 3. Characters after the twelfth are dropped from both the sum and the result.
QString ean13(const QString& twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < twelveDigits.size() && i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // Taking the result modulo 10 a second time maps a sum that is already a multiple of ten to 0
    // instead of 10: a sum of 77 gives 3, and a sum of 80 gives 0.
    return twelveDigits.left(12) + QString::number((10 - sum % 10) % 10);
}

// Prefers the ClientName environment variable and falls back to the machine's host name. The
// result is upper-cased in both cases.
QString thisWorkstationName()
{
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    // Rejects a value that is blank, equals "Console" or "MS Sans Serif", is shorter than four
    // characters after trimming, or contains '?' or U+00FF.
    const bool usable = !trimmed.isEmpty() && trimmed != QLatin1String("Console")
                        && trimmed != QLatin1String("MS Sans Serif") && trimmed.size() >= 4
                        && !client.contains(QLatin1Char('?')) && !client.contains(QChar(0x00FF));
    return (usable ? client : QSysInfo::machineHostName()).toUpper();
}

void createDemoPlant(db::Connection& connection, const DemoPlantOptions& options)
{
    company(connection);
    lines(connection);
    users(connection);
    lots(connection);
    // createDemoLayouts receives the line count, 4. Products and orders then ask for layout ids
    // through demoClassicLayoutId and demoZplLayoutId, so layouts are created before the rows that
    // name them.
    createDemoLayouts(connection, sizeof(kLines) / sizeof(kLines[0]));
    products(connection);
    orders(connection);
    addDemoCodes(connection);
    workstation(connection, options);
}

} // namespace etq::host
