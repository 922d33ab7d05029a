// The preview's driver: walks the job's commands, opens and closes labels, hands every
// command to the family that knows it and lists the ones nobody knows.
#include "labels/preview/ZplPreview.h"

#include "labels/preview/CharacterSets.h"
#include "labels/preview/RenderContext.h"

#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace etq::labels::preview {

// Allocates the State here because the header only declares it, so a PrinterMemory always owns
// exactly one State from construction on.
PrinterMemory::PrinterMemory() : state_(std::make_unique<State>()) {}
// Defaulted here rather than in the header because std::unique_ptr<State> needs State to be a
// complete type where it is destroyed.
PrinterMemory::~PrinterMemory() = default;

// The hash yields its keys in no fixed order, so they are sorted to give callers and tests the
// same listing on every run.
QStringList PrinterMemory::storedGraphics() const
{
    QStringList names = state_->graphics.keys();
    names.sort();
    return names;
}

// Trims and upper-cases first, so " r" gives Rotated. Anything else, the empty argument included,
// gives nullopt, which leaves the caller free to keep its own default.
std::optional<Orientation> orientationFrom(const QByteArray& letter)
{
    const QByteArray l = letter.trimmed().toUpper();
    if (l == "N") return Orientation::Normal;
    if (l == "R") return Orientation::Rotated;
    if (l == "I") return Orientation::Inverted;
    if (l == "B") return Orientation::BottomUp;
    return std::nullopt;
}

// Clockwise quarter turns, as QTransform::rotate takes them with y pointing down. The return after
// the switch covers a value outside the four enumerators.
int degrees(Orientation o)
{
    switch (o) {
    case Orientation::Normal: return 0;
    case Orientation::Rotated: return 90;
    case Orientation::Inverted: return 180;
    case Orientation::BottomUp: return 270;
    }
    return 0;
}

int intArg(const QList<QByteArray>& args, int n, int fallback)
{
    if (n >= args.size() || args.at(n).isEmpty())
        return fallback;
    bool ok = false;
    const double v = args.at(n).toDouble(&ok);
    return ok && std::isfinite(v) ? int(std::clamp(v, -1e6, 1e6)) : fallback;
}

// Same rules as intArg but keeps the fraction and has no clamp. Only a finite parsed value
// replaces the fallback.
double doubleArg(const QList<QByteArray>& args, int n, double fallback)
{
    if (n >= args.size() || args.at(n).isEmpty())
        return fallback;
    bool ok = false;
    const double v = args.at(n).toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

// Only the first character counts, in either case. "yes" gives true, "n" gives false, and "x"
// gives the fallback. The empty check comes before at(0), so that call always has a character.
bool yesNoArg(const QList<QByteArray>& args, int n, bool fallback)
{
    if (n >= args.size() || args.at(n).isEmpty())
        return fallback;
    const char c = args.at(n).toUpper().at(0);
    return c == 'Y' ? true : c == 'N' ? false : fallback;
}

// Keeps references only, so options, state and result must outlive the context. In renderZpl all
// three are locals of that same call.
RenderContext::RenderContext(const PreviewOptions& o, PrinterMemory::State& m, PreviewResult& r)
    : options(o), memory(m), result(r)
{
}

// A positive ^PW width kept in memory wins. Otherwise the width is inches times dpi, e.g. 4.0 ×
// 203 = 812 dots. Either way it is clamped to 1..32000.
int RenderContext::labelWidth() const
{
    const int w = memory.printWidth > 0 ? memory.printWidth
                                        : int(std::lround(options.widthInches * options.dpi));
    return std::clamp(w, 1, 32000);
}

// Keeps the canvas area within MaxLabelDots by shortening the length only. For example, 812 wide
// by 32000 long is 25,984,000 dots, so the length becomes 16,777,216 / 812 = 20661. The canvasCut
// flag reports this once per label, and beginLabel clears it.
QSize RenderContext::canvasSize()
{
    const int w = labelWidth();
    int l = labelLength();
    if (qint64(w) * l > MaxLabelDots) {
        l = int(MaxLabelDots / w);
        if (!canvasCut) {
            canvasCut = true;
            problem(QByteArray("^LL"), QStringLiteral("a label of %1 x %2 dots is more than the preview draws; only its first %3 dots of length are shown")
                                           .arg(w).arg(labelLength()).arg(l));
        }
    }
    return QSize(w, std::max(1, l));
}

// Same rule as the width: a positive length in memory, else inches times dpi, e.g. 6.0 × 203 =
// 1218 dots, clamped to 1..32000.
int RenderContext::labelLength() const
{
    const int l = memory.labelLength > 0 ? memory.labelLength
                                         : int(std::lround(options.lengthInches * options.dpi));
    return std::clamp(l, 1, 32000);
}

void RenderContext::problem(const ZplCommand& cmd, const QString& text)
{
    problem(cmd.display(), text);
}

// Names the label while a format is open and "job" otherwise. Inside a format the line goes to
// both lists, so result.problems ends up holding every problem of the job.
void RenderContext::problem(const QByteArray& command, const QString& text)
{
    const QString where = inFormat ? QStringLiteral("label %1").arg(labelNumber) : QStringLiteral("job");
    const QString line = QStringLiteral("%1, %2: %3").arg(where, QString::fromLatin1(command), text);
    if (inFormat)
        label.problems.append(line);
    result.problems.append(line);
}

// Creates the canvas and painter only at the first drawing, so size settings earlier in the same
// format decide the canvas. It returns null outside a format, so every caller must check.
QPainter* RenderContext::painter()
{
    if (!inFormat)
        return nullptr;
    if (!painter_) {
        if (label.image.isNull()) {
            label.image = QImage(canvasSize(), QImage::Format_RGB32);
            label.image.fill(Qt::white);
        }
        painter_ = std::make_unique<QPainter>(&label.image);
    }
    return painter_.get();
}

// Needed when the size changes after drawing has begun. The painter is dropped first because it is
// bound to the image being replaced; the next painter() call makes a new one. Old dots are copied
// to the top-left corner, so a smaller size crops them. Nothing happens while no canvas exists
// yet.
void RenderContext::resizeCanvas()
{
    if (label.image.isNull())
        return;
    const QSize size = canvasSize();
    if (size == label.image.size())
        return;
    painter_.reset();
    QImage bigger(size, QImage::Format_RGB32);
    bigger.fill(Qt::white);
    {
        QPainter p(&bigger);
        p.drawImage(0, 0, label.image);
    }
    label.image = bigger;
}

// Labels are numbered from 1 in job order. Each label starts with a blank field and its own
// canvasCut report.
void RenderContext::beginLabel(const ZplCommand&)
{
    inFormat = true;
    ++labelNumber;
    canvasCut = false;
    label = RenderedLabel{};
    label.number = labelNumber;
    resetField();
}

void RenderContext::endLabel(const ZplCommand* at, bool truncated)
{
    // A field left open at the end of the format prints as if ^FS had closed it.
    if (field.hasData && !field.skipped) {
        // With no closing command (the job ran out), an empty command is passed, so the drawing
        // code still has a command to report against.
        const ZplCommand& where = at ? *at : ZplCommand{};
        if (field.barcode.symbology != Symbology::None)
            drawBarcodeField(*this, where);
        else
            drawTextField(*this, where);
    }
    if (truncated)
        problem(QByteArray("^XZ"),
                at ? QStringLiteral("missing: a new ^XA starts before this label ends; drawn as far as it came")
                   : QStringLiteral("missing: the job ends inside this label; drawn as far as it came"));
    // Forces a canvas even for a label that drew nothing, so every label yields an image of label
    // size. The painter is then ended before the image is rotated or handed out.
    painter();
    painter_.reset();
    if (memory.inverted)
        label.image = label.image.transformed(QTransform().rotate(180));
    // With a sink the label is moved out and result.labels stays empty. Otherwise it is appended.
    // Either way the member is reset just after.
    if (sink)
        sink(std::move(label));
    else
        result.labels.append(label);
    label = RenderedLabel{};
    inFormat = false;
    resetField();
}

// The field's own font, when one was set, wins over the default kept in printer memory.
FontChoice RenderContext::fieldFont() const
{
    return field.font ? *field.font : memory.defaultFont;
}

// Hex escapes are expanded before decoding, so escaped bytes go through the current character set
// like literal ones. An invalid sequence is reported against the command that supplied the data,
// falling back to `at` when none was recorded.
QString RenderContext::fieldText(const ZplCommand& at)
{
    QByteArray bytes = field.data;
    if (field.hexIndicator)
        bytes = expandHexEscapes(bytes, *field.hexIndicator);
    bool invalid = false;
    const QString text = decodeFieldData(bytes, memory.charset, &invalid);
    if (invalid)
        problem(field.dataCommand.isEmpty() ? at.display() : field.dataCommand,
                QStringLiteral("field data is not valid in character set ^CI%1; shown with replacement marks")
                    .arg(memory.charset));
    return text;
}

QTransform RenderContext::placement(QSizeF size, QPointF anchor, Orientation o) const
{
    QTransform rotation;
    rotation.rotate(degrees(o));
    if (field.typeset) {
        // The anchor (a baseline point, or a barcode's lower-left corner) lands on the origin.
        return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * rotation
               * QTransform::fromTranslate(field.x, field.y);
    }
    const QRectF box = rotation.mapRect(QRectF(QPointF(0, 0), size));
    return rotation * QTransform::fromTranslate(field.x - box.left(), field.y - box.top());
}

// Antialiasing is off so every pixel is fully black or white, like a printer dot.
void RenderContext::prepareInk(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (reversing()) {
        // Printed dots become blank and blank ones printed: white XOR what is below.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QColor(255, 255, 255));
        p.setBrush(QColor(255, 255, 255));
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
    }
}

// An empty sink makes the main overload collect every label in result.labels.
PreviewResult renderZpl(const QByteArray& job, const PreviewOptions& options, PrinterMemory* memory)
{
    return renderZpl(job, options, memory, LabelSink());
}

PreviewResult renderZpl(const QByteArray& job, const PreviewOptions& options, PrinterMemory* memory,
                        const LabelSink& sink)
{
    PreviewResult result;
    // Without caller memory, a local one is used, so settings and stored graphics last only for
    // this call.
    PrinterMemory own;
    PrinterMemory::State& state = memory ? memory->state() : own.state();
    // Checked before any command is read: without a GUI application no label is drawn at all, only
    // this problem is returned.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        result.problems.append(QStringLiteral(
            "job: no label drawn: the preview needs a QGuiApplication (the offscreen platform will do) for its fonts"));
        return result;
    }
    PreviewOptions checked = options;
    // Any other value is replaced by 203 and reported with the value the caller gave.
    if (checked.dpi != 203 && checked.dpi != 300 && checked.dpi != 600) {
        result.problems.append(QStringLiteral("job: %1 dpi is not a printhead's resolution; 203 dpi used").arg(options.dpi));
        checked.dpi = 203;
    }
    RenderContext ctx(checked, state, result);
    ctx.sink = sink;
    bool skipping = false;   // inside a label beyond the limit

    for (const ZplCommand& cmd : lexZpl(job)) {
        if (cmd.name.size() == 0) {
            ctx.problem(cmd, QStringLiteral("a prefix with no command after it, skipped"));
            continue;
        }
        if (cmd.prefix == '^' && cmd.name == "XA") {
            if (ctx.inFormat)
                ctx.endLabel(&cmd, true);
            // labelNumber counts drawn labels only. With maxLabels 2, the third ^XA finds 2 ≥ 2,
            // is counted as dropped, and every command up to the next ^XZ is skipped, ~ commands
            // included.
            skipping = ctx.labelNumber >= checked.maxLabels;
            if (skipping) {
                ++ctx.labelsDropped;
                continue;
            }
            ctx.beginLabel(cmd);
            continue;
        }
        if (skipping) {
            if (cmd.prefix == '^' && cmd.name == "XZ")
                skipping = false;
            continue;
        }
        if (cmd.prefix == '^' && cmd.name == "XZ") {
            if (ctx.inFormat)
                ctx.endLabel(&cmd, false);
            else
                ctx.problem(cmd, QStringLiteral("ends a label that never began (no ^XA), ignored"));
            continue;
        }
        // Downloads are tried before the outside-format check, so ~DG and the like work between
        // labels.
        if (applyDownloadCommand(ctx, cmd))
            continue;
        // Only ^ commands are refused outside a format. A ~ command there still reaches the
        // families below, which are tried in this order; the first to accept it wins.
        if (cmd.prefix == '^' && !ctx.inFormat) {
            ctx.problem(cmd, QStringLiteral("outside a label format (^XA ... ^XZ), ignored"));
            continue;
        }
        if (applyLabelCommand(ctx, cmd) || applyFieldCommand(ctx, cmd) || applyGraphicCommand(ctx, cmd)
            || applyBarcodeCommand(ctx, cmd))
            continue;
        ctx.problem(cmd, QStringLiteral("unknown command, skipped"));
    }
    // A job that ends inside a format still yields that label, marked as cut short.
    if (ctx.inFormat)
        ctx.endLabel(nullptr, true);
    if (ctx.labelsDropped > 0)
        result.problems.append(QStringLiteral("job: %1 more label(s) after the first %2 are not drawn")
                                   .arg(ctx.labelsDropped).arg(checked.maxLabels));
    return result;
}

bool saveLabelPng(const QImage& image, int dpi, const QString& fileName, QString* error)
{
    // Thresholding, not dithering, turns each pixel into exactly one black or white bit. At 203
    // dpi the density is 203 / 0.0254 = 7992.1, rounded to 7992 dots per metre.
    QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    mono.setDotsPerMeterX(dotsPerMeter);
    mono.setDotsPerMeterY(dotsPerMeter);
    QImageWriter writer(fileName, "png");
    if (writer.write(mono))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace etq::labels::preview
