// LibExit and the label jobs: a job the station started just before the host releases the
// module still records its box and writes its label, and the module is released only
// after it has ended.
#include "ModuleTest.h"

#include "devices/SaidaImpressora.h"
#include "labels/RetornoEstacao.h"
#include "labels/TEtiqueta.h"
#include "labels/job/ImpressaoEtiqueta.h"
#include "labels/job/TGeraEtiquetaTesteira.h"
#include "labels/recording/EtiquetaEmCurso.h"
#include "module/TDataModule_Library.h"

#include <QFile>

#include <chrono>
#include <thread>

namespace {

using namespace etq;

// A slow printer: the label file is written through the real printer output to a file
// port, a while after the box was recorded.
class ImpressoraLenta : public labels::ImpressaoEtiqueta {
public:
    // pasta_ is the directory where the label text file is written before it is sent to the port.
    explicit ImpressoraLenta(QString pasta) : pasta_(std::move(pasta)) {}
    bool ImprimeLayoutEtiqueta(labels::EtiquetaEmCurso& atual, bool secundaria) override
    {
        // The secondary label counts as printed without writing anything, so only the primary
        // label reaches the port.
        if (secundaria)
            return true;
        // The pause keeps the job running after CriarEtq returns, so LibExit is called while
        // printing is still under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const labels::TEtiqueta& e = atual.etiqueta();
        const QString arquivo = pasta_ + QStringLiteral("/etiqueta.txt");
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The file holds only CAIXA= and the box number, which the test later reads back from the
        // printer port file.
        f.write(QStringLiteral("CAIXA=%1").arg(e.numeroCaixa).toLatin1());
        f.close();
        // etiquetaImpressa is true only when ImprimePorta returns 0, and that same result is
        // returned.
        atual.etiquetaImpressa = devices::ImprimePorta(atual, arquivo, e.portaImpressora) == 0;
        return atual.etiquetaImpressa;
    }

private:
    QString pasta_;
};

using ModuleReleaseTest = test::ModuleTest;

TEST_F(ModuleReleaseTest, LibExitWaitsForAJobStartedJustBeforeItToRecordAndPrint)
{
    // Hands the fixture's connection to the module, so the job sees the line, product, lot and
    // order rows read below.
    dbSync();
    const qint64 linha = db().line();
    const qint64 produto = db().product();
    const qint64 lote = db().lot();
    const auto ordem = db().order(linha, produto);

    labels::TEtiqueta e;
    e.geraLoteEntrada = true;
    e.validaTesteira = true;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.origemProcessoLinha = QStringLiteral("D");
    e.operacaoProcessoTela = QStringLiteral("PR");
    e.sequencialProduto = double(produto);
    e.codigoProduto = QString::number(1000 + produto);
    e.unidadeMedidaProduto = QStringLiteral("P");
    // The printer port is a file in the fixture's temporary directory, so the printed label can be
    // read back.
    e.portaImpressora = dir_.filePath(QStringLiteral("impressora.txt"));
    e.qtdPC = 1;
    e.tara = 0.5;
    e.pesoLiquido = 12.345;
    // Tare 0.5 plus net 12.345 gives this gross of 12.845.
    e.pesoBruto = 12.845;
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = hoje;
    e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(30);
    e.producao = 1;
    e.tipoMovimento = 1;
    e.especieMovimento = QStringLiteral("PRD");
    e.numeroLote = db().scalar(QStringLiteral("SELECT NUMERO_LOTE FROM ORBIS_PCP.PARAMETRO_LOTE WHERE ID_PARAMETRO_LOTE = :l"),
                               {{"l", lote}}).toDouble();
    e.idParametroLote = double(lote);
    e.tipoEmbalagem = 1;
    e.idTabelaPcp = double(ordem.order);
    e.idItemTabelaPcp = double(ordem.item);
    e.idLinhaProducao = double(linha);
    e.codigoEmpresa = db().defaultCompany();
    e.nomeTerminal = QStringLiteral("ESTACAO-TESTE");

    // RetornoSemTela collects the job's messages without a window; an empty list means the job
    // reported no error.
    auto retorno = std::make_shared<labels::RetornoSemTela>();
    auto job = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, retorno,
                                                       std::make_shared<ImpressoraLenta>(dir_.path()));
    // Called right after the job starts. The test requires LibExit to return only once the job has
    // finished.
    module::LibExit();

    EXPECT_EQ(module::DataModule_Library, nullptr);
    ASSERT_TRUE(job->processoTerminado()) << "the module was released while a label job ran";
    EXPECT_TRUE(retorno->mensagens().isEmpty()) << retorno->mensagens().join(" | ").toStdString();
    // One label means exactly one box number. It must be recorded once in LOTE_ENTRADA and be what
    // reached the port.
    const QStringList numeros = job->numerosCaixa();
    ASSERT_EQ(numeros.size(), 1);
    EXPECT_EQ(db().count(QStringLiteral("ORBIS_PCP.LOTE_ENTRADA"), QStringLiteral("NUMERO_CAIXA = :n"),
                         {{"n", numeros.first()}}),
              1);
    QFile porta(e.portaImpressora);
    ASSERT_TRUE(porta.open(QIODevice::ReadOnly)) << "no label reached the printer";
    EXPECT_EQ(QString::fromLatin1(porta.readAll()).trimmed(), QStringLiteral("CAIXA=") + numeros.first());
}

} // namespace
