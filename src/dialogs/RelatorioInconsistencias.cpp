/*
 * Lays out an inconsistency report as a rich-text document and paints it page by page onto a
 * printer, a PDF writer or an image. buildDocument writes the title, the company and period lines,
 * and a six-column table whose first row is a header. paint lays that document out at the target's
 * resolution, cuts it into slices one body-height tall and draws a footer under each slice.
 * imprimeRelatorio chooses between a previewed print on the default printer and a timestamped PDF
 * file, based on the installation settings.
 */
#include "dialogs/RelatorioInconsistencias.h"

#include "session/ConfiguracaoInstalacao.h"
#include "dialogs/DialogRunner.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace etq::dialogs {

const QString RelatorioInconsistencias::kTitulo = QStringLiteral("Relação Inconsistências Contabilização");
const QString RelatorioInconsistencias::kRodape = QStringLiteral("ORBIS - Sistema de Gestão Industrial");

namespace {

// Margin around the sheet. It sets the printer and PDF page margins, and it is the blank border of
// a page rendered as an image.
constexpr double kMarginMm = 12.0;
// Height reserved at the bottom of each page for the footer rule and text; it is taken out of the
// space the document may fill.
constexpr double kFooterMm = 9.0;

// Returns a new document that the caller owns. Each call rebuilds it, so every paint lays the
// report out afresh for its own device.
QTextDocument* buildDocument(const QString& empresa, const QString& periodo,
                             const QList<LinhaInconsistencia>& linhas)
{
    auto* doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // A zero margin makes the content start exactly at the body rectangle's corner when painted.
    doc->setDocumentMargin(0);
    QTextCursor cursor(doc);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat title;
    title.setFontPointSize(13);
    title.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(RelatorioInconsistencias::kTitulo, title);

    QTextBlockFormat left;
    left.setTopMargin(6);
    QTextCharFormat label;
    label.setFontWeight(QFont::Bold);
    QTextCharFormat plain;
    cursor.insertBlock(left);
    cursor.insertText(QStringLiteral("Empresa: "), label);
    cursor.insertText(empresa, plain);
    QTextBlockFormat next;
    cursor.insertBlock(next);
    cursor.insertText(QStringLiteral("Período: "), label);
    cursor.insertText(periodo, plain);

    QTextTableFormat tableFormat;
    // One header row: the paged layout repeats it at the top of every page the table spills onto.
    tableFormat.setHeaderRowCount(1);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setTopMargin(8);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Six widths that sum to 100 percent, leaving nearly half for the free-text description.
    tableFormat.setColumnWidthConstraints({
        QTextLength(QTextLength::PercentageLength, 10), QTextLength(QTextLength::PercentageLength, 11),
        QTextLength(QTextLength::PercentageLength, 12), QTextLength(QTextLength::PercentageLength, 9),
        QTextLength(QTextLength::PercentageLength, 11), QTextLength(QTextLength::PercentageLength, 47)});
    // One row per line plus the heading row; with no lines the table holds only the headings.
    QTextTable* table = cursor.insertTable(int(linhas.size()) + 1, 6, tableFormat);

    const QStringList headings = {QStringLiteral("Empresa"), QStringLiteral("Data"),
                                  QStringLiteral("Chave"), QStringLiteral("Espécie"),
                                  QStringLiteral("Documento"), QStringLiteral("Descrição")};
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    QTextCharFormat headingCell;
    headingCell.setBackground(QColor(0xe6, 0xe6, 0xe6));
    for (int c = 0; c < headings.size(); ++c) {
        QTextTableCell cell = table->cellAt(0, c);
        cell.setFormat(headingCell);
        cell.firstCursorPosition().insertText(headings.at(c), heading);
    }
    // Data rows start at table row 1, below the headings.
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaInconsistencia& l = linhas.at(r);
        const QStringList values = {l.empresa, l.data, l.chave, l.especie, l.documento, l.descricao};
        for (int c = 0; c < values.size(); ++c)
            table->cellAt(r + 1, c).firstCursorPosition().insertText(values.at(c), plain);
    }
    return doc;
}

} // namespace

RelatorioInconsistencias::RelatorioInconsistencias(QString empresa, QString periodo,
                                                   QList<LinhaInconsistencia> linhas, QDateTime emissao)
    : empresa_(std::move(empresa)), periodo_(std::move(periodo)), linhas_(std::move(linhas)),
      emissao_(std::move(emissao))
{
}

std::unique_ptr<QTextDocument> RelatorioInconsistencias::documento() const
{
    return std::unique_ptr<QTextDocument>(buildDocument(empresa_, periodo_, linhas_));
}

int RelatorioInconsistencias::paint(QPagedPaintDevice* device, QImage* image, int onlyPage) const
{
    // When both a device and an image are given, the device wins.
    QPaintDevice* target = device ? static_cast<QPaintDevice*>(device) : static_cast<QPaintDevice*>(image);
    // Pixels per millimetre from the target's vertical DPI. At 300 dpi that is about 11.81, so the
    // 9 mm footer is about 106 px.
    const double dpmm = target->logicalDpiY() / 25.4;
    const QRectF page(0, 0, target->width(), target->height());
    // The printer's page already excludes its own margins; a picture is the whole sheet.
    const double margin = device ? 0 : kMarginMm * dpmm;
    const QRectF content = page.adjusted(margin, margin, -margin, -margin);
    const double footerHeight = kFooterMm * dpmm;
    // The body is the content area minus the footer strip; the document is cut into pages of this
    // size.
    const QRectF body(content.left(), content.top(), content.width(), content.height() - footerHeight);

    std::unique_ptr<QTextDocument> doc(buildDocument(empresa_, periodo_, linhas_));
    doc->documentLayout()->setPaintDevice(target);
    // Setting the page size makes the layout paginate, so pageCount counts body-sized pages at
    // this target's resolution.
    doc->setPageSize(body.size());
    const int pages = doc->pageCount();

    QPainter painter(target);
    QFont footerFont(QStringLiteral("DejaVu Sans"), 7);
    for (int p = 0; p < pages; ++p) {
        // With onlyPage set, the other pages are laid out but not drawn, so page numbers stay the
        // same.
        if (onlyPage >= 0 && p != onlyPage)
            continue;
        // A paged device starts with one page open, so a new page is requested only before the
        // second and later pages.
        if (device && p > 0)
            device->newPage();
        painter.save();
        // Shifting up by p body heights brings slice p of the document to the body's top; the clip
        // keeps the neighbouring slices off this page.
        painter.translate(body.left(), body.top() - p * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, p * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();

        // The footer sits directly under the body: a rule 1 mm down, text from 2 mm down, with the
        // fixed caption at left, the issue time centred and the page number at right.
        const QRectF footer(content.left(), body.bottom(), content.width(), footerHeight);
        // The rule is at least one pixel wide so it stays visible at 96 dpi, where 0.2 mm is about
        // 0.76 px.
        painter.setPen(QPen(Qt::black, std::max(1.0, dpmm * 0.2)));
        painter.drawLine(QPointF(footer.left(), footer.top() + dpmm), QPointF(footer.right(), footer.top() + dpmm));
        painter.setFont(footerFont);
        const QRectF text = footer.adjusted(0, 2 * dpmm, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, kRodape);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Emissão: ") + emissao_.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Pag.: ") + QString::number(p + 1));
    }
    return pages;
}

int RelatorioInconsistencias::imprime(QPagedPaintDevice& device) const
{
    return paint(&device, nullptr, -1);
}

QImage RelatorioInconsistencias::pagina(int numero, int dpi) const
{
    // A4 at the given resolution: at 96 dpi, 210 mm becomes 793 px and 297 mm becomes 1122 px
    // after truncation.
    const int width = int(210.0 / 25.4 * dpi);
    const int height = int(297.0 / 25.4 * dpi);
    QImage image(width, height, QImage::Format_RGB32);
    // Storing the resolution in the image lets paint convert millimetres from it; 96 dpi is stored
    // as 3779 dots per metre.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    // Filled white first, since the painter draws only text and lines over it.
    image.fill(Qt::white);
    // Pages count from 1 here and from 0 in paint; a number past the last page gives a plain white
    // sheet.
    paint(nullptr, &image, numero - 1);
    return image;
}

QString imprimeRelatorio(const RelatorioInconsistencias& relatorio, const QString& nomeArquivo)
{
    QSettings ini(session::ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    // Case and surrounding spaces are ignored, so " pdf " also forces a file.
    const bool forcePdf = ini.value(QStringLiteral("Relatorio/Saida")).toString().trimmed().toUpper()
        == QLatin1String("PDF");
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // A workstation without a default printer also falls back to PDF.
    if (!forcePdf && !printer.isNull()) {
        QPrinter device(printer, QPrinter::HighResolution);
        device.setPageSize(QPageSize(QPageSize::A4));
        // The printer's margins equal kMarginMm, which is why paint adds no margin of its own for
        // devices.
        device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        QPrintPreviewDialog preview(&device);
        preview.setObjectName(QStringLiteral("PrintPreview"));
        // The preview asks for its pages itself; each request repaints the whole report onto the
        // printer it passes.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&relatorio](QPrinter* p) { relatorio.imprime(*p); });
        runModal(preview);
        // A print returns an empty string, which tells callers that no file was written.
        return {};
    }
    QString directory = ini.value(QStringLiteral("Relatorio/Diretorio")).toString().trimmed();
    if (directory.isEmpty())
        directory = QDir::tempPath();
    QDir().mkpath(directory);
    // The name is nomeArquivo plus an underscore, the date as yyyyMMdd, an underscore, the time as
    // HHmmss and ".pdf", so runs in different seconds get different files.
    const QString file = QDir(directory).filePath(
        nomeArquivo + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss")) + QStringLiteral(".pdf"));
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // 300 dpi gives the layout a fine pixel grid; paint converts every millimetre size with it.
    pdf.setResolution(300);
    pdf.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    pdf.setTitle(RelatorioInconsistencias::kTitulo);
    relatorio.imprime(pdf);
    return file;
}

} // namespace etq::dialogs
