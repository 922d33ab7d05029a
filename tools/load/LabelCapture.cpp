/*
 * Wraps the real label layouts so that every primary label which really went out is copied from
 * the printer port file into the printed-labels file, one line per label, and counted in printed_.
 */
#include "load/LabelCapture.h"

#include "labels/layout/ImpressaoLayouts.h"

#include <stdexcept>

namespace etq::load {

LabelCapture::LabelCapture(const QString& printedLabelsFile)
    : layouts_(std::make_unique<labels::ImpressaoLayouts>()), printedLabels_(printedLabelsFile)
{
    // Append keeps the lines of earlier labels; failing to open aborts construction, so a capture
    // never runs without its file.
    if (!printedLabels_.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                     .arg(printedLabelsFile, printedLabels_.errorString())
                                     .toStdString());
}

bool LabelCapture::ImprimeLayoutEtiqueta(labels::EtiquetaEmCurso& etiqueta, bool secundaria)
{
    const QString porta = etiqueta.etiqueta().portaImpressora;
    if (!secundaria)
        QFile::remove(porta);   // what the port holds afterwards is this label's
    const bool impressa = layouts_->ImprimeLayoutEtiqueta(etiqueta, secundaria);
    // Only a primary label that printed and that the job marked as printed is captured; secondary
    // labels and failures pass through untouched.
    if (!impressa || secundaria || !etiqueta.etiquetaImpressa)
        return impressa;
    QFile saida(porta);
    if (!saida.open(QIODevice::ReadOnly))
        return impressa;   // the layout printed nothing to the port: no label to count
    const QByteArray bytes = saida.readAll();
    // One line per label: box number, a space, the port's bytes in base64, which holds no spaces
    // or newlines.
    printedLabels_.write(etiqueta.etiqueta().numeroCaixa.toLatin1() + ' ' + bytes.toBase64() + '\n');
    printedLabels_.flush();
    ++printed_;
    return impressa;
}

} // namespace etq::load
