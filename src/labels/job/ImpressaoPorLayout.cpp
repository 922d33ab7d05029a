/*
 * Connects the label job to the layout printer. JobDoLayout passes the layouts' messages and
 * cancellations on to the label being made. The printer's outcome then sets etiquetaImpressa and
 * the return value, or ends the job.
 */
#include "labels/job/ImpressaoPorLayout.h"

#include "labels/layout/ImpressaoLayout.h"
#include "labels/recording/CancelaEtiqueta.h"

namespace etq::labels {

namespace {

// The layouts' view of the label being made.
class JobDoLayout : public LayoutJob {
public:
    explicit JobDoLayout(EtiquetaEmCurso& atual) : atual_(atual) {}

    void MostraMensagemJob(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        atual_.mostraMensagem(texto, tamanhoFonte, somErro);
    }

    void CancelaEtiqueta(const QString& motivo) override { labels::CancelaEtiqueta(atual_, motivo); }

private:
    EtiquetaEmCurso& atual_;
};

} // namespace

bool ImpressaoPorLayout::ImprimeLayoutEtiqueta(EtiquetaEmCurso& atual, bool secundaria)
{
    JobDoLayout job(atual);
    LayoutPrinter impressora(atual.etiqueta(), atual.nomeBanco(), job);
    // NothingToPrint counts as success but leaves etiquetaImpressa as the label already had it.
    switch (impressora.ImprimeLayoutEtiqueta(secundaria)) {
    case LayoutOutcome::Printed:
        atual.etiquetaImpressa = true;
        return true;
    case LayoutOutcome::NothingToPrint:
        return true;
    case LayoutOutcome::NotPrinted:
        atual.etiquetaImpressa = false;
        return false;
    case LayoutOutcome::EndJob:
        atual.etiquetaImpressa = false;
        // FimDoJob unwinds to the job's Execute, which treats it as an ordinary end without
        // logging an error.
        throw FimDoJob();
    }
    // Reached only for a value outside the four cases handled above.
    return false;
}

} // namespace etq::labels
