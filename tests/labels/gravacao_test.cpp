// Recording, shelving and cancelling boxes: what stays written when a label fails.
#include "labels/JobTest.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqliteBackend.h"
#include "labels/recording/CancelaEtiqueta.h"
#include "labels/recording/GravaLoteEntrada.h"

using namespace etq;
using namespace etq::test;
using labels::TEtiqueta;

namespace {

class Gravacao : public JobTest {
protected:
    // A printer port that cannot be opened.
    QString portaQuebrada() const { return dir_.filePath(QStringLiteral("nao-existe/impressora.txt")); }

    // Returns the box id at one position of a shelf, or null when that position is empty.
    QVariant caixaNaPosicao(qint64 prateleira, int ordem)
    {
        return db().scalar(QStringLiteral("SELECT ID_LOTE_ENTRADA FROM ORBIS_PCP.ITEM_PRATELEIRA "
                                          "WHERE ID_PRATELEIRA = :p AND ORDEM = :o"),
                           {{"p", prateleira}, {"o", ordem}});
    }

    // Lists the not-printed motives sorted by text, so tests can compare them regardless of
    // insertion order.
    QStringList motivos()
    {
        QStringList m;
        db::Query q(db().connection());
        q.setSql(QStringLiteral("SELECT MOTIVO FROM ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO ORDER BY 1"));
        q.open();
        for (; !q.eof(); q.next())
            m << q.field(0).asString();
        return m;
    }

    // Adds a temporary trigger that aborts any update of the given table with "registro
    // bloqueado". The dynamic_cast throws unless the connection runs on the SQLite backend, and
    // the trigger exists only on this connection.
    void gatilhoQueFalha(const QString& tabela)
    {
        auto& sqlite = dynamic_cast<db::SqliteBackend&>(db().connection().backend());
        // The connection's lock is held while the native statement runs, so it cannot interleave
        // with other use of the same connection.
        std::lock_guard trava(db().connection().lock());
        sqlite.executeNative(QStringLiteral("CREATE TEMP TRIGGER ETQ_TESTE_FALHA BEFORE UPDATE ON %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END").arg(tabela));
    }
};

// Two boxes for a product shelf take positions 1 and 2 in order, and position 3 stays free. The
// mixed shelf gets nothing. Switching to type "A" then places the next box on the mixed shelf.
TEST_F(Gravacao, CaixaVaiParaAProximaPosicaoDaPrateleiraDoProduto)
{
    const qint64 mista = db().shelf(3);
    const qint64 doProduto = db().shelf(3, {{"SEQUENCIAL_PRODUTO", produto_}});
    TEtiqueta e = etiquetaValida();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.qtdEtiquetas = 2;
    auto job = executa(e);
    const QVariant primeira = db().scalar("SELECT ID_LOTE_ENTRADA FROM ORBIS_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :n",
                                          {{"n", job->numerosCaixa()[0]}});
    const QVariant segunda = db().scalar("SELECT ID_LOTE_ENTRADA FROM ORBIS_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :n",
                                         {{"n", job->numerosCaixa()[1]}});
    EXPECT_EQ(caixaNaPosicao(doProduto, 1).toLongLong(), primeira.toLongLong());
    EXPECT_EQ(caixaNaPosicao(doProduto, 2).toLongLong(), segunda.toLongLong());
    EXPECT_TRUE(caixaNaPosicao(doProduto, 3).isNull());
    EXPECT_EQ(db().count("ORBIS_PCP.ITEM_PRATELEIRA", "ID_PRATELEIRA = :p AND ID_LOTE_ENTRADA IS NOT NULL", {{"p", mista}}), 0);

    // Mixed shelves take boxes of any product.
    e.tipoPrateleira = QStringLiteral("A");
    e.qtdEtiquetas = 1;
    executa(e);
    EXPECT_FALSE(caixaNaPosicao(mista, 1).isNull());
}

// Position 3 is already taken by box 900. The new box goes to position 1, the lowest free one, and
// position 2 stays empty.
TEST_F(Gravacao, PrateleiraCheiaPreencheAsLacunasDeBaixoParaCima)
{
    const qint64 p = db().shelf(3, {{"SEQUENCIAL_PRODUTO", produto_}});
    db().exec("UPDATE ORBIS_PCP.ITEM_PRATELEIRA SET ID_LOTE_ENTRADA = 900 WHERE ORDEM = 3");
    TEtiqueta e = etiquetaValida();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    executa(e);
    EXPECT_FALSE(caixaNaPosicao(p, 1).isNull());
    EXPECT_TRUE(caixaNaPosicao(p, 2).isNull());
}

// A print failure after shelving deletes both boxes, each with motive 04, and frees both shelf
// positions. Nothing is printed, and there is one message at font 20 per label. The confirmation
// and the "painel 1" event are skipped.
TEST_F(Gravacao, FalhaDeImpressaoAposEnderecarApagaACaixaComMotivoELiberaAPrateleira)
{
    const qint64 p = db().shelf(2, {{"SEQUENCIAL_PRODUTO", produto_}});
    TEtiqueta e = etiquetaValida();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.portaImpressora = portaQuebrada();
    e.qtdEtiquetas = 2;
    e.mostraConfirmacao = true;   // no confirmation for a label that did not print
    auto job = executa(e);

    EXPECT_EQ(caixas(), 0);
    EXPECT_EQ(motivos(), (QStringList{"04-Falha na impressão", "04-Falha na impressão"}));
    // The first box's number appears once in the not-printed records.
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO", "NUMERO_CAIXA = :n", {{"n", job->numerosCaixa()[0]}}), 1);
    EXPECT_TRUE(caixaNaPosicao(p, 1).isNull());
    EXPECT_TRUE(caixaNaPosicao(p, 2).isNull());
    EXPECT_TRUE(impressora_->impressas().isEmpty());
    ASSERT_EQ(retorno_->mensagens.size(), 2);   // the printer output's message, per label
    EXPECT_EQ(retorno_->mensagens[0].fonte, 20);
    EXPECT_FALSE(retorno_->eventos.contains(QStringLiteral("painel 1")));
    // The package flag is down again: a later delete on the session is no cancellation.
    EXPECT_EQ(db().scalar("SELECT ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO FROM DUAL").toInt(), 0);
}

// The trigger makes the shelf update fail. The box is cancelled with a motive that starts with 01-
// and carries the database error text. No message is shown and nothing is printed.
TEST_F(Gravacao, FalhaAoEnderecarCancelaACaixaEmSilencioENaoImprime)
{
    db().shelf(2, {{"SEQUENCIAL_PRODUTO", produto_}});
    gatilhoQueFalha(QStringLiteral("ORBIS_PCP.ITEM_PRATELEIRA"));
    TEtiqueta e = etiquetaValida();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    executa(e);
    EXPECT_EQ(caixas(), 0);
    ASSERT_EQ(motivos().size(), 1);
    EXPECT_TRUE(motivos()[0].startsWith(QStringLiteral("01-"))) << motivos()[0].toStdString();
    EXPECT_TRUE(motivos()[0].contains(QStringLiteral("registro bloqueado")));
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
    EXPECT_TRUE(impressora_->impressas().isEmpty());
}

// The previous box is marked reprocessed and cancelled, and the new box points to it through
// ID_LOTE_ANTERIOR. Exactly one stock posting is made, a reversal ("S") of the previous box with
// its number and its 9.5 weight.
TEST_F(Gravacao, ReprocessoMarcaACaixaAnteriorELancaNoEstoque)
{
    const qint64 anterior = db().box(ordem_, {{"NUMERO_CAIXA", "ANTERIOR"}, {"PESO", 9.5}});
    TEtiqueta e = etiquetaValida();
    e.reprocessamento = 1;
    e.operacaoProcessoTela = QStringLiteral("RP");
    e.idLoteAnteriorRep = anterior;
    executa(e);
    EXPECT_EQ(caixas("REPROCESSAMENTO = 1 AND CANCELADO = 1 AND ID_LOTE_ENTRADA = :a", {{"a", anterior}}), 1);
    EXPECT_EQ(caixas("ID_LOTE_ANTERIOR = :a", {{"a", anterior}}), 1);
    db::Query q(db().connection());
    q.setSql("SELECT * FROM ORBIS_PCP.CONTA_CORRENTE_LOTE");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ID_LOTE_ENTRADA").asInteger(), anterior);
    EXPECT_EQ(q.fieldByName("ID_LOTE_ENTRADA_ORIGEM").asInteger(), anterior);
    EXPECT_EQ(q.fieldByName("NUMERO_CAIXA").asString(), QStringLiteral("ANTERIOR"));
    EXPECT_DOUBLE_EQ(q.fieldByName("PESO").asFloat(), 9.5);
    EXPECT_EQ(q.fieldByName("ESTORNO").asString(), QStringLiteral("S"));
}

// When the new label fails, the new box is removed and the previous box's flags go back to 0. Only
// the posting this label made is removed; posting 0, from earlier today, stays.
TEST_F(Gravacao, ReprocessoCujaEtiquetaFalhaDevolveACaixaAnteriorERetiraOLancamentoDoDia)
{
    const qint64 anterior = db().box(ordem_, {{"NUMERO_CAIXA", "ANTERIOR"}});
    // An older posting of the same box, earlier today, stays.
    db().insert("ORBIS_PCP.CONTA_CORRENTE_LOTE", {{"ID_CONTA_CORRENTE_LOTE", 0}, {"ID_LOTE_ENTRADA", anterior},
                                                  {"DATA_CRIACAO", QDateTime(QDate::currentDate(), QTime(0, 0, 1))}});
    TEtiqueta e = etiquetaValida();
    e.reprocessamento = 1;
    e.operacaoProcessoTela = QStringLiteral("RP");
    e.idLoteAnteriorRep = anterior;
    e.portaImpressora = portaQuebrada();
    executa(e);
    EXPECT_EQ(caixas(), 1);   // only the previous box
    EXPECT_EQ(caixas("REPROCESSAMENTO = 0 AND CANCELADO = 0 AND ID_LOTE_ENTRADA = :a", {{"a", anterior}}), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE"), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE", "ID_CONTA_CORRENTE_LOTE = 0"), 1);
    EXPECT_EQ(motivos(), QStringList{"04-Falha na impressão"});
}

TEST_F(Gravacao, UmaEtiquetaECanceladaNoMaximoUmaVez)
{
    // The layouts may report a second failure of the same label (a layout error, then the
    // port): the box is cancelled once, with the first motive, and the reprocessed box
    // loses only the posting this label made.
    const qint64 anterior = db().box(ordem_, {{"NUMERO_CAIXA", "ANTERIOR"}});
    db().insert("ORBIS_PCP.CONTA_CORRENTE_LOTE", {{"ID_CONTA_CORRENTE_LOTE", 0}, {"ID_LOTE_ENTRADA", anterior},
                                                  {"DATA_CRIACAO", QDateTime(QDate::currentDate(), QTime(0, 0, 1))}});
    TEtiqueta e = etiquetaValida();
    e.reprocessamento = 1;
    e.operacaoProcessoTela = QStringLiteral("RP");
    e.idLoteAnteriorRep = anterior;
    e.portaImpressora = portaQuebrada();
    // The hook cancels the label with motive 03 before printing; the broken port that fails next
    // does not add a second cancellation.
    impressora_->antesDeImprimir = [](labels::EtiquetaEmCurso& atual) {
        labels::CancelaEtiqueta(atual, QStringLiteral("03-Erro no layout"));
    };
    executa(e);
    EXPECT_EQ(motivos(), QStringList{"03-Erro no layout"});
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE"), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE", "ID_CONTA_CORRENTE_LOTE = 0"), 1);
    EXPECT_EQ(caixas("REPROCESSAMENTO = 0 AND CANCELADO = 0"), 1);
}

// Recording box NOVA adds its posting, giving two. Cancelling twice removes that one posting and
// writes one not-printed record, and leaves only the previous box.
TEST_F(Gravacao, CancelarDuasVezesDiretamenteNaoDesfazNadaMais)
{
    const qint64 anterior = db().box(ordem_, {{"NUMERO_CAIXA", "ANTERIOR"}});
    db().insert("ORBIS_PCP.CONTA_CORRENTE_LOTE", {{"ID_CONTA_CORRENTE_LOTE", 0}, {"ID_LOTE_ENTRADA", anterior},
                                                  {"DATA_CRIACAO", QDateTime(QDate::currentDate(), QTime(0, 0, 1))}});
    TEtiqueta e = etiquetaValida();
    e.numeroCaixa = QStringLiteral("NOVA");
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = anterior;
    labels::RetornoSemTela semTela;
    labels::EtiquetaEmCurso atual(e, semTela, QStringLiteral("Data_Base"));
    // Starts the label in progress before it is recorded and cancelled by hand.
    atual.novaEtiqueta();
    labels::GravaLoteEntrada(atual);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE"), 2);
    labels::CancelaEtiqueta(atual, QStringLiteral("04-Falha na impressão"));
    labels::CancelaEtiqueta(atual, QStringLiteral("04-Falha na impressão"));
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE"), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE", "ID_CONTA_CORRENTE_LOTE = 0"), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"), 1);
    EXPECT_EQ(caixas(), 1);
}

// Recording the internal labels fails because the table does not exist. The operator sees the
// error at font 12 with sound. The box is cancelled with "05-" followed by that same text, and the
// job stops after the first of three labels.
TEST_F(Gravacao, ErroAoGravarMostraAMensagemCancelaComMotivo05ETerminaOJob)
{
    retorno_->aoGravarInternas = [this](const QVariant& id) {
        db().exec("UPDATE ORBIS_PCP.ETIQUETA_INTERNA_INEXISTENTE SET ID_LOTE_ENTRADA = :id", {{"id", id}});
    };
    TEtiqueta e = etiquetaValida();
    e.possuiEtiquetasInternas = true;
    e.qtdEtiquetas = 3;
    auto job = executa(e);

    // Only one box number was drawn, so labels two and three were never started.
    EXPECT_EQ(job->numerosCaixa().size(), 1);
    EXPECT_EQ(caixas(), 0);
    EXPECT_TRUE(impressora_->impressas().isEmpty());
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    const auto& m = retorno_->mensagens[0];
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r"))) << m.texto.toStdString();
    EXPECT_EQ(m.fonte, 12);
    EXPECT_TRUE(m.som);
    EXPECT_EQ(motivos(), QStringList{QStringLiteral("05-") + m.texto});
}

// Internal labels a and b take the first box's id. For a second box whose print fails, label c is
// linked and then released again, so c is the only unlinked one and the first box stays.
TEST_F(Gravacao, EtiquetasInternasLidasGanhamACaixa)
{
    const qint64 a = db().internalLabel();
    const qint64 b = db().internalLabel();
    retorno_->aoGravarInternas = [&](const QVariant& id) {
        db().exec("UPDATE ORBIS_PCP.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :id WHERE ID_ETIQUETA_INTERNA IN (:a, :b)",
                  {{"id", id}, {"a", a}, {"b", b}});
    };
    TEtiqueta e = etiquetaValida();
    e.possuiEtiquetasInternas = true;
    auto job = executa(e);
    EXPECT_EQ(db().count("ORBIS_PCP.ETIQUETA_INTERNA", "ID_LOTE_ENTRADA = :id",
                         {{"id", job->etiqueta().idLoteEntradaGerado}}), 2);

    // A box whose label fails gives its internal labels back.
    const qint64 c = db().internalLabel();
    retorno_->aoGravarInternas = [&](const QVariant& id) {
        db().exec("UPDATE ORBIS_PCP.ETIQUETA_INTERNA SET ID_LOTE_ENTRADA = :id WHERE ID_ETIQUETA_INTERNA = :c",
                  {{"id", id}, {"c", c}});
    };
    e.portaImpressora = dir_.filePath(QStringLiteral("nao-existe/impressora.txt"));
    executa(e);
    EXPECT_EQ(db().count("ORBIS_PCP.ETIQUETA_INTERNA", "ID_LOTE_ENTRADA IS NULL"), 1);
    EXPECT_EQ(caixas(), 1);
}

TEST_F(Gravacao, SequenciaInexistenteNaSegundaEtiquetaNaoApagaACaixaDaPrimeira)
{
    TEtiqueta e = etiquetaValida();
    e.qtdEtiquetas = 2;
    // The hook drops the box-id sequence before a print, so the next recording fails. The box
    // already recorded stays and is printed once.
    impressora_->antesDeImprimir = [this](labels::EtiquetaEmCurso& atual) {
        if (atual.etiqueta().iteracaoEtiquetas == 1)
            db().exec("DROP SEQUENCE ORBIS_PCP.SQ_LOTE_ENTRADA");
    };
    auto job = executa(e);
    ASSERT_EQ(impressora_->impressas().size(), 1);
    EXPECT_EQ(caixas("NUMERO_CAIXA = :n", {{"n", job->numerosCaixa()[0]}}), 1);
    EXPECT_EQ(caixas(), 1);
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].texto, QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r"
                                                           "Sequence orbis_pcp.sq_lote_entrada não existe!"));
    // The failing box was never written, so there is no not-printed record.
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"), 0);
}

// Without the box-number sequence nothing is recorded and one message is shown. A job that
// supplies its own number still records and prints, so the station is not left blocked.
TEST_F(Gravacao, SemSequenciaDeNumeroDeCaixaNadaEGravadoEAEstacaoContinua)
{
    db().exec("DROP SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA");
    executa(etiquetaValida());
    EXPECT_EQ(caixas(), 0);
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_TRUE(retorno_->mensagens[0].texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira!")));
    // A job given its number still records and prints.
    TEtiqueta e = etiquetaValida();
    e.numeroCaixa = QStringLiteral("DADO");
    executa(e);
    EXPECT_EQ(caixas("NUMERO_CAIXA = 'DADO'"), 1);
    EXPECT_EQ(impressora_->impressas().size(), 1);
}

// Quantities are summed per slaughter lot: lot 71 gets 3 + 2 = 5 and lot 72 gets 4. Rows are
// written only for the first of the three boxes, two rows in all.
TEST_F(Gravacao, LotesDeAbateSomamPorLoteESoNaPrimeiraCaixa)
{
    TEtiqueta e = etiquetaValida();
    e.qtdEtiquetas = 3;
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = {{71, 3}, {72, 4}, {71, 2}};
    auto job = executa(e);
    EXPECT_EQ(caixas(), 3);
    const QVariant primeira = db().scalar("SELECT ID_LOTE_ENTRADA FROM ORBIS_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :n",
                                          {{"n", job->numerosCaixa()[0]}});
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE"), 2);
    EXPECT_EQ(db().scalar("SELECT QUANTIDADE_PECA FROM ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE WHERE ID_LOTE_ABATE = 71 "
                          "AND ID_LOTE_ENTRADA = :c", {{"c", primeira}}).toInt(), 5);
    EXPECT_EQ(db().scalar("SELECT QUANTIDADE_PECA FROM ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE WHERE ID_LOTE_ABATE = 72 "
                          "AND ID_LOTE_ENTRADA = :c", {{"c", primeira}}).toInt(), 4);
}

// The null lot id makes recording the lots fail. The first box is cancelled with motive 06 and its
// lot rows are gone. There is only one motive and no print, so the second label was never
// recorded.
TEST_F(Gravacao, ErroNosLotesDeAbateCancelaComMotivo06)
{
    TEtiqueta e = etiquetaValida();
    e.qtdEtiquetas = 2;
    e.atualizaLoteAbate = 1;
    e.listaLoteAbate = {{71, 3}, {QVariant(), 1}};
    executa(e);
    EXPECT_EQ(caixas(), 0);
    EXPECT_EQ(db().count("ORBIS_PCP.LOTE_ENTRADA_LOTE_ABATE"), 0);
    ASSERT_EQ(motivos().size(), 1);
    EXPECT_TRUE(motivos()[0].startsWith(QStringLiteral("06-Problemas ao gerar Etiqueta Testeira! \r")));
    EXPECT_TRUE(impressora_->impressas().isEmpty());
}

// A failed second copy sets SEGUNDA_VIA back to 0 but keeps the second-copy record with motive 3
// and the station's name. A working port then sets the flag to 1 and prints.
TEST_F(Gravacao, SegundaViaCujaImpressaoFalhaVoltaANaoImpressaEGuardaORegistro)
{
    const qint64 caixa = db().box(ordem_, {{"NUMERO_CAIXA", "SEGUNDA"}});
    TEtiqueta e;
    e.numeroCaixa = QStringLiteral("SEGUNDA");
    e.idLoteEntrada = caixa;
    e.idMotivoSegundaVia = 3;
    e.seta2ViaImpressa = true;
    e.imprimeTesteira = true;
    e.nomeTerminal = QStringLiteral("ESTACAO-TESTE");
    e.portaImpressora = portaQuebrada();
    executa(e);
    EXPECT_EQ(caixas("NUMERO_CAIXA = 'SEGUNDA' AND SEGUNDA_VIA = 0"), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.SEGUNDA_VIA", "ID_LOTE_ENTRADA = :c AND ID_MOTIVO_SEGUNDA_VIA = 3 "
                                                  "AND ESTACAO = 'ESTACAO-TESTE'", {{"c", caixa}}), 1);
    EXPECT_TRUE(motivos().isEmpty());   // a second copy never deletes the box

    e.portaImpressora = porta_;
    executa(e);
    EXPECT_EQ(caixas("NUMERO_CAIXA = 'SEGUNDA' AND SEGUNDA_VIA = 1"), 1);
    EXPECT_EQ(impressora_->impressas().size(), 1);
}

// STRING_PLC is the reading, then "%03" for three pieces, then "%12345g", the valid label's 12,345
// kg in grams. The row also holds the pre-label id, the generated box, the fixed message and the
// session's user.
TEST_F(Gravacao, PreEtiquetaGeraORegistroDeProducaoAutomatica)
{
    TEtiqueta e = etiquetaValida();
    e.geraProducaoAutomatica = true;
    e.PreEtiquetaID = 88;
    e.PreEtiquetaQtdePecas = 3;
    e.PreEtiquetasLeitura = QStringLiteral("PRE123");
    auto job = executa(e);
    db::Query q(db().connection());
    q.setSql("SELECT * FROM ORBIS_PCP.PRODUCAO_AUTOMATICA");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("STRING_PLC").asString(), QStringLiteral("PRE123%03%12345g"));
    EXPECT_EQ(q.fieldByName("ID_PRE_ETIQUETA").asInteger(), 88);
    EXPECT_EQ(q.fieldByName("ID_LOTE_ENTRADA").value().toDouble(), job->etiqueta().idLoteEntradaGerado.toDouble());
    EXPECT_EQ(q.fieldByName("MENSAGEM_ERRO").asString(), QStringLiteral("Gerado Lote Entrada (Saída de Produção)"));
    EXPECT_EQ(q.fieldByName("USUARIO_CRIACAO").asString(), db().user());
}

} // namespace

// The same failure paths through the real label layouts.
namespace {

// The classic layout prints the recorded box number and the weight with a decimal comma, and shows
// no message.
TEST_F(Gravacao, PeloLayoutAEtiquetaImpressaTemOPesoEONumeroDaCaixaGravada)
{
    TEtiqueta e = etiquetaValida();
    layoutClassico(e);
    auto job = executaPorLayout(e);
    ASSERT_EQ(caixas(), 1);
    EXPECT_EQ(saidaImpressora(), (job->numerosCaixa()[0] + QStringLiteral(";  12,345\r\n")).toLatin1());
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
}

// Through the real layouts, a port failure after shelving also deletes the box with motive 04,
// frees the shelf and shows a message.
TEST_F(Gravacao, PeloLayoutFalhaDaPortaAposEnderecarApagaACaixaComMotivo04ELiberaAPrateleira)
{
    const qint64 p = db().shelf(2, {{"SEQUENCIAL_PRODUTO", produto_}});
    TEtiqueta e = etiquetaValida();
    layoutClassico(e);
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    e.portaImpressora = portaQuebrada();
    executaPorLayout(e);
    EXPECT_EQ(caixas(), 0);
    EXPECT_EQ(motivos(), QStringList{"04-Falha na impressão"});
    EXPECT_TRUE(caixaNaPosicao(p, 1).isNull());
    EXPECT_FALSE(retorno_->mensagens.isEmpty());
}

// The "1 = 0" makes the layout's SQL return no rows. The label is cancelled with a 02- motive, the
// previous box is restored and no posting remains.
TEST_F(Gravacao, PeloLayoutReprocessoCujaEtiquetaFalhaDevolveACaixaAnterior)
{
    const qint64 anterior = db().box(ordem_, {{"NUMERO_CAIXA", "ANTERIOR"}});
    TEtiqueta e = etiquetaValida();
    layoutClassico(e, QStringLiteral("SELECT L.NUMERO_CAIXA, L.PESO FROM ORBIS_PCP.LOTE_ENTRADA L "
                                     "WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA AND 1 = 0"));
    e.reprocessamento = 1;
    e.operacaoProcessoTela = QStringLiteral("RP");
    e.idLoteAnteriorRep = anterior;
    executaPorLayout(e);
    EXPECT_EQ(caixas(), 1);
    EXPECT_EQ(caixas("REPROCESSAMENTO = 0 AND CANCELADO = 0 AND ID_LOTE_ENTRADA = :a", {{"a", anterior}}), 1);
    EXPECT_EQ(db().count("ORBIS_PCP.CONTA_CORRENTE_LOTE"), 0);
    ASSERT_EQ(motivos().size(), 1);
    EXPECT_TRUE(motivos()[0].startsWith(QStringLiteral("02-"))) << motivos()[0].toStdString();
}

// A field reading an unknown column cancels each label with a 03- motive, but the job goes on:
// both numbers are drawn and both boxes are cancelled.
TEST_F(Gravacao, PeloLayoutColunaInexistenteCancelaComMotivo03ESegueParaAProxima)
{
    TEtiqueta e = etiquetaValida();
    const qint64 layout = layoutClassico(e);
    const qint64 registro = db().layoutRegister(layout);
    db().layoutField(registro, {{"TIPO", "V"}, {"CONTEUDO", "NAO_EXISTE"}, {"NOME", "NAO_EXISTE"}});
    e.qtdEtiquetas = 2;
    auto job = executaPorLayout(e);
    EXPECT_EQ(job->numerosCaixa().size(), 2);
    EXPECT_EQ(caixas(), 0);
    ASSERT_EQ(motivos().size(), 2);
    EXPECT_TRUE(motivos()[0].startsWith(QStringLiteral("03-"))) << motivos()[0].toStdString();
}

// Layout 4242 does not exist. The job ends after its first box, and that box stays recorded
// without any motive, with one message shown.
TEST_F(Gravacao, PeloLayoutSemLayoutOJobTerminaEACaixaFica)
{
    TEtiqueta e = etiquetaValida();
    e.idLayoutImpressao = 4242;
    e.qtdEtiquetas = 3;
    auto job = executaPorLayout(e);
    EXPECT_EQ(job->numerosCaixa().size(), 1);
    EXPECT_EQ(caixas(), 1);   // the layouts keep the box of a missing layout
    EXPECT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_TRUE(motivos().isEmpty());
}

} // namespace
