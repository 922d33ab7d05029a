#pragma once
// Printing one label of a label job from its layout: the job has recorded the box, and
// this renders the box's primary or secondary layout (classic registers and fields, or a
// ZPL template) and sends it to the job's printer port.
//
// The job owns the operator and the box: messages go out through the job (which shows
// them on the user-interface thread and waits until the operator closed them), and a
// label that cannot be printed has its box cancelled by the job, with a motive. Both
// reach the job through LayoutJob, so this class never needs the job itself and tests
// can drive it with a recording implementation.
//
// Runs on the job's thread, inside the print lock the job holds. Every statement runs
// on the job's own database alias.
#include "labels/TEtiqueta.h"

#include <QString>

namespace etq::labels {

// What rendering needs from the label job.
class LayoutJob {
public:
    virtual ~LayoutJob() = default;

    // The job's standard message (text, font size, error sound). Returns once the
    // operator has closed it.
    virtual void MostraMensagemJob(const QString& texto, int tamanhoFonte, bool somErro) = 0;

    // Deletes the recorded box again; `motivo` says why ("02-...", "03-...",
    // "04-Falha na impressão"). Called at most once per label by this class.
    virtual void CancelaEtiqueta(const QString& motivo) = 0;
};

// How one call of ImprimeLayoutEtiqueta ended, and what the job does with it.
enum class LayoutOutcome {
    Printed,         // sent to the printer: etiquetaImpressa = true, result true
    NotPrinted,      // etiquetaImpressa = false, result false (the box may have been cancelled)
    NothingToPrint,  // a secondary label with no layout: result true, etiquetaImpressa unchanged
    EndJob           // the layout does not exist: the message was shown, the box stays,
                     // the job ends now and makes no further labels
};

// The Boolean the job's flow goes on: true when printed or nothing was to be printed.
inline bool layoutOk(LayoutOutcome outcome)
{
    return outcome == LayoutOutcome::Printed || outcome == LayoutOutcome::NothingToPrint;
}

class LayoutPrinter {
public:
    // `etiqueta` is the job's record (box number, printer port, layout ids, the values
    // the layout's SQL receives); `nomeBanco` the job's database alias ("data_base").
    // Both are kept by reference: they must outlive this object (they are the job's).
    LayoutPrinter(const TEtiqueta& etiqueta, const QString& nomeBanco, LayoutJob& job);

    // Renders and sends the primary (false) or secondary (true) layout of the box.
    LayoutOutcome ImprimeLayoutEtiqueta(bool secundario);

private:
    const TEtiqueta& etiqueta_;
    QString nomeBanco_;
    LayoutJob& job_;
};

} // namespace etq::labels
