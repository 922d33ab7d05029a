#pragma once
// Label previews: the bytes of a printer job, drawn as the label printer would print
// them. Supervisors designing layouts, support staff answering "the label came out
// wrong" and the tests all look at the exact bytes a box's label was sent as.
//
// One image per label format (^XA ... ^XZ) in the job. The preview never gives up on a
// job: an unknown command is skipped, a barcode its symbology cannot carry is left out, a
// label cut short is drawn as far as it came, and each of these is listed as a problem
// that names the label and the command. Everything else on the label is still drawn.
//
// Drawing text needs a QGuiApplication (the offscreen platform will do): the fonts live
// in its font database. renderZpl reports a problem instead of drawing when there is none.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace etq::labels::preview {

struct PreviewOptions {
    int dpi = 203;                 // 203, 300 or 600: the printhead's dots per inch
    double widthInches = 4.0;      // label size when the job sets none (^PW, ^LL)
    double lengthInches = 6.0;
    int maxLabels = 1000;          // labels drawn from one job; the rest are counted as a problem
};

// Bounds that keep one job from taking the machine: a label is drawn on at most this many
// dots (larger labels are cut to it, with a problem), field data is cut at the printer's
// own limit.
constexpr qint64 MaxLabelDots = 16LL * 1024 * 1024;
constexpr qsizetype MaxFieldDataBytes = 3072;

struct RenderedLabel {
    int number = 0;                // 1, 2, ... in the order of the job
    QImage image;                  // white label, black dots, one pixel per printer dot (RGB32)
    int quantity = 1;              // copies asked with ^PQ
    QStringList problems;          // "label 2, ^BE: ..." for this label
};

struct PreviewResult {
    QList<RenderedLabel> labels;
    QStringList problems;          // every problem of the job, labels' and the job's own
};

// What a printer keeps between labels and jobs: stored graphics (~DG, ^GF to memory are
// recalled with ^XG) and the settings a format leaves behind (^CI, ^PW, ^LL, ^LH, ^BY, ^CF,
// ^FW ...). A printer simulator keeps one for its whole run; a single preview makes its own.
class PrinterMemory {
public:
    PrinterMemory();
    ~PrinterMemory();
    PrinterMemory(const PrinterMemory&) = delete;
    PrinterMemory& operator=(const PrinterMemory&) = delete;

    QStringList storedGraphics() const;   // "R:LOGO.GRF", sorted
    struct State;
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

PreviewResult renderZpl(const QByteArray& job, const PreviewOptions& options = {},
                        PrinterMemory* memory = nullptr);

// The same, handing each label to `sink` as soon as it is drawn instead of keeping them
// all: a long job then needs the memory of one label at a time. result.labels stays empty.
using LabelSink = std::function<void(RenderedLabel&&)>;
PreviewResult renderZpl(const QByteArray& job, const PreviewOptions& options, PrinterMemory* memory,
                        const LabelSink& sink);

// Saves one label as a one-bit PNG carrying the printer's resolution, so an image viewer
// shows it at its real size. False (with the reason in *error) when it cannot be written.
bool saveLabelPng(const QImage& image, int dpi, const QString& fileName, QString* error = nullptr);

} // namespace etq::labels::preview
