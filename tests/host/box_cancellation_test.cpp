// A box whose label could not be printed is deleted with a motive, and the host keeps a
// record of it; other deletes leave no record.
#include "support/HostDb.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using namespace etq;

namespace {

// The cancellation block as the label job writes it (doubled colons for assignments).
const QString kCancel = QStringLiteral(
    " BEGIN \n"
    "   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1; \n"
    "   orbis_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo; \n"
    "   delete orbis_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada; \n"
    "   orbis_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0; \n"
    " EXCEPTION \n"
    "   WHEN OTHERS THEN \n"
    "     RAISE; \n"
    " END; ");

} // namespace

// The block sets the package's cancelling flag and motive, deletes the box, then clears the flag.
// The box's row must be copied into LOTE_ENTRADA_NAO_IMPRESSO with its number, weight, motive,
// user "OPERADOR" and order id.
TEST(BoxCancellation, ADeletedBoxIsRecordedWithItsMotive)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());
    const qint64 box = db.box(order, {{"NUMERO_CAIXA", QStringLiteral("000000077")}, {"PESO", 8.5}});
    // The box id is bound as a double, while the motive is bound as text.
    db.exec(kCancel, {{"motivo", QStringLiteral("04-Falha na impressão")}, {"id_lote_entrada", double(box)}});

    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA")), 0);
    db::Query q(db.connection());
    q.setSql(QStringLiteral("SELECT ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO, MOTIVO, USUARIO_EXCLUSAO, ID_TABELA_PCP "
                            "FROM ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), box);
    EXPECT_EQ(q.field(1).asString(), QStringLiteral("000000077"));
    EXPECT_DOUBLE_EQ(q.field(2).asFloat(), 8.5);
    EXPECT_EQ(q.field(3).asString(), QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(q.field(4).asString(), QStringLiteral("OPERADOR"));
    // ID_TABELA_PCP holds the order the box belonged to.
    EXPECT_EQ(q.field(5).asInteger(), order.order);
    // After the block the flag must be back at 0, so that later deletes in the same session are
    // not recorded.
    EXPECT_EQ(db.connection().packageVariable(QStringLiteral("ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO")).toInt(),
              0);
}

// Deleting without setting the flag removes both boxes and must leave no record in
// LOTE_ENTRADA_NAO_IMPRESSO.
TEST(BoxCancellation, AnOrdinaryDeleteLeavesNoRecord)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());
    db.box(order);
    db.box(order);
    db.exec(QStringLiteral("DELETE ORBIS_PCP.LOTE_ENTRADA"));
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO")), 0);
}

// Of the two boxes, only the one named in :id_lote_entrada is deleted and recorded, and the first
// box stays in LOTE_ENTRADA.
TEST(BoxCancellation, OnlyTheDeletedBoxIsRecorded)
{
    test::HostDb db;
    const auto order = db.order(db.line(), db.product());
    db.box(order);
    const qint64 second = db.box(order);
    db.exec(kCancel, {{"motivo", QStringLiteral("02-sem dados")}, {"id_lote_entrada", double(second)}});
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA")), 1);
    // Counts only the record rows whose ID_LOTE_ENTRADA equals the bound id of the second box.
    EXPECT_EQ(db.count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"), QStringLiteral("ID_LOTE_ENTRADA = :b"),
                       {{"b", second}}),
              1);
}
