/*
 * Connects LayoutPrinter to the running label. PonteJob forwards messages and cancellations to the
 * EtiquetaEmCurso, and each outcome is turned into etiquetaImpressa, a Boolean result or FimDoJob.
 */
#include "labels/layout/ImpressaoLayouts.h"

#include "labels/layout/ImpressaoLayout.h"
#include "labels/recording/CancelaEtiqueta.h"

namespace etq::labels {

namespace {

class PonteJob : public LayoutJob {
public:
    explicit PonteJob(EtiquetaEmCurso& etiqueta) : etiqueta_(etiqueta) {}
    void MostraMensagemJob(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        etiqueta_.mostraMensagem(texto, tamanhoFonte, somErro);
    }
    // Qualified as labels::CancelaEtiqueta so the call reaches the free function rather than this
    // override.
    void CancelaEtiqueta(const QString& motivo) override { labels::CancelaEtiqueta(etiqueta_, motivo); }

private:
    EtiquetaEmCurso& etiqueta_;
};

} // namespace

bool ImpressaoLayouts::ImprimeLayoutEtiqueta(EtiquetaEmCurso& etiqueta, bool secundaria)
{
    PonteJob ponte(etiqueta);
    LayoutPrinter impressora(etiqueta.etiqueta(), etiqueta.nomeBanco(), ponte);
    switch (impressora.ImprimeLayoutEtiqueta(secundaria)) {
    case LayoutOutcome::Printed:
        etiqueta.etiquetaImpressa = true;
        return true;
    case LayoutOutcome::NotPrinted:
        etiqueta.etiquetaImpressa = false;
        return false;
    case LayoutOutcome::NothingToPrint:
        return true;
    case LayoutOutcome::EndJob:
        throw FimDoJob();
    }
    // Reached only for a value outside the four enumerated outcomes.
    return false;
}

} // namespace etq::labels
