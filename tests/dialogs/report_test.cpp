// The inconsistency list and its printed report.
#include "DialogTest.h"

#include "dialogs/RelatorioInconsistencias.h"
#include "dialogs/TF_ProcessarContabilizacaoInconsistencia.h"
#include "support/HostDb.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>

using namespace etq::dialogs;
using etq::test::child;

namespace {

// Each test gets its own HostDb, created after the base setup and released before the base
// teardown, so rows inserted by one test are not seen by the next.
class DialogsReport : public etq::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        db_ = std::make_unique<etq::test::HostDb>();
    }
    void TearDown() override
    {
        // Released before DialogTest::TearDown, the reverse of the order SetUp builds them in.
        db_.reset();
        DialogTest::TearDown();
    }
    // Inserts one inconsistency for company 1, dated daysAgo days before the server's truncated
    // current date. The key is "LOTE <id>" and the document is 4500 + id, so id 1 gives "LOTE 1"
    // and "4501", the values the grid and report checks look for.
    void inconsistency(int id, const QString& description, int daysAgo = 0)
    {
        db_->exec("INSERT INTO ORBIS_FIS.INCONSISTENCIA_CONTABILIZACAO "
                  "(ID_INCONSISTENCIA_CONTABILIZ, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                  "VALUES (:ID, 1, TRUNC(SYSDATE) - :DIAS, :CHAVE, 'NFE', :DOC, :DESCR)",
                  {{"ID", id}, {"DIAS", daysAgo}, {"CHAVE", QString("LOTE %1").arg(id)},
                   {"DOC", QString("%1").arg(4500 + id)}, {"DESCR", description}});
    }
    std::unique_ptr<etq::test::HostDb> db_;
};

// Keeps appending numbered "Conta N sem contrapartida; " pieces until the text holds at least 300
// characters, so the result is always longer than the 250 the grid keeps.
QString longDescription()
{
    QString text;
    for (int i = 0; text.size() < 300; ++i)
        text += QString("Conta %1 sem contrapartida; ").arg(i);
    return text;
}

// The period must be one date written twice ("dd/MM/yyyy a dd/MM/yyyy") and must start with
// today's date. The company follows whatever PKG_ORBIS.SET_EMPRESA last set, shown in upper case,
// and company 0 shows "<Todas>".
TEST_F(DialogsReport, PeriodIsTheServersDateTwiceAndCompanyIsTheSessions)
{
    {
        TF_ProcessarContabilizacaoInconsistencia form;
        // The backreference \1 makes the match fail unless the second date is the same text as the
        // first.
        const QRegularExpression twice("^(\\d\\d/\\d\\d/\\d{4}) a \\1$");
        EXPECT_TRUE(twice.match(form.sPeriodoContabil).hasMatch()) << form.sPeriodoContabil.toStdString();
        EXPECT_TRUE(form.sPeriodoContabil.startsWith(QDate::currentDate().toString("dd/MM/yyyy")));
    }
    const qint64 company = db_->company({{"RAZAO_SOCIAL", "Frigorífico Modelo Ltda"}});
    db_->exec("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(:E); END;", {{"E", company}});
    // Built after SET_EMPRESA, so its sEmpresaContabil is compared against the company set just
    // before.
    TF_ProcessarContabilizacaoInconsistencia named;
    EXPECT_EQ(named.sEmpresaContabil, "FRIGORÍFICO MODELO LTDA");
    // Company 0 clears the session company, and the next form is expected to show "<Todas>"
    // instead of a name.
    db_->exec("BEGIN ORBIS.PKG_ORBIS.SET_EMPRESA(0); END;");
    TF_ProcessarContabilizacaoInconsistencia all;
    EXPECT_EQ(all.sEmpresaContabil, "<Todas>");
}

TEST_F(DialogsReport, GridCutsTheDescriptionTheReportPrintsItWhole)
{
    const QString description = longDescription();
    // Guards the helper: if it ever produced 250 characters or fewer, the cut check below would
    // prove nothing.
    ASSERT_GT(description.size(), 250);
    inconsistency(1, description);
    // Dated one day earlier, so ordering by date puts this row at index 0 and the long one at
    // index 1.
    inconsistency(2, "Histórico padrão inexistente", 1);
    TF_ProcessarContabilizacaoInconsistencia form;
    form.reabre();
    auto* grid = child<QTableView>(form, "DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Ordered by date: yesterday's first.
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), "Histórico padrão inexistente");
    // Column 5 of the grid holds the description cut to its first 250 characters.
    EXPECT_EQ(grid->model()->index(1, 5).data().toString(), description.left(250));
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "LOTE 1");
    // The label text comes from textoTotal, checked on its own in TotalGroupsThousands.
    EXPECT_EQ(child<QLabel>(form, "L_Total")->text(), "Total:2");

    // The report is built from the form's rows, and unlike the grid it must hold the description
    // uncut.
    const auto doc = form.relatorio().documento();
    const QString text = doc->toPlainText();
    EXPECT_TRUE(text.contains(RelatorioInconsistencias::kTitulo));
    EXPECT_TRUE(text.contains("Empresa: " + form.sEmpresaContabil));
    EXPECT_TRUE(text.contains("Período: " + form.sPeriodoContabil));
    for (const char* heading : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_TRUE(text.contains(description)) << "the whole description is printed";
    // "4501" is the document that inconsistency() derives for id 1 (4500 + 1).
    EXPECT_TRUE(text.contains("4501"));

    form.resize(900, 360);
    form.show();
    etq::test::saveScreen(form, "TF_ProcessarContabilizacaoInconsistencia_grid");
}

TEST_F(DialogsReport, PrintsA4PagesToPdf)
{
    QList<LinhaInconsistencia> lines;
    for (int i = 0; i < 90; ++i)
        lines << LinhaInconsistencia{"1", "14/12/2026", QString("LOTE %1").arg(i), "NFE",
                                     QString::number(4500 + i),
                                     i == 3 ? longDescription() : QString("Conta %1 inexistente").arg(i)};
    // The print time is fixed, so the output does not depend on the clock.
    const RelatorioInconsistencias report("FRIGORÍFICO MODELO LTDA", "14/12/2026 a 14/12/2026", lines,
                                          QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    const QString file = dir_.filePath("relatorio.pdf");
    int pages = 0;
    {
        // The writer lives only inside this block, so it is finished and gone before the file is
        // opened to be read back.
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(150);
        pages = report.imprime(pdf);
    }
    EXPECT_GE(pages, 2) << "90 lines do not fit on one page";
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A PDF file starts with the "%PDF" header, which is what the check looks for.
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));

    const QImage first = report.pagina(1, 96);
    // A4 is 210 mm wide. At 96 dpi that is 210 / 25.4 * 96 = 793.7, truncated by int() to 793
    // pixels.
    EXPECT_EQ(first.width(), int(210.0 / 25.4 * 96));
    // The PNG goes under $ETQ_BUILD_DIR/screens, and the directory is created first so that save()
    // can write there.
    const QString png = QString::fromLocal8Bit(qgetenv("ETQ_BUILD_DIR")) + "/screens/RelatorioInconsistencias.png";
    QDir().mkpath(QFileInfo(png).path());
    EXPECT_TRUE(first.save(png));
}

// textoTotal puts a comma every three digits: 999 stays "Total:999" and 1234567 becomes
// "Total:1,234,567".
TEST_F(DialogsReport, TotalGroupsThousands)
{
    EXPECT_EQ(textoTotal(0), "Total:0");
    EXPECT_EQ(textoTotal(999), "Total:999");
    EXPECT_EQ(textoTotal(1234), "Total:1,234");
    EXPECT_EQ(textoTotal(1234567), "Total:1,234,567");
}

} // namespace
