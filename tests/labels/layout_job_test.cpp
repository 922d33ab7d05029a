// The label job with its own printing step, the layouts: a box is numbered, recorded,
// rendered from its layout and sent to the printer port (a file); a layout that finds no
// data cancels the box; a layout that does not exist ends the job and keeps the box.
#include "JobTest.h"

#include "devices/ConfiguracaoInstalacao.h"

#include <QFile>
#include <QSettings>

using namespace etq;

namespace {

class JobComLayout : public test::JobTest {
public:
    void SetUp() override
    {
        test::JobTest::SetUp();
        const QString ini = dir_.filePath(QStringLiteral("etiquetas.ini"));
        {
            // The inner block ends the QSettings before the path is handed over, so the directory
            // value is written to the INI file that DefineArquivoConfiguracaoInstalacao then
            // points at; label files are looked up under the test directory's "etiquetas" folder.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Etiquetas/Diretorio"), dir_.filePath(QStringLiteral("etiquetas")));
        }
        devices::DefineArquivoConfiguracaoInstalacao(ini);
    }
    void TearDown() override
    {
        test::JobTest::TearDown();
        // The path is cleared so tests that run later in the same process do not pick up this
        // test's INI file.
        devices::DefineArquivoConfiguracaoInstalacao(QString());
    }

    // A classic layout of one register: "CAIXA=<box>;PESO=<weight>".
    qint64 layoutClassico(const QString& sql = {})
    {
        test::Cols cols;
        // With no sql the SQL column is not set on the layout at all.
        if (!sql.isEmpty())
            cols.insert(QStringLiteral("SQL"), sql);
        const qint64 layout = db().layout(cols);
        const qint64 registro = db().layoutRegister(layout);
        // The four fields are joined in order: each C field is literal text and each V field names
        // a column whose value is put in its place, PESO through the FORMATO mask, which gives
        // "CAIXA=<box>;PESO=<weight>".
        db().layoutField(registro, {{"TIPO", QStringLiteral("C")}, {"CONTEUDO", QStringLiteral("CAIXA=")}});
        db().layoutField(registro, {{"TIPO", QStringLiteral("V")}, {"CONTEUDO", QStringLiteral("NUMERO_CAIXA")}});
        db().layoutField(registro, {{"TIPO", QStringLiteral("C")}, {"CONTEUDO", QStringLiteral(";PESO=")}});
        db().layoutField(registro, {{"TIPO", QStringLiteral("V")}, {"CONTEUDO", QStringLiteral("PESO")},
                                    {"FORMATO", QStringLiteral("FM9990D000")}});
        return layout;
    }

    std::shared_ptr<labels::TGeraEtiquetaTesteira> executaComLayouts(const labels::TEtiqueta& etq)
    {
        // The job is only checked through atende returning true; each test then looks at its box
        // numbers, the database, the messages in retorno_ and the port file.
        auto job = labels::TGeraEtiquetaTesteira::CriarEtq(etq, false, retorno_, nullptr);
        EXPECT_TRUE(retorno_->atende(job));
        return job;
    }

    QByteArray impressora() const
    {
        // If the job never wrote the port file, opening fails and an empty array comes back, so a
        // missing print compares as empty output.
        QFile f(porta_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(JobComLayout, CaixaGravadaEImpressaPeloLayout)
{
    labels::TEtiqueta etq = etiquetaValida();
    etq.idLayoutImpressao = double(layoutClassico());
    auto job = executaComLayouts(etq);
    ASSERT_EQ(job->numerosCaixa().size(), 1);
    const QString numero = job->numerosCaixa().first();
    EXPECT_EQ(caixas(QStringLiteral("NUMERO_CAIXA = :n"), {{"n", numero}}), 1);
    // The weight is expected with three decimals and a comma as decimal separator, followed by CR
    // LF; a net weight of 12.5 would be expected as "PESO=12,500".
    EXPECT_EQ(impressora(), QStringLiteral("CAIXA=%1;PESO=%2\r\n").arg(numero).arg(etq.pesoLiquido, 0, 'f', 3)
                                .replace(QLatin1Char('.'), QLatin1Char(',')).toLatin1());
    EXPECT_TRUE(retorno_->mensagens.isEmpty());
}

TEST_F(JobComLayout, LayoutSemDadosCancelaACaixa)
{
    labels::TEtiqueta etq = etiquetaValida();
    // "AND 1 = 0" makes the layout's query return no row, so the layout finds no data for the box.
    etq.idLayoutImpressao = double(layoutClassico(QStringLiteral(
        "SELECT L.NUMERO_CAIXA, L.PESO FROM ORBIS_PCP.LOTE_ENTRADA L WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA AND 1 = 0")));
    auto job = executaComLayouts(etq);
    EXPECT_EQ(caixas(), 0);
    // Only the start of the reason is compared; the recorded text may continue after it.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT MOTIVO FROM ORBIS_PCP.LOTE_ENTRADA_NAO_IMPRESSO"))
                    .toString().startsWith(QStringLiteral("02-Etiqueta não impressa, faça a pesagem novamente.")));
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].fonte, 20);
    EXPECT_FALSE(QFile::exists(porta_));
}

TEST_F(JobComLayout, LayoutInexistenteEncerraOJobEMantemACaixa)
{
    labels::TEtiqueta etq = etiquetaValida();
    etq.qtdEtiquetas = 3;
    // Three labels are asked for and layout 999 is never created, so the job stops after the first
    // box is recorded and before anything is printed.
    etq.idLayoutImpressao = 999;
    auto job = executaComLayouts(etq);
    // The first label's box stays recorded; no further label is made.
    EXPECT_EQ(job->numerosCaixa().size(), 1);
    EXPECT_EQ(caixas(), 1);
    ASSERT_EQ(retorno_->mensagens.size(), 1);
    EXPECT_EQ(retorno_->mensagens[0].texto, QStringLiteral("Verifique a existência do Layout Informado(999)!"));
    EXPECT_FALSE(QFile::exists(porta_));
}
