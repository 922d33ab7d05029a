// The label job from the station's request to the printer: numbering, recording, printing,
// progress, confirmation, stop requests, and jobs one after the other.
#include "labels/JobTest.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "host/HostSql.h"
#include "labels/job/NumeroCaixa.h"
#include "session/SessionError.h"

#include <QRegularExpression>
#include <QSet>

#include <thread>

using namespace etq;
using namespace etq::test;
using labels::TEtiqueta;

namespace {

// Pulls the box number out of a printed label: the text between "CAIXA=" and the next semicolon. A
// label without that field yields an empty string, so any comparison with a real number fails.
QString caixaImpressa(const QString& etiqueta)
{
    const auto m = QRegularExpression(QStringLiteral("CAIXA=([^;]*);")).match(etiqueta);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The first label keeps the nine-digit number the station sent, and the next two draw new numbers.
// With the mask column NULL, the drawn numbers come out as eight digits, so their length alone
// tells given and drawn numbers apart.
TEST_F(JobTest, TresEtiquetasComNumeroDado_APrimeiraOMantemEAsOutrasRecebemNumerosNovos)
{
    // Without a mask of the company's the job writes eight digits.
    db().exec(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA SET FORMATO_NUMERO_CAIXA = NULL"));
    TEtiqueta e = etiquetaValida();
    e.qtdEtiquetas = 3;
    e.numeroCaixa = QStringLiteral("000000777");
    e.possuiProgresso = true;
    auto job = executa(e);

    const QStringList numeros = job->numerosCaixa();
    // Asserted rather than expected, because the loops below index positions 0 to 2.
    ASSERT_EQ(numeros.size(), 3);
    EXPECT_EQ(numeros[0], QStringLiteral("000000777"));
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}$")).match(numeros[i]).hasMatch()) << numeros[i].toStdString();
    EXPECT_NE(numeros[1], numeros[2]);

    // Every label that reached the printer has exactly one box, and no box lacks a label.
    const QStringList impressas = impressora_->impressas();
    ASSERT_EQ(impressas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(caixaImpressa(impressas[i]), numeros[i]);
        // Exactly one recorded box per printed number shows no number was recorded twice. The
        // total of 3 on the next check shows no box exists without a printed label.
        EXPECT_EQ(caixas(QStringLiteral("NUMERO_CAIXA = :n"), {{"n", numeros[i]}}), 1);
    }
    EXPECT_EQ(caixas(), 3);
    // With progress on, the job reports the total once, then one event after each label, in order.
    EXPECT_EQ(retorno_->eventos, (QStringList{"inicio 3", "apos 1 de 3", "apos 2 de 3", "apos 3 de 3"}));
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
    EXPECT_TRUE(job->processoTerminado());
}

// With a ten-zero mask and the company flag set, the number is ten digits followed by the factory
// code padded to three. Code "7" therefore ends the number as "007", while the label's barcode
// field keeps the unpadded "7".
TEST_F(JobTest, OsNumerosSeguemAMascaraDaEmpresaEOCodigoDeFabrica)
{
    db().exec(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA SET FORMATO_NUMERO_CAIXA = '0000000000', "
                             "IMPRIME_EMPRESA = 1"));
    db().exec(QStringLiteral("UPDATE ORBIS_PCP.LINHA_PRODUCAO SET CODIGO_FABRICA = '7'"));
    TEtiqueta e = etiquetaValida();
    auto job = executa(e);
    ASSERT_EQ(job->numerosCaixa().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{10}007$")).match(job->numerosCaixa()[0]).hasMatch())
        << job->numerosCaixa()[0].toStdString();
    EXPECT_EQ(job->etiqueta().codigoFabricaCodBar, QStringLiteral("7"));
    EXPECT_EQ(caixas(), 1);
}

// A zero in these three fields must be stored as NULL, and the expiry time of 15:30 must be
// dropped, leaving midnight of the same day. The weight 12.345 and quantity 2 checked below are
// the fixture label's values.
TEST_F(JobTest, CaixaGravadaComOsValoresDoRegistro)
{
    TEtiqueta e = etiquetaValida();
    e.pesoPadraoReal = 0;
    e.idProcesso = 0;
    e.idRecepcaoOrigem = 0;
    e.dataAbate = QDateTime(QDate::currentDate().addDays(-2), QTime(0, 0));
    e.dataValidade = QDateTime(QDate::currentDate().addDays(30), QTime(15, 30));
    auto job = executa(e);
    ASSERT_EQ(caixas(), 1);
    db::Query q(db().connection());
    q.setSql(QStringLiteral("SELECT * FROM ORBIS_PCP.LOTE_ENTRADA"));
    q.open();
    // Only one row exists, as asserted above, so the query's first row is this job's box.
    EXPECT_EQ(q.fieldByName("NUMERO_CAIXA").asString(), job->numerosCaixa()[0]);
    EXPECT_DOUBLE_EQ(q.fieldByName("PESO").asFloat(), 12.345);
    EXPECT_EQ(q.fieldByName("QUANTIDADE").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("PRODUCAO").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("ID_ITEM_TABELA_PCP").asInteger(), ordem_.item);
    EXPECT_EQ(q.fieldByName("DATA_VALIDADE").asDateTime(), QDateTime(QDate::currentDate().addDays(30), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("DATA_ABATE").asDateTime().date(), QDate::currentDate().addDays(-2));
    EXPECT_TRUE(q.fieldByName("PESO_PADRAO_REAL").isNull());
    EXPECT_TRUE(q.fieldByName("ID_PROCESSO").isNull());
    EXPECT_TRUE(q.fieldByName("ID_RECEPCAO_ORIGEM").isNull());
    EXPECT_EQ(q.fieldByName("NOME_TERMINAL").asString(), QStringLiteral("ESTACAO-TESTE"));
    EXPECT_EQ(q.fieldByName("CODIGO_SIF").asString(), QStringLiteral("1234"));
    // The job writes the generated LOTE_ENTRADA id back into its own label.
    EXPECT_DOUBLE_EQ(job->etiqueta().idLoteEntradaGerado.toDouble(), double(q.fieldByName("ID_LOTE_ENTRADA").asInteger()));
}

TEST_F(JobTest, EtiquetaDePalletIsentaImprimeSemGerarNumeroNemCaixa)
{
    // Reading the sequence consumes a value. The read at the end must be exactly one higher, which
    // holds only if the job drew no number in between.
    const qint64 antes = host::nextValue(db().connection(), QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA"));
    // A bare label rather than the fixture's: only what a pallet label needs is set.
    TEtiqueta e;
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.idPallet = 55;
    e.idLinhaProducao = double(linha_);
    e.portaImpressora = porta_;
    auto job = executa(e);

    EXPECT_EQ(job->numerosCaixa(), QStringList{"ISENTO"});
    ASSERT_EQ(impressora_->impressas().size(), 1);
    EXPECT_EQ(caixaImpressa(impressora_->impressas()[0]), QStringLiteral("ISENTO"));
    EXPECT_EQ(caixas(), 0);
    EXPECT_EQ(host::nextValue(db().connection(), QStringLiteral("ORBIS_PCP.SQ_NUMERO_CAIXA")), antes + 1);
}

TEST_F(JobTest, PedidoDeParadaNaTerceiraDeCincoTerminaAposEssaEtiqueta)
{
    TEtiqueta e = etiquetaValida();
    e.qtdEtiquetas = 5;
    // The hook runs on the job's thread and can fire before inicia returns. Holding the mutex
    // around inicia makes the hook wait until job is assigned, so Terminate is never called on an
    // empty pointer.
    std::shared_ptr<labels::TGeraEtiquetaTesteira> job;
    std::mutex m;
    impressora_->antesDeImprimir = [&](labels::EtiquetaEmCurso& atual) {
        // The stop is requested just before the third label prints. The counts of 3 below show
        // that this label still prints, is recorded and reports its progress before the job ends.
        if (atual.etiqueta().iteracaoEtiquetas == 3) {
            std::lock_guard t(m);
            job->Terminate();
        }
    };
    {
        std::lock_guard t(m);
        job = inicia(e);
    }
    ASSERT_TRUE(retorno_->atende(job));
    EXPECT_TRUE(job->processoTerminado());
    EXPECT_EQ(job->numerosCaixa().size(), 3);
    EXPECT_EQ(impressora_->impressas().size(), 3);
    EXPECT_EQ(caixas(), 3);
    EXPECT_EQ(retorno_->eventos.last(), QStringLiteral("apos 3 de 5"));
}

TEST_F(JobTest, PainelDeConfirmacaoFicaVisivel800msAposEtiquetaBoa)
{
    TEtiqueta e = etiquetaValida();
    e.mostraConfirmacao = true;
    executa(e);
    EXPECT_EQ(retorno_->eventos, (QStringList{"inicio 1", "apos 1 de 1", "painel 1", "painel 0"}));
    // 790 leaves 10 ms of slack below the 800 ms the panel must stay up.
    EXPECT_GE(retorno_->painelVisivelMs, 790);
}

TEST_F(JobTest, SemImpressaoDeEtiquetasGravaAsCaixasSemImprimir)
{
    TEtiqueta e = etiquetaValida();
    // With label printing off, both boxes are still recorded and the printer gets nothing.
    e.imprimeTesteira = false;
    e.qtdEtiquetas = 2;
    executa(e);
    EXPECT_EQ(caixas(), 2);
    EXPECT_TRUE(impressora_->impressas().isEmpty());
}

TEST_F(JobTest, DoisJobsSeguidosNaoIntercalamNaImpressoraNemRepetemNumeros)
{
    TEtiqueta a = etiquetaValida();
    a.qtdEtiquetas = 4;
    // The two jobs differ only in weight, so each printed label shows which job it came from.
    a.pesoLiquido = 10;
    TEtiqueta b = a;
    b.pesoLiquido = 20;
    auto jobA = inicia(a);
    auto jobB = inicia(b);
    ASSERT_TRUE(retorno_->atende({jobA, jobB}));

    const QStringList impressas = impressora_->impressas();
    ASSERT_EQ(impressas.size(), 8);
    // The first four printed labels must all carry job A's weight and the last four job B's, so
    // none of B's labels slipped in between A's. The weight prints with three decimals.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(impressas[i].contains(i < 4 ? QStringLiteral("PESO=10.000") : QStringLiteral("PESO=20.000")))
            << i << ": " << impressas[i].toStdString();
    QSet<QString> numeros;
    for (const QString& n : jobA->numerosCaixa() + jobB->numerosCaixa())
        numeros.insert(n);
    // Eight distinct values across both jobs means the second job reused no number the first drew.
    EXPECT_EQ(numeros.size(), 8);
    EXPECT_EQ(caixas(), 8);
}

TEST_F(JobTest, EnquantoOOperadorLeUmaMensagemAConexaoFicaLivreEOProximoJobEspera)
{
    // The first job fails validation and waits for the operator; the second, started right
    // after, must wait for the print lock; the screen can use the connection meanwhile.
    TEtiqueta falha = etiquetaValida();
    // A piece count of zero makes the first job fail validation and show a message to the
    // operator.
    falha.qtdPC = 0;
    TEtiqueta boa = etiquetaValida();
    auto primeiro = inicia(falha);
    auto segundo = inicia(boa);
    bool conexaoLivre = false;
    bool segundoEsperou = false;
    int caixasDuranteMensagem = -1;
    retorno_->aoMostrar = [&] {
        // Another thread stands for a statement of the screen that must not wait.
        std::thread tela([&] {
            std::unique_lock trava(db().connection().lock(), std::try_to_lock);
            conexaoLivre = trava.owns_lock();
        });
        tela.join();
        // Zero boxes while the message shows: the failed job recorded nothing, and the second job
        // has not recorded yet.
        caixasDuranteMensagem = caixas();
        segundoEsperou = !segundo->processoTerminado();
    };
    ASSERT_TRUE(retorno_->atende({primeiro, segundo}));
    EXPECT_TRUE(conexaoLivre);
    EXPECT_TRUE(segundoEsperou);
    EXPECT_EQ(caixasDuranteMensagem, 0);
    // At the end, only the good job's box exists.
    EXPECT_EQ(caixas(), 1);
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].texto, QStringLiteral("Informe a Quantidade de Peças!"));
}

TEST_F(JobTest, OsComandosDoJobEsperamPelaConexaoQueATelaUsa)
{
    // While the screen runs a statement (holds the connection), the job records nothing.
    auto semTela = std::make_shared<labels::RetornoSemTela>();
    std::shared_ptr<labels::TGeraEtiquetaTesteira> job;
    {
        // Holding the connection lock for the whole block stands for the screen's statement. While
        // it is held, the job must not finish within 300 ms and must record and print nothing.
        std::unique_lock tela(db().connection().lock());
        job = labels::TGeraEtiquetaTesteira::CriarEtq(etiquetaValida(), false, semTela, impressora_);
        EXPECT_FALSE(job->aguardaTermino(300));
        EXPECT_EQ(caixas(), 0);
        EXPECT_TRUE(impressora_->impressas().isEmpty());
    }
    // Leaving the block released the lock. The job then has up to 30 s to record and print its
    // single label.
    ASSERT_TRUE(job->aguardaTermino(30000));
    EXPECT_EQ(caixas(), 1);
    EXPECT_EQ(impressora_->impressas().size(), 1);
}

} // namespace

namespace {

TEST_F(JobTest, NumeroDaEstacaoTemNoveDigitosEUmaSequenciaInexistenteImpedeOJob)
{
    // With the mask NULL, the station's number is nine digits, unlike the eight-digit numbers the
    // job draws in the first test.
    db().exec(QStringLiteral("UPDATE ORBIS_PCP.PARAMETRO_NUMERO_ETIQUETA SET FORMATO_NUMERO_CAIXA = NULL"));
    labels::ParametroNumeroCaixa parametro;
    // The optional out-parameter also receives the company's SIF code.
    const QString numero = labels::NumeroCaixaEstacao(empresa_, QStringLiteral("001"), &parametro);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{9}$")).match(numero).hasMatch()) << numero.toStdString();
    EXPECT_EQ(parametro.sif, QStringLiteral("1234"));
    // Dropping the sequence makes the next call fail. The test expects a SessionError naming the
    // sequence, and ADD_FAILURE flags the case where nothing is thrown.
    db().exec("DROP SEQUENCE ORBIS_PCP.SQ_NUMERO_CAIXA");
    try {
        labels::NumeroCaixaEstacao(empresa_, QStringLiteral("001"));
        ADD_FAILURE() << "no error";
    } catch (const session::SessionError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Sequence ORBIS_PCP.SQ_NUMERO_CAIXA não existe!"));
    }
}

} // namespace
