#pragma once
// The station's printer as the load run sees it: labels go out through the label layouts
// to the station's printer port (a file, rewritten by every label as a port is), and
// after each primary label that went out, what reached the port is appended to the
// station's printed-labels file with the box number the job printed it for. The check
// afterwards reads those files: every label printed, not only the last one.
//
// Printed-labels file: one line per label, "<box number> <label bytes in base64>".
#include "labels/job/ImpressaoEtiqueta.h"

#include <QFile>
#include <QString>

#include <memory>

namespace etq::load {

class LabelCapture : public labels::ImpressaoEtiqueta {
public:
    // Throws std::runtime_error when the printed-labels file cannot be created.
    explicit LabelCapture(const QString& printedLabelsFile);
    bool ImprimeLayoutEtiqueta(labels::EtiquetaEmCurso& etiqueta, bool secundaria) override;

    int printed() const { return printed_; }

private:
    std::unique_ptr<labels::ImpressaoEtiqueta> layouts_;
    QFile printedLabels_;
    int printed_ = 0;
};

} // namespace etq::load
