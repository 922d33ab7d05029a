#pragma once
// How a label job prints the label it is making: the primary layout, then (only when that
// one went out) the secondary. The printing step sets the label's etiquetaImpressa, shows
// its own messages through the label and, when a recorded box cannot get its label,
// cancels the box with its motive (CancelaEtiqueta). It returns false when the label did
// not go out.
#include "labels/recording/EtiquetaEmCurso.h"

namespace etq::labels {

class ImpressaoEtiqueta {
public:
    virtual ~ImpressaoEtiqueta() = default;
    virtual bool ImprimeLayoutEtiqueta(EtiquetaEmCurso& etiqueta, bool secundaria) = 0;
};

} // namespace etq::labels
