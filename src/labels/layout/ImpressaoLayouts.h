#pragma once
// The label job's printing step as the layouts do it: the label's primary or secondary
// layout rendered and sent (LayoutPrinter), with the job's messages and its box
// cancellation behind the rendering's LayoutJob seam. This is the printing step a job
// gets unless it is given another one.
#include "labels/job/ImpressaoEtiqueta.h"

namespace etq::labels {

class ImpressaoLayouts : public ImpressaoEtiqueta {
public:
    // Sets etiquetaImpressa as the rendering ends (left as it was when there was nothing
    // to print), and throws FimDoJob when the layout does not exist: the job then ends
    // and the recorded box stays.
    bool ImprimeLayoutEtiqueta(EtiquetaEmCurso& etiqueta, bool secundaria) override;
};

} // namespace etq::labels
