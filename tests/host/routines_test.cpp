// The host routines the module calls, through the SQL and blocks the module writes.
#include "support/HostDb.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq;

namespace {

// Calls the named function of PKG_HISTORICO_HORAS_TABELA_PCP for one order, with the id bound as
// :id. The function name is pasted into the SQL text, so only the fixed names these tests pass go
// there.
QVariant history(test::HostDb& db, qint64 order, const char* function)
{
    return db.scalar(QStringLiteral("SELECT ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.%1(:id) S FROM DUAL")
                         .arg(QLatin1String(function)),
                     {{"id", order}});
}

} // namespace

// Two companies are added. Before SET_EMPRESA is called, Get_Empresa returns 1; after
// SET_EMPRESA(2) the same session returns 2.
TEST(HostRoutines, SessionCompanyIsSetOrTheUsersDefault)
{
    test::HostDb db;
    db.company({{"CODIGO_EMPRESA", 1}});
    db.company({{"CODIGO_EMPRESA", 2}});
    EXPECT_EQ(db.scalar(QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual")).toLongLong(), 1);
    db.exec(QStringLiteral("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:empresa); END;"), {{"empresa", 2}});
    EXPECT_EQ(db.scalar(QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual")).toLongLong(), 2);
}

TEST(HostRoutines, SessionCompanyIsNullForAUserWithoutCompanies)
{
    test::HostDb db;
    // With no company added, the function returns NULL, not 0.
    EXPECT_TRUE(db.scalar(QStringLiteral("select ORBIS.PKG_ORBIS.Get_Empresa EMPRESA from dual")).isNull());
}

TEST(HostRoutines, NlsParametersAreSetForTheSession)
{
    test::HostDb db;
    // The procedure's effect is read back through the package variables of the connection, not
    // through a query.
    db.exec(QStringLiteral("BEGIN ORBIS.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(db.connection().packageVariable(QStringLiteral("ORBIS.PKG_ORBIS.V_NLS_DATE_FORMAT")).toString(),
              QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(db.connection().packageVariable(QStringLiteral("ORBIS.PKG_ORBIS.V_NLS_NUMERIC_CHARACTERS")).toString(),
              QStringLiteral(",."));
}

TEST(HostRoutines, CompanyPermissionComesFromTheUsersCompanies)
{
    test::HostDb db;
    // Company 1 goes through the fixture's company helper. Company 2 is only a row in
    // ORBIS_FIS.EMPRESA, so the permission function gives 1 for the first and 0 for the second.
    db.company({{"CODIGO_EMPRESA", 1}});
    db.insert(QStringLiteral("ORBIS_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", QStringLiteral("Outra")}});
    const QString sql = QStringLiteral("SELECT ORBIS.PERMISSAO_EMPRESA(:e) P FROM DUAL");
    EXPECT_EQ(db.scalar(sql, {{"e", 1}}).toInt(), 1);
    EXPECT_EQ(db.scalar(sql, {{"e", 2}}).toInt(), 0);
    // As the login uses it: in a condition.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_FIS.EMPRESA E"), QStringLiteral("ORBIS.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1")),
              1);
}

TEST(HostRoutines, ErrorTextsAreTranslatedOrComeBackUnchanged)
{
    test::HostDb db;
    // TRECHO is the fragment searched for in the error text, and MENSAGEM is what replaces the
    // whole text when it is found.
    db.insert(QStringLiteral("ORBIS.MENSAGEM_ERRO"),
              {{"ID_MENSAGEM_ERRO", 1}, {"TRECHO", QStringLiteral("ORA-00001")},
               {"MENSAGEM", QStringLiteral("Registro já existe.")}});
    // The bind is named "1" to match the positional-style :1 in the statement.
    const QString sql = QStringLiteral("select orbis.pkg_erro.mensagem_erro(:1) mensagem from dual");
    EXPECT_EQ(db.scalar(sql, {{"1", QStringLiteral("ORA-00001: unique constraint violated")}}).toString(),
              QStringLiteral("Registro já existe."));
    // No stored fragment occurs in this text, so it comes back exactly as given.
    EXPECT_EQ(db.scalar(sql, {{"1", QStringLiteral("Access violation at address 0")}}).toString(),
              QStringLiteral("Access violation at address 0"));
}

TEST(HostRoutines, AccountingInconsistenciesAreRecordedThenCleared)
{
    test::HostDb db;
    db.insert(QStringLiteral("ORBIS_FIS.INCONSISTENCIA_PENDENTE"),
              {{"ID_INCONSISTENCIA_PENDENTE", 1}, {"CODIGO_EMPRESA", 1}, {"CHAVE", QStringLiteral("NF 10")},
               {"ESPECIE", QStringLiteral("PRD")}, {"DESCRICAO_ERRO", QStringLiteral("Conta não parametrizada")}});
    // grava_inconsistencia copies the pending row into INCONSISTENCIA_CONTABILIZACAO with the same
    // CHAVE, so one row is found for 'NF 10'.
    db.exec(QStringLiteral("BEGIN\n  ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\nEND;"));
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO"), QStringLiteral("CHAVE = 'NF 10'")), 1);
    // The DELETE in this block only empties INCONSISTENCIA_CONTABILIZACAO. The pending table
    // ending empty is therefore the work of zera_inconsistencia.
    db.exec(QStringLiteral("BEGIN\n  ORBIS_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;\n"
                           "  DELETE ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO;\nEND;"));
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_FIS.INCONSISTENCIA_PENDENTE")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
}

TEST(HostRoutines, DetectedSerialPortIsStoredForTheScale)
{
    test::HostDb db;
    // The scale starts with COM3, so reading COM7 afterwards shows that the routine wrote it.
    const qint64 scale = db.scale(db.deviceParameters(), {{"PORTA", QStringLiteral("COM3")}});
    db.exec(QStringLiteral("begin orbis_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca("
                           ":p_id_parametro_balanca_item, :p_porta); end;"),
            {{"p_id_parametro_balanca_item", double(scale)}, {"p_porta", QStringLiteral("COM7")}});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT PORTA FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM")).toString(),
              QStringLiteral("COM7"));
}

TEST(HostRoutines, OrderSituationFollowsItsHoursHistory)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());   // started now
    // A just-started order reads 'Iniciada', and its latest history situation is 'A'.
    EXPECT_EQ(history(db, order.order, "SITUACAO_TABELA_PCP").toString(), QStringLiteral("Iniciada"));
    EXPECT_EQ(history(db, order.order, "SITUACAO_HISTORICO").toString(), QStringLiteral("A"));

    // Stopped for a while ('S') still counts as started.
    db.update(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"), {{"SITUACAO", QStringLiteral("S")}},
              QStringLiteral("ID_TABELA_PCP = :o"), {{"o", order.order}});
    EXPECT_EQ(history(db, order.order, "SITUACAO_TABELA_PCP").toString(), QStringLiteral("Iniciada"));
    EXPECT_EQ(history(db, order.order, "SITUACAO_HISTORICO").toString(), QStringLiteral("S"));

    // Once every history row has ended the order is no longer started.
    db.exec(QStringLiteral("UPDATE ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP SET DATA_FIM = SYSDATE, SITUACAO = 'F'"));
    EXPECT_EQ(history(db, order.order, "SITUACAO_TABELA_PCP").toString(), QStringLiteral("Parada"));
    EXPECT_EQ(history(db, order.order, "SITUACAO_HISTORICO").toString(), QStringLiteral("F"));

    // A second order whose history rows are deleted has never started. It reads 'Não Iniciada',
    // its history situation is NULL, and an order id that does not exist (999) gives NULL.
    const auto fresh = db.order(db.line(), db.product());
    db.exec(QStringLiteral("DELETE FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP WHERE ID_TABELA_PCP = :o"),
            {{"o", fresh.order}});
    EXPECT_EQ(history(db, fresh.order, "SITUACAO_TABELA_PCP").toString(), QStringLiteral("Não Iniciada"));
    EXPECT_TRUE(history(db, fresh.order, "SITUACAO_HISTORICO").isNull());
    EXPECT_TRUE(history(db, 999, "SITUACAO_TABELA_PCP").isNull());
}

TEST(HostRoutines, OrderSituationWorksInsideAQueryCondition)
{
    test::HostDb db;
    const qint64 line = db.line();
    // Both orders share one line. Only the idle one loses its history, so exactly the started
    // order passes both conditions.
    const auto started = db.order(line, db.product());
    const auto idle = db.order(line, db.product());
    db.exec(QStringLiteral("DELETE FROM ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP WHERE ID_TABELA_PCP = :o"),
            {{"o", idle.order}});
    db::Query q(db.connection());
    // The package functions are called once per row inside WHERE, the way the module filters
    // orders.
    q.setSql(QStringLiteral(
        "SELECT T.ID_TABELA_PCP FROM ORBIS_PCP.TABELA_PCP T "
        "WHERE ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(T.ID_TABELA_PCP) = 'Iniciada' "
        "AND ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO(T.ID_TABELA_PCP) IN ('A', 'S')"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), started.order);
}

TEST(HostRoutines, OrdersAreVisibleInTheShiftOfTheirOwnLine)
{
    test::HostDb db;
    const qint64 line = db.line();
    const qint64 other = db.line();
    const auto order = db.order(line, db.product());
    // nvl(..., 1) turns a NULL answer into 1 (visible). So the check for the other line shows that
    // the function returns a real 0, not NULL.
    const QString sql = QStringLiteral(
        "SELECT nvl(orbis_pcp.pkg_linha_producao.visualizaOpTurno(:op, :linha, 'I'), 1) V FROM DUAL");
    EXPECT_EQ(db.scalar(sql, {{"op", order.order}, {"linha", line}}).toInt(), 1);
    EXPECT_EQ(db.scalar(sql, {{"op", order.order}, {"linha", other}}).toInt(), 0);
}

TEST(HostRoutines, AnOrderClosesOnlyWhenEveryItemIsConcluded)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());
    // The order now has two items: the fixture's item and this second one.
    const qint64 second = db.item(order.order, db.product());
    // The block commits by itself, so the close is kept even without a commit from the test.
    const QString close = QStringLiteral(
        " begin /*PRG# 4902*/ \n orbis_pcp.pkg_tabela_pcp.encerra_ordem_producao(:id_tabela_pcp); \n commit; \n end; ");
    db.update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"SITUACAO", QStringLiteral("C")}},
              QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", order.item}});
    // With only the first item concluded, the close leaves DATA_ENCERRAMENTO NULL.
    db.exec(close, {{"id_tabela_pcp", order.order}});
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.TABELA_PCP"), QStringLiteral("DATA_ENCERRAMENTO IS NULL")), 1);

    db.update(QStringLiteral("ORBIS_PCP.ITEM_TABELA_PCP"), {{"SITUACAO", QStringLiteral("C")}},
              QStringLiteral("ID_ITEM_TABELA_PCP = :i"), {{"i", second}});
    db.exec(close, {{"id_tabela_pcp", order.order}});
    // Once both items are concluded, the order is closed with SITUACAO 'E'. Every history row gets
    // its DATA_FIM, so the situation function reads 'Encerrada'.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.TABELA_PCP"),
                       QStringLiteral("DATA_ENCERRAMENTO IS NOT NULL AND SITUACAO = 'E'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.HISTORICO_HORAS_TABELA_PCP"), QStringLiteral("DATA_FIM IS NULL")), 0);
    EXPECT_EQ(history(db, order.order, "SITUACAO_TABELA_PCP").toString(), QStringLiteral("Encerrada"));
}

TEST(HostRoutines, ReversalMarksTheBoxWithItsReason)
{
    test::HostDb db;
    const qint64 box = db.box(db.order(db.line(), db.product()));
    db.exec(QStringLiteral("begin orbis_pcp.pkg_lote_entrada.estorna_lote_entrada(:id_lote_entrada, :id_motivo_estorno); end;"),
            {{"id_lote_entrada", double(box)}, {"id_motivo_estorno", 2.0}});
    db::Query q(db.connection());
    q.setSql(QStringLiteral("SELECT ESTORNO, ID_MOTIVO_ESTORNO, USUARIO_ESTORNO, DATA_ESTORNO FROM ORBIS_PCP.LOTE_ENTRADA"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_EQ(q.field(1).asInteger(), 2);
    // The reversing user is the fixture's session user, upper-case OPERADOR.
    EXPECT_EQ(q.field(2).asString(), QStringLiteral("OPERADOR"));
    EXPECT_TRUE(q.field(3).asDateTime().isValid());
    // Twice is a database error, and an unknown box too.
    EXPECT_THROW(db.exec(QStringLiteral("begin orbis_pcp.pkg_lote_entrada.estorna_lote_entrada(:a, :b); end;"),
                         {{"a", double(box)}, {"b", 2.0}}),
                 db::DbError);
    EXPECT_THROW(db.exec(QStringLiteral("begin orbis_pcp.pkg_lote_entrada.estorna_lote_entrada(:a, :b); end;"),
                         {{"a", 999.0}, {"b", 2.0}}),
                 db::DbError);
}

TEST(HostRoutines, ReversalWaitsForApprovalWhenTheWorkflowIsOn)
{
    test::HostDb db;
    // UTILIZA_WF_PRODUCAO = 1 switches the reversal from marking the box to asking for approval.
    db.insert(QStringLiteral("ORBIS.CONFIG_ORBIS"), {{"ID_CONFIG_ORBIS", 1}, {"UTILIZA_WF_PRODUCAO", 1}});
    const qint64 box = db.box(db.order(db.line(), db.product()));
    db.exec(QStringLiteral("begin orbis_pcp.pkg_lote_entrada.estorna_lote_entrada(:a, :b); end;"),
            {{"a", double(box)}, {"b", QVariant()}});
    // The box is not marked: ESTORNO stays NULL or 0. Instead one request with SITUACAO 'P' is
    // made for it.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"), QStringLiteral("NVL(ESTORNO, 0) = 0")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.SOLICITACAO_ESTORNO"),
                       QStringLiteral("ID_LOTE_ENTRADA = :b AND SITUACAO = 'P'"), {{"b", box}}),
              1);
}

TEST(HostRoutines, ManufacturingStepsOfABoxAreUndone)
{
    test::HostDb db;
    const qint64 box = db.box(db.order(db.line(), db.product()));
    // Row 1 belongs to the box and row 2 to another id (box + 100). Only row 1 may go, which
    // leaves a count of 1.
    for (int i = 1; i <= 2; ++i)
        db.insert(QStringLiteral("ORBIS_PCP.SAIDA_PRODUCAO_PROCESSOS"),
                  {{"ID_SAIDA_PRODUCAO_PROCESSOS", i}, {"ID_LOTE_ENTRADA", i == 1 ? box : box + 100}});
    db.exec(QStringLiteral("BEGIN ORBIS_PCP.PKG_LOTE_ENTRADA.APAGAR_PROCESSOS_FABRICACAO(:ID_LOTE_ENTRADA); END;"),
            {{"ID_LOTE_ENTRADA", double(box)}});
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.SAIDA_PRODUCAO_PROCESSOS")), 1);
}

TEST(HostRoutines, AStockMovementIsInsertedFromTheSeventeenValues)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());
    // The box gets its own number and weight, so the movement's NUMERO_CAIXA and PESO can be
    // traced back to it.
    const qint64 box = db.box(order, {{"NUMERO_CAIXA", QStringLiteral("000000042")}, {"PESO", 12.345}});
    // The reprocess block of the label job: read the previous box, mark it, post it.
    db.exec(QStringLiteral(
        "BEGIN\n"
        "  orbis_pcp.pkg_conta_corrente_lote.incluir(:id, null, null, null, null, null, :produto, :almox,\n"
        "      :caixa, :data, :peso, :id, :tipo, :especie, null, 'S', 0);\n"
        "END;"),
        {{"id", double(box)}, {"produto", 1.0}, {"almox", 11.0}, {"caixa", QStringLiteral("000000042")},
         {"data", QDateTime(QDate::currentDate(), QTime(0, 0))}, {"peso", 12.345}, {"tipo", 1.0},
         {"especie", QStringLiteral("PRD")}});
    db::Query q(db.connection());
    // The window trunc(SYSDATE) to trunc(SYSDATE) + 0.99999 covers today: 0.99999 of a day is
    // 86399.1 seconds, i.e. up to 23:59:59.
    q.setSql(QStringLiteral("SELECT ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, ESTORNO, QUANTIDADE, ESPECIE_MOVIMENTO, "
                            "ID_NOTA_FISCAL FROM ORBIS_PCP.CONTA_CORRENTE_LOTE "
                            "WHERE DATA_CRIACAO BETWEEN trunc(SYSDATE) AND (trunc(SYSDATE)+0.99999)"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), box);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("000000042"));
    EXPECT_DOUBLE_EQ(q.field(2).asFloat(), 12.345);
    // ESTORNO 'S' and QUANTIDADE 0 are expected to match the 'S' and 0 passed at the end of the
    // call.
    EXPECT_EQ(q.field(3).asString(), QStringLiteral("S"));
    EXPECT_EQ(q.field(4).asInteger(), 0);
    EXPECT_EQ(q.field(5).asString(), QStringLiteral("PRD"));
    EXPECT_TRUE(q.field(6).isNull());
}

TEST(HostRoutines, APalletIsPutAtItsAddress)
{
    test::HostDb db;
    // The pallet starts in situation 'I' with no address; the routine must fill both
    // ID_ENDERECO_ALMOXARIFADO and ID_CAMARA.
    db.insert(QStringLiteral("ORBIS_PCP.PALLET"), {{"ID_PALLET", 5}, {"SITUACAO", QStringLiteral("I")}});
    db.exec(QStringLiteral("begin orbis_pcp.pkg_pallet.alocar_pallet(:id_pallet, :id_endereco, :id_camara); end;"),
            {{"id_pallet", 5.0}, {"id_endereco", 70.0}, {"id_camara", 3.0}});
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.PALLET"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 70 AND ID_CAMARA = 3")),
              1);
}

TEST(HostRoutines, LayoutUseIsRecorded)
{
    test::HostDb db;
    const qint64 layout = db.layout();
    db.exec(QStringLiteral(" begin \n   orbis_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; "),
            {{"id_layout_exp", double(layout)}});
    // Only DATA_UTILIZACAO being set is checked, not its value.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_VEN.LAYOUT_EXP"), QStringLiteral("DATA_UTILIZACAO IS NOT NULL")), 1);
}

TEST(HostRoutines, PackagingWeightCountsPiecesAndTheOrderTare)
{
    test::HostDb db;
    const qint64 product = db.product({{"EMBALAGEM_INDIVIDUAL", 0.01}, {"EMBALAGEM_COLETIVA", 0.2}});
    // The fixture's packaging weighs 0.5.
    const QString sql = QStringLiteral("SELECT orbis_ven.peso_bruto_produto(:seq, 0, :pc, 1, :tara) T FROM DUAL");
    // For 10 pieces with no tare: packaging 0.5 + 10 × 0.01 + collective 0.2 = 0.8.
    EXPECT_NEAR(db.scalar(sql, {{"seq", product}, {"pc", 10}, {"tara", 0}}).toDouble(), 0.5 + 0.1 + 0.2, 1e-9);
    // A tare of 1.5 takes the place of the packaging's 0.5: 1.5 + 0.1 + 0.2 = 1.8.
    EXPECT_NEAR(db.scalar(sql, {{"seq", product}, {"pc", 10}, {"tara", 1.5}}).toDouble(), 1.5 + 0.1 + 0.2, 1e-9);
    // An unknown product (999) gives NULL rather than a weight made only of the tare.
    EXPECT_TRUE(db.scalar(sql, {{"seq", 999}, {"pc", 1}, {"tara", 0}}).isNull());
}
