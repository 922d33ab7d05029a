/*
 * Prints text line by line on a printer, or into a PDF file when an output file is set, through a
 * QPainter. abre must succeed before escreve or fecha do anything. escreve gathers characters into
 * linhaAtual_ and hands each finished line to novaLinha. novaLinha draws it at baseline y_ and
 * moves on to a new page when the page is full. fecha prints any unterminated last line and ends
 * the job.
 */
#include "devices/CanalTextoImpressora.h"

#include "devices/ImpressoraSpooler.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

namespace etq::devices {

CanalTextoImpressora::CanalTextoImpressora() = default;

CanalTextoImpressora::~CanalTextoImpressora()
{
    // Ends a still-active painter, so an unclosed job is finished on destruction.
    if (pintor_ && pintor_->isActive())
        pintor_->end();
}

bool CanalTextoImpressora::abre()
{
    // QPrinter and QPainter need a GUI application, so without one opening fails with nothing
    // created.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!arquivoSaida_.isEmpty()) {
        impressora_->setOutputFormat(QPrinter::PdfFormat);
        impressora_->setOutputFileName(arquivoSaida_);
    } else {
        const QString nome = ImpressoraAtual();
        if (!nome.isEmpty())
            impressora_->setPrinterName(nome);
        // Refuses a printer that is not native or not valid, which leaves no painter open.
        if (impressora_->outputFormat() != QPrinter::NativeFormat || !impressora_->isValid())
            return false;
    }
    impressora_->setDocName(QStringLiteral("Spooler Document Name"));
    pintor_ = std::make_unique<QPainter>();
    if (!pintor_->begin(impressora_.get()))
        return false;
    pintor_->setFont(QFont(QStringLiteral("Courier New"), 10));
    // The first baseline is one ascent down, so the top line starts at the page's top edge.
    y_ = pintor_->fontMetrics().ascent();
    return true;
}

void CanalTextoImpressora::novaLinha()
{
    const QFontMetrics m = pintor_->fontMetrics();
    // Breaks the page when this line's descent would pass the paint rectangle's height; the
    // baseline then restarts one ascent down on the new page.
    if (y_ + m.descent() > impressora_->pageLayout().paintRectPixels(impressora_->resolution()).height()) {
        impressora_->newPage();
        y_ = m.ascent();
    }
    pintor_->drawText(0, y_, linhaAtual_);
    y_ += m.lineSpacing();
    linhaAtual_.clear();
}

bool CanalTextoImpressora::escreve(const QString& texto)
{
    if (!pintor_ || !pintor_->isActive())
        return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A "\r\n" pair counts as one line end, not two.
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            novaLinha();
        } else {
            linhaAtual_ += c;
        }
    }
    return true;
}

bool CanalTextoImpressora::fecha()
{
    if (!pintor_ || !pintor_->isActive())
        return false;
    // An unterminated final line is printed before painting ends; fecha returns QPainter::end's
    // result.
    if (!linhaAtual_.isEmpty())
        novaLinha();
    return pintor_->end();
}

} // namespace etq::devices
