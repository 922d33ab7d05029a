#pragma once
// A layout rendered for a box without a label job and without a printer: the bytes each
// send would give the printer port, exactly as the job would send them. Support tools
// use it to show what a layout prints, tests to compare labels byte for byte.
//
// Only the rendering: nothing is sent, no box is cancelled, the layout's use is not
// recorded. Problems are raised with the texts the label job would show.
#include "labels/TEtiqueta.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace etq::labels {

struct EtiquetaRenderizada {
    double idLayout = 0;
    QString descricao;
    bool zpl = false;
    bool unicode = false;              // a classic layout with a Unicode field
    QList<QByteArray> envios;          // one per send: a classic label, or a ZPL label per data row
    QStringList linhas;                // a classic text-mode label: the label file's lines
    QStringList tagsRestantes;         // ZPL: tags that no column filled
};

// Renders layout `idLayout` for the box of `etiqueta` on database `nomeBanco`; a ZPL
// layout with the template of `resolucao` ("1", "2", "3"), or of this workstation's
// printer when none is given. Throws ErroLayout for a layout that does not exist or a
// classic layout that is inactive, and whatever rendering raises.
EtiquetaRenderizada RenderizaEtiqueta(const TEtiqueta& etiqueta, const QString& nomeBanco, double idLayout,
                                      const std::optional<QString>& resolucao = std::nullopt);

} // namespace etq::labels
