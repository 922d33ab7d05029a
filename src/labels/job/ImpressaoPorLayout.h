#pragma once
// The job's printing step by the label layouts: the box's primary or secondary layout is
// rendered and sent to the record's printer port. The layouts' messages reach the
// operator through the job, and a label that cannot be printed has its box cancelled
// (at most once per label) with the layouts' motive. A layout that does not exist ends
// the job after its message; the box stays, as the layouts say.
#include "labels/job/ImpressaoEtiqueta.h"

namespace etq::labels {

class ImpressaoPorLayout : public ImpressaoEtiqueta {
public:
    bool ImprimeLayoutEtiqueta(EtiquetaEmCurso& etiqueta, bool secundaria) override;
};

} // namespace etq::labels
