#pragma once
// ZPL template layouts (NOVO_LAYOUT = 1): the template of the printer's resolution is
// filled once per row of the layout's data SQL and each filled label is sent to the
// printer port as UTF-8.
//
// Every problem is raised as an error whose text is the operator's message; the label
// job shows it (a ZPL label that fails does not cancel the recorded box).
#include "labels/layout/ParametrosEtiqueta.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace etq::labels {

// The ZPL printer resolution of this workstation ("1" 203 dpi, "2" 300 dpi, "3" 600 dpi):
// PARAMETRO_BALANCA.RESOLUCAO_IMPRESSORA_ZEBRA of the connected company's row for this
// workstation; "1" without a row or without a value.
QString ResolucaoImpressoraZebra();

// The template column of a resolution's text, or an ErroLayout for any other text.
struct LayoutZPL {
    QString sql;
    QString modelo;
};
// Reads layout `idLayout` (NOVO_LAYOUT = 1) and picks its template for `resolucao`.
LayoutZPL leLayoutZPL(double idLayout, const QString& resolucao);

// The labels of a ZPL layout for the rows of its data SQL (or `sqlFixa` when that is not
// blank), in row order, not sent. `resolucao` overrides the workstation's.
QStringList RenderizaEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& sqlFixa,
                                 const std::optional<QString>& resolucao, double idLayout);

// Renders every label first, then sends them in order to `porta` (EnviaTextoImpressora),
// recording the layout's use after each. True when every label was sent; any problem
// raises an error with the operator's text (labels sent before it stay sent).
bool ImprimeEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlFixa,
                        const std::optional<QString>& resolucao, double idLayout);

} // namespace etq::labels
