// The station's own SQL, as the label recording and the station screens send it, on a
// host database built for each case: ROWNUM in a select list and inside OR, blocks that
// update or insert, and aggregates of aggregates.
#include "support/HostDb.h"

#include "db/Query.h"

#include <gtest/gtest.h>

using etq::test::HostDb;

namespace {

// Returns the first column of every row as text, with NULL shown as "-", so a result compares as a
// plain QStringList; no rows give an empty list.
QStringList column(etq::db::Connection& c, const QString& sql, const QVector<etq::db::Param>& params = {})
{
    QStringList out;
    for (const auto& row : c.execute(sql, params).rows)
        out << (row.front().isNull() ? QStringLiteral("-") : row.front().toString());
    return out;
}

TEST(StationSql, ScaleListNumbersTheWorkstationsConnectionsFromZero)
{
    HostDb db;
    // All three scales go into one parameter set, so they share one numbering.
    const qint64 set = db.deviceParameters();
    db.scale(set, {{"DESCRICAO", "B1"}, {"COMUNICACAO", "S"}, {"PORTA", "COM2"}, {"PADRAO", 0}});
    // B2 is the only default scale (PADRAO 1), so ORDER BY PB.PADRAO DESC lists it first; B1 and
    // B3 then follow by description.
    db.scale(set, {{"DESCRICAO", "B2"}, {"COMUNICACAO", "I"}, {"PORTA", QVariant()}, {"IP", "127.0.0.1"},
                   {"IP_PORTA", 9101}, {"PADRAO", 1}});
    db.scale(set, {{"DESCRICAO", "B3"}, {"COMUNICACAO", "S"}, {"PORTA", "COM2"}, {"PADRAO", 0}});
    // Each connection is the serial port or, with no port, the IP plus ':' and the TCP port; GROUP
    // BY folds B1 and B3, both COM2, into one entry, so the list holds two entries and ROWNUM - 1
    // numbers them 0 and 1.
    const QString sql = QStringLiteral(
        "SELECT PB.DESCRICAO DESCRICAO_BALANCA, PB.PADRAO,\n"
        "       (SELECT C.INDICE FROM (SELECT ROWNUM - 1 INDICE, G.CONEXAO FROM (\n"
        "            SELECT NVL(X.PORTA, X.IP || DECODE(X.IP_PORTA, NULL, NULL, ':' || X.IP_PORTA)) CONEXAO\n"
        "              FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM X WHERE X.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA\n"
        "             GROUP BY X.PORTA, X.IP_PORTA, X.IP ORDER BY X.PORTA, X.IP_PORTA, X.IP) G) C\n"
        "         WHERE C.CONEXAO = NVL(PB.PORTA, PB.IP || DECODE(PB.IP_PORTA, NULL, NULL, ':' || PB.IP_PORTA))) INDICE\n"
        "  FROM ORBIS_PCP.PARAMETRO_BALANCA_ITEM PB, ORBIS_PCP.PARAMETRO_BALANCA P\n"
        " WHERE PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA AND P.ID_PARAMETRO_BALANCA = :ID\n"
        " ORDER BY PB.PADRAO DESC, PB.DESCRICAO");
    const auto rs = db.connection().execute(sql, {{QStringLiteral("ID"), set}});
    QStringList rows;
    // Each row becomes description=index; column 1, PADRAO, only orders the rows.
    for (const auto& r : rs.rows)
        rows << r[0].toString() + QLatin1Char('=') + r[2].toString();
    // COM2 sorts before the TCP scale (NULL port last): COM2 is 0, 127.0.0.1:9101 is 1.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("B2=1"), QStringLiteral("B1=0"), QStringLiteral("B3=0")}));
}

// The outer WHERE keeps rownum 1 only while the line forbids choosing: with PERMITE_SELECIONAR_OP
// 0 one item comes back, with 1 every item not in situation 'C' does.
TEST(StationSql, OrderListKeepsOnlyTheFirstItemWhereTheLineDoesNotLetOperatorsChoose)
{
    HostDb db;
    const qint64 fixed = db.line({{"PERMITE_SELECIONAR_OP", 0}});
    const qint64 product = db.product();
    // All three items share one order, so only their production priorities decide: ascending, with
    // the NULL last, they run second (1), first (5), then the third; rownum 1 is the second item.
    const auto first = db.order(fixed, product, {{"PRIORIDADE", 2}}, {{"PRIORIDADE_PRODUCAO", 5}});
    const qint64 second = db.item(first.order, product, {{"PRIORIDADE_PRODUCAO", 1}});
    db.item(first.order, product, {{"PRIORIDADE_PRODUCAO", QVariant()}});
    const QString sql = QStringLiteral(
        "SELECT it.id_item_tabela_pcp FROM (\n"
        "  SELECT i.id_item_tabela_pcp, l.permite_selecionar_op\n"
        "    FROM orbis_pcp.item_tabela_pcp i\n"
        "    JOIN orbis_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp\n"
        "    JOIN orbis_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao\n"
        "   WHERE t.id_linha_producao = :linha AND i.situacao <> 'C'\n"
        "   ORDER BY t.prioridade, i.prioridade_producao) it\n"
        " WHERE (rownum = 1 and it.permite_selecionar_op = 0) or it.permite_selecionar_op = 1");
    // The item with no priority is not "the first by priority".
    EXPECT_EQ(column(db.connection(), sql, {{QStringLiteral("linha"), fixed}}),
              QStringList{QString::number(second)});
    // Letting operators choose makes the right side of the OR true for every row, so all three
    // items return, the one with no priority included.
    db.update(QStringLiteral("ORBIS_PCP.LINHA_PRODUCAO"), {{"PERMITE_SELECIONAR_OP", 1}},
              QStringLiteral("ID_LINHA_PRODUCAO = :L"), {{"L", fixed}});
    EXPECT_EQ(column(db.connection(), sql, {{QStringLiteral("linha"), fixed}}).size(), 3);
}

// The block runs three times on one box, lots 7, 7 and 8: the first 7 finds no row and inserts 3,
// the second adds 3 to make 6, and lot 8 finds none and inserts its own row with 3.
TEST(StationSql, SlaughterLotBlockAddsToTheBoxesRowOrInsertsIt)
{
    HostDb db;
    const auto order = db.order(db.line(), db.product());
    const qint64 box = db.box(order);
    const QString block = QStringLiteral(
        "begin\n"
        " update/*prg #8214*/ orbis_pcp.lote_entrada_lote_abate\n"
        "    set quantidade_peca = nvl(quantidade_peca, 0) + :quantidade_peca\n"
        "  where id_lote_entrada = :id_lote_entrada and id_lote_abate = :id_lote_abate;\n"
        "   if sql%notfound then\n"
        "     insert into orbis_pcp.lote_entrada_lote_abate\n"
        "       (quantidade_peca, id_lote_entrada_lote_abate, id_lote_entrada, id_lote_abate)\n"
        "     values (:quantidade_peca, :id_lote_entrada_lote_abate, :id_lote_entrada, :id_lote_abate);\n"
        "   end if;\n"
        "end;");
    for (int k = 0; k < 3; ++k) {
        // Each run draws a new id from the sequence; only the runs that insert use it, so the
        // update path leaves it unused.
        const qint64 id = db.scalar(QStringLiteral("SELECT ORBIS_PCP.SQ_LOTE_ENTRADA_LOTE_ABATE.NEXTVAL FROM DUAL")).toLongLong();
        etq::db::Query q(db.connection());
        q.setSql(block);
        q.setInteger(QStringLiteral("quantidade_peca"), 3);
        q.setFloat(QStringLiteral("id_lote_entrada_lote_abate"), double(id));
        q.setFloat(QStringLiteral("id_lote_entrada"), double(box));
        q.setInteger(QStringLiteral("id_lote_abate"), k == 2 ? 8 : 7);
        q.execSQL();
    }
    // Ordered by lot for a stable result; a third row here would mean the second run for lot 7
    // inserted instead of adding to the row already there.
    EXPECT_EQ(column(db.connection(), QStringLiteral("SELECT ID_LOTE_ABATE || ':' || QUANTIDADE_PECA FROM "
                                                     "ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE ORDER BY ID_LOTE_ABATE")),
              (QStringList{QStringLiteral("7:6"), QStringLiteral("8:3")}));
}

// MAX(SUM(...)) sums the pieces per product and keeps the largest: product a has 4 + 5 = 9 and
// product b has 7, so the result is 9, not the 16 of all boxes; no boxes at all would give 0
// through NVL.
TEST(StationSql, CompositionPiecesAreTheLargestPerProductSum)
{
    HostDb db;
    const qint64 line = db.line();
    const qint64 a = db.product();
    const qint64 b = db.product();
    const auto order = db.order(line, a);
    const qint64 itemB = db.item(order.order, b);
    db.box(order, {{"QUANTIDADE", 4}});
    db.box(order, {{"QUANTIDADE", 5}});
    // This box belongs to item B and carries product b, so it forms a group apart from the first
    // two.
    db.box({order.order, itemB}, {{"QUANTIDADE", 7}, {"SEQUENCIAL_PRODUTO", b}});
    const QString sql = QStringLiteral(
        "SELECT /*PRG# 8214*/ ROUND(NVL((SELECT MAX(SUM(L.QUANTIDADE)) FROM ORBIS_PCP.LOTE_ENTRADA L\n"
        "   WHERE L.ID_TABELA_PCP = T.ID_TABELA_PCP GROUP BY L.SEQUENCIAL_PRODUTO), 0), 2) PECAS\n"
        "  FROM ORBIS_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ID");
    EXPECT_EQ(column(db.connection(), sql, {{QStringLiteral("ID"), order.order}}), QStringList{QStringLiteral("9")});
}

} // namespace
