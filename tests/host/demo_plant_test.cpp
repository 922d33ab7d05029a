// The demo plant holds together: the statements the station runs at login, product entry
// and labelling find what a first box needs.
#include "host/demo/DemoLayouts.h"
#include "host/demo/DemoPlant.h"
#include "support/HostDb.h"

#include "db/Query.h"

#include <gtest/gtest.h>

#include <memory>

using namespace etq;

namespace {

class DemoPlant : public ::testing::Test {
protected:
    // Every test gets a fresh HostDb, given the name OPERADOR, with a demo plant built into it
    // before the test body runs, so no test sees rows another test inserted. OPERADOR is also the
    // user the lot and reversal tests look for.
    DemoPlant() : db(QStringLiteral("OPERADOR"))
    {
        host::DemoPlantOptions options;
        // The workstation name and printer file set here are what the workstation test looks up by
        // NOME_ESTACAO and expects back in PORTA_IMPRESSORA_1.
        options.workstation = QStringLiteral("ESTACAO-DEMO");
        options.printerFile = QStringLiteral("/tmp/impressora.txt");
        host::createDemoPlant(db.connection(), options);
    }

    // Builds a query on the fixture's connection and binds each map entry as a named parameter. It
    // returns the query unopened, so the caller decides when to open it and where to move the
    // cursor.
    std::unique_ptr<db::Query> query(const QString& sql, const QVariantMap& params = {})
    {
        auto q = std::make_unique<db::Query>(db.connection());
        q->setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q->setParam(it.key(), it.value());
        return q;
    }

    test::HostDb db;
};

} // namespace

TEST_F(DemoPlant, TheOperatorSeesFourLinesEachWithAnActiveOrder)
{
    // Key set 0 with every process type, as the login fills it for a user with all rights.
    for (const char* tipo : {"D", "M", "T", "E", "I"})
        db.exec(QStringLiteral("INSERT INTO ORBIS.CLAUSULA_IN (CHAVE, CARACTER) VALUES (0, :t)"),
                {{"t", QString::fromLatin1(tipo)}});
    // The lines query keeps a line only when it is active, its company passes PERMISSAO_EMPRESA,
    // it is linked to TRIM(USER) in USUARIO_LINHA_PRODUCAO, it belongs to the company bound below
    // and its TIPO_PROCESSO is in key set 0. All five filters must hold for four rows to come
    // back.
    db::Query lines(db.connection());
    lines.setSql(QStringLiteral(
        "SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.TIPO_PROCESSO, L.DESCRICAO\n"
        "  FROM ORBIS_PCP.LINHA_PRODUCAO L, ORBIS_FIS.EMPRESA E, ORBIS_PCP.USUARIO_LINHA_PRODUCAO U\n"
        " WHERE L.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND L.ATIVA = 1\n"
        "   AND ORBIS.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
        "   AND L.ID_LINHA_PRODUCAO = U.ID_LINHA_PRODUCAO AND U.USUARIO = TRIM(USER)\n"
        "   AND L.CODIGO_EMPRESA = :codigo_empresa\n"
        "   AND L.TIPO_PROCESSO IN (SELECT CARACTER FROM ORBIS.CLAUSULA_IN WHERE CHAVE = 0)\n"
        " ORDER BY DESCRICAO"));
    // The company is read from PKG_ORBIS.Get_Empresa, so the four expected lines are those of the
    // company that function reports.
    lines.setParam(QStringLiteral("codigo_empresa"),
                   db.scalar(QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual")));
    lines.open();
    // ASSERT stops the test on a wrong count, so the per-line loop below never runs over the wrong
    // set of lines.
    ASSERT_EQ(lines.recordCount(), 4);
    QStringList types;
    for (lines.first(); !lines.eof(); lines.next()) {
        types << lines.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString();
        // An order counts as active when it has no DATA_ENCERRAMENTO and at least one hour-history
        // row that is still open (DATA_FIM null) with SITUACAO A or S. On failure the line's
        // DESCRICAO is printed to name the line that lacks one.
        db::Query active(db.connection());
        active.setSql(QStringList{
            QStringLiteral("SELECT DISTINCT H.ID_TABELA_PCP"), QStringLiteral("FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP H,"),
            QStringLiteral("ORBIS_PCP.TABELA_PCP T"), QStringLiteral("WHERE T.ID_TABELA_PCP = H.ID_TABELA_PCP"),
            QStringLiteral("AND H.SITUACAO IN ('A','S')"), QStringLiteral("AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
            QStringLiteral("AND T.DATA_ENCERRAMENTO IS NULL"), QStringLiteral("AND H.DATA_FIM IS NULL")});
        active.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
        active.open();
        EXPECT_FALSE(active.isEmpty()) << lines.fieldByName(QStringLiteral("DESCRICAO")).asString().toStdString();
    }
    // Sorting removes the ORDER BY DESCRICAO order from the comparison. The expected list holds
    // four of the five key-set types, so no line the operator sees has type I.
    types.sort();
    EXPECT_EQ(types, (QStringList{QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("T")}));
}

TEST_F(DemoPlant, TheDeboningLineWorksInManuallyWeighedSteps)
{
    // Line id 1 must have exactly two steps whose output is weighed manually (PESAGEM_SAIDA 'M'),
    // read in SEQUENCIA order.
    auto q = query(QStringLiteral(
        "SELECT LP.ID_LINHA_PRODUCAO_PROCESSO, P.ID_PROCESSO, P.DESCRICAO DESCRICAO_PROCESSO, LP.IMPRIMIR_ETIQUETA\n"
        "  FROM ORBIS_PCP.PROCESSO P, ORBIS_PCP.LINHA_PRODUCAO_PROCESSO LP\n"
        " WHERE P.ID_PROCESSO = LP.ID_PROCESSO AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
        "   AND LP.PESAGEM_SAIDA = 'M' ORDER BY LP.SEQUENCIA"),
        {{"ID_LINHA_PRODUCAO", 1}});
    q->open();
    EXPECT_EQ(q->recordCount(), 2);
    // Exactly one line in the whole plant is flagged as having production steps.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"), QStringLiteral("POSSUI_ETAPAS_PRODUCAO = 1")), 1);
}

TEST_F(DemoPlant, EveryProductHasAnEanOfTheCompanyAndItsOrdersMatchItsOrigin)
{
    // The inner join keeps only products that have a company-1 EAN with PADRAO '13'. A row count
    // equal to the product count means none is left out, unless one product had two such EANs
    // while another had none.
    auto products = query(QStringLiteral("SELECT P.CODIGO_PRODUTO, E.CODIGO_EAN FROM ORBIS_VEN.PRODUTO P "
                                         "JOIN ORBIS_VEN.PRODUTO_EAN E ON E.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO "
                                         "WHERE E.CODIGO_EMPRESA = 1 AND E.PADRAO = '13'"));
    products->open();
    EXPECT_EQ(products->recordCount(), db.count(QStringLiteral("ORBIS_VEN.PRODUTO")));
    for (products->first(); !products->eof(); products->next()) {
        const QString ean = products->field(1).asString();
        // Recomputing the check digit from the first twelve digits must give back the stored code,
        // so every stored EAN ends in a valid check digit.
        EXPECT_EQ(ean, host::ean13(ean.left(12)));
        // The EAN lookup of product entry finds the product.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT P.CODIGO_PRODUTO FROM ORBIS_VEN.PRODUTO P, ORBIS_VEN.PRODUTO_EAN E "
                                           "WHERE P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO AND E.CODIGO_EMPRESA = 1 "
                                           "AND E.PADRAO = '13' AND E.CODIGO_EAN = :ean"),
                            {{"ean", ean}}).toLongLong(),
                  products->field(0).asInteger());
    }
    // Product details come only when the order's origin is the product's line origin.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP I JOIN ORBIS_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP "
                                      "JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                      "JOIN ORBIS_VEN.LINHA L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"),
                       QStringLiteral("NVL(T.ORIGEM, L.ORIGEM) <> L.ORIGEM")),
              0);
}

TEST_F(DemoPlant, OrdersAreStartedAndTheirItemsHaveActiveLayoutsAndLots)
{
    // The demo plant holds exactly five orders. Each one must report the situation Iniciada from
    // the package function, which is called once per ID.
    auto orders = query(QStringLiteral("SELECT ID_TABELA_PCP FROM ORBIS_PCP.TABELA_PCP"));
    orders->open();
    ASSERT_EQ(orders->recordCount(), 5);
    for (orders->first(); !orders->eof(); orders->next())
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(:id) S FROM DUAL"),
                            {{"id", orders->field(0).value()}}).toString(),
                  QStringLiteral("Iniciada"));
    // The left join turns an item with no layout, or with a layout id that has no row, into a null
    // ATIVO. NVL makes that null 0, so such items fail the check just as inactive layouts do.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP I LEFT JOIN ORBIS_VEN.LAYOUT_EXP L ON L.ID_LAYOUT_EXP = I.ID_LAYOUT_EXP"),
                       QStringLiteral("NVL(L.ATIVO, 0) <> 1")),
              0);
    // In the same way, an item whose ID_PARAMETRO_LOTE is null or matches no lot row leaves
    // T.ID_PARAMETRO_LOTE null and is counted as a failure.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP I LEFT JOIN ORBIS_PCP.PARAMETRO_LOTE T "
                                      "ON T.ID_PARAMETRO_LOTE = I.ID_PARAMETRO_LOTE"),
                       QStringLiteral("T.ID_PARAMETRO_LOTE IS NULL")),
              0);
    // Four layouts set NOVO_LAYOUT with a label text and four leave NOVO_LAYOUT at 0 or null.
    // Through NVL, a null flag counts as 0 in the second check.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"), QStringLiteral("NOVO_LAYOUT = 1 AND LAYOUT_ETIQUETA IS NOT NULL")), 4);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"), QStringLiteral("NVL(NOVO_LAYOUT, 0) = 0")), 4);
}

TEST_F(DemoPlant, EveryOriginHasALotForEachOperationTheUsersMayUse)
{
    // Twelve combinations, four origins by three operations, each need at least one company-1 lot
    // linked to OPERADOR. LIKE without wildcards matches the name exactly, and a failure prints
    // the pair that has no lot.
    for (const char* origem : {"P", "E", "M", "T"})
        for (const char* operacao : {"PR", "RE", "RP"}) {
            auto q = query(QStringLiteral(
                "SELECT t.Numero_Lote \"Número do Lote\", T.DESCRICAO \"Descrição\", t.operacao \"Operação\", t.id_parametro_lote "
                "FROM ORBIS_PCP.PARAMETRO_LOTE t, ORBIS_PCP.PARAMETRO_LOTE_USUARIO u "
                "WHERE T.CODIGO_EMPRESA = :codigo_empresa AND t.id_parametro_lote = u.id_parametro_lote "
                "AND t.Origem = :origem AND t.operacao = :operacao AND u.usuario LIKE :username"),
                {{"codigo_empresa", 1}, {"origem", QString::fromLatin1(origem)},
                 {"operacao", QString::fromLatin1(operacao)}, {"username", QStringLiteral("OPERADOR")}});
            q->open();
            EXPECT_FALSE(q->isEmpty()) << origem << " " << operacao;
        }
}

TEST_F(DemoPlant, TheWorkstationHasATcpScaleAndASerialReader)
{
    // The left joins keep the workstation row even when it has no scale item, or when its item
    // names no scale. NVL(PBI.PADRAO,1) lets that missing item through and otherwise keeps only
    // the default item; NVL(B.ROTINA,'G') supplies the routine when no scale matches.
    auto q = query(QStringLiteral(
        "SELECT PBI.COMUNICACAO, PBI.IP, PBI.IP_PORTA, P.TIPO_LEITOR, P.PORTA_LEITOR, P.PORTA_IMPRESSORA_1, "
        "NVL(B.ROTINA, 'G') ROTINA "
        "FROM ORBIS_PCP.PARAMETRO_BALANCA P "
        "LEFT JOIN ORBIS_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA "
        "LEFT JOIN ORBIS_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA "
        "WHERE P.ESTACAO = :NOME_ESTACAO AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND NVL(PBI.PADRAO,1) = 1"),
        {{"NOME_ESTACAO", QStringLiteral("ESTACAO-DEMO")}, {"CODIGO_EMPRESA", 1}});
    q->open();
    // One row means the workstation has a single default scale item. Fields are read by position
    // in SELECT order, from COMUNICACAO at 0 to ROTINA at 6.
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->field(0).asString(), QStringLiteral("I"));
    EXPECT_EQ(q->field(1).asString(), QStringLiteral("127.0.0.1"));
    // The port is compared with the shared kDemoScalePort constant, so the test follows any change
    // to it.
    EXPECT_EQ(q->field(2).asInteger(), host::kDemoScalePort);
    EXPECT_EQ(q->field(3).asString(), QStringLiteral("S"));
    EXPECT_FALSE(q->field(4).asString().isEmpty());
    EXPECT_EQ(q->field(5).asString(), QStringLiteral("/tmp/impressora.txt"));
    EXPECT_EQ(q->field(6).asString(), QStringLiteral("G"));
}

TEST_F(DemoPlant, BothUsersHaveReversalRights)
{
    // Both users must have one reversal row each, with permission type T or U and a FORMA_LEITURA
    // set. The plant also holds exactly two employees.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.PARAMETRO_USUARIO_ESTORNO"),
                       QStringLiteral("CODIGO_EMPRESA = 1 AND TIPO_PERMISSAO_ESTORNO IN ('T', 'U') AND FORMA_LEITURA IS NOT NULL "
                                      "AND USUARIO IN ('OPERADOR', 'SUPERVISOR')")),
              2);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_RH.FUNCIONARIO")), 2);
}

TEST_F(DemoPlant, TheLabelQueryFindsARecordedBox)
{
    // A box as the label job would record it on the offal line.
    db.insert(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"),
              {{"ID_LOTE_ENTRADA", 1}, {"NUMERO_CAIXA", QStringLiteral("000000001")}, {"SEQUENCIAL_PRODUTO", 6},
               {"ID_LINHA_PRODUCAO", 3}, {"ID_TABELA_PCP", 3}, {"PESO", 12.5}, {"TARA_TOTAL", 0.53},
               {"QUANTIDADE", 2}, {"DATA_PRODUCAO", QDateTime(QDate::currentDate(), QTime(0, 0))},
               {"DATA_VALIDADE", QDateTime(QDate::currentDate().addDays(365), QTime(0, 0))}, {"PRODUCAO", 1}});
    for (const int layout : {host::demoClassicLayoutId(3), host::demoZplLayoutId(3)}) {
        auto q = query(db.scalar(QStringLiteral("SELECT SQL FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                                 {{"id", layout}}).toString(),
                       {{"NUMERO_CAIXA", QStringLiteral("000000001")}});
        q->open();
        // The layout id is printed on failure to tell the two layouts apart.
        ASSERT_EQ(q->recordCount(), 1) << layout;
        EXPECT_EQ(q->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("FIGADO BOVINO CONGELADO"));
        EXPECT_EQ(q->fieldByName(QStringLiteral("SIF")).asString(), QStringLiteral("1234"));
    }
    auto zpl = query(db.scalar(QStringLiteral("SELECT SQL FROM ORBIS_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :id"),
                               {{"id", host::demoZplLayoutId(3)}}).toString(),
                     {{"NUMERO_CAIXA", QStringLiteral("000000001")}});
    zpl->open();
    // The ZPL query renders PESO 12.5 as text with a comma and three decimals, 12,500.
    EXPECT_EQ(zpl->fieldByName(QStringLiteral("PESO_TEXTO")).asString(), QStringLiteral("12,500"));
    // Every data field of the classic layouts names a column of their query.
    auto fields = query(QStringLiteral(
        "SELECT DISTINCT C.CONTEUDO FROM ORBIS_VEN.LAYOUT_EXP_CAMPO C "
        "JOIN ORBIS_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = C.ID_LAYOUT_EXP_REGISTRO "
        "WHERE C.TIPO = 'V'"));
    fields->open();
    // Each distinct CONTEUDO of a TIPO 'V' field, taken from every layout record, is looked up as
    // a column of this opened result. A negative index means the column is missing, and the
    // failing name is printed.
    auto data = query(host::demoLabelSql(), {{"NUMERO_CAIXA", QStringLiteral("000000001")}});
    data->open();
    for (fields->first(); !fields->eof(); fields->next())
        EXPECT_GE(data->fieldIndex(fields->field(0).asString()), 0) << fields->field(0).asString().toStdString();
}
