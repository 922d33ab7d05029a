#pragma once
// The state the ZPL command families share while a job is drawn: what the printer keeps
// between labels (PrinterMemory::State), the label being drawn, and the field being
// built between its origin (^FO/^FT) and its separator (^FS). Each family of commands
// lives in a file of its own and works on this context.
#include "labels/preview/ZplLexer.h"
#include "labels/preview/ZplPreview.h"

#include <QPainter>
#include <QTransform>

#include <optional>

namespace etq::labels::preview {

// Field orientation: N normal, R rotated 90 degrees clockwise, I inverted, B bottom-up.
enum class Orientation { Normal, Rotated, Inverted, BottomUp };
std::optional<Orientation> orientationFrom(const QByteArray& letter);
int degrees(Orientation o);

struct FontChoice {
    char name = '0';            // '0' scalable, 'A'..'H' bitmap families, '@' by file name
    int height = 9;             // dots
    int width = 0;              // dots; 0: as the face is drawn at that height
    std::optional<Orientation> orientation;   // none: the ^FW default
};

struct BarcodeDefaults {        // ^BY
    int moduleWidth = 2;
    double ratio = 3.0;
    int height = 10;
};

struct PrinterMemory::State {
    QHash<QString, QImage> graphics;    // "R:LOGO.GRF" -> 1-bit image, black dots set
    int printWidth = 0;                 // ^PW dots; 0: the preview's default
    int labelLength = 0;                // ^LL dots
    int homeX = 0, homeY = 0;           // ^LH
    int shiftX = 0;                     // ^LS
    int top = 0;                        // ^LT
    int charset = 0;                    // ^CI
    Orientation defaultOrientation = Orientation::Normal;   // ^FW
    FontChoice defaultFont;             // ^CF
    BarcodeDefaults barcode;            // ^BY
    bool reverseAll = false;            // ^LR
    bool inverted = false;              // ^PO I
};

enum class Symbology { None, Code128, Ean13, Interleaved2of5, QrCode, DataMatrix };

struct BarcodeField {
    Symbology symbology = Symbology::None;
    QByteArray command;                 // "^BC": how problems name it
    Orientation orientation = Orientation::Normal;
    int height = 0;                     // bar height in dots (linear)
    bool printText = true;              // interpretation line
    bool textAbove = false;
    bool checkDigit = false;            // ^B2 mod 10 check digit
    char mode = 'N';                    // ^BC mode
    int magnification = 0;             // ^BQ module size in dots
    int moduleSize = 0;                // ^BX element size in dots
    int quality = 200;                 // ^BX
};

struct FieldBlock {                     // ^FB
    int width = 0;
    int maxLines = 1;
    int lineSpacing = 0;
    char justification = 'L';
    int hangingIndent = 0;
};

struct FieldState {
    bool placed = false;                // ^FO or ^FT seen
    bool typeset = false;               // ^FT: the origin is the text's baseline
    int x = 0, y = 0;                   // dots, label home and shift applied
    std::optional<FontChoice> font;     // ^A for this field
    BarcodeField barcode;
    std::optional<FieldBlock> block;
    bool reverse = false;               // ^FR
    std::optional<char> hexIndicator;   // ^FH
    bool hasData = false;
    bool skipped = false;               // a barcode type the preview does not draw
    QByteArray data;                    // raw ^FD bytes
    QByteArray dataCommand;             // "^FD" or "^FV"
};

class RenderContext {
public:
    RenderContext(const PreviewOptions& options, PrinterMemory::State& memory, PreviewResult& result);

    const PreviewOptions& options;
    PrinterMemory::State& memory;
    PreviewResult& result;
    LabelSink sink;                     // empty: labels are kept in result.labels
    int labelsDropped = 0;              // beyond options.maxLabels

    // The label being drawn; none between formats.
    bool inFormat = false;
    int labelNumber = 0;
    RenderedLabel label;
    FieldState field;
    int labelWidth() const;
    int labelLength() const;
    QSize canvasSize();                 // the label, cut to MaxLabelDots
    bool canvasCut = false;

    // A problem of the current label (or of the job, between formats), naming the command.
    void problem(const ZplCommand& cmd, const QString& text);
    void problem(const QByteArray& command, const QString& text);

    // The painter on the label image, created with the image on first use; nullptr when
    // nothing can be drawn (no label open).
    QPainter* painter();
    // Follows a change of ^PW/^LL made after drawing started: the image takes the new size.
    void resizeCanvas();

    void beginLabel(const ZplCommand& at);
    void endLabel(const ZplCommand* at, bool truncated);
    void resetField() { field = FieldState{}; }

    // Font to draw text with when the field named none.
    FontChoice fieldFont() const;
    Orientation fieldOrientation(const std::optional<Orientation>& o) const
    {
        return o ? *o : memory.defaultOrientation;
    }
    // The field data decoded through ^FH and ^CI into text.
    QString fieldText(const ZplCommand& at);

    // Where drawing of a field's content goes: content is drawn in its own frame, origin at
    // its top-left, size `size`; `anchor` is the point of the frame that ^FT places (a
    // baseline); ^FO places the top-left corner of the rotated box.
    QTransform placement(QSizeF size, QPointF anchor, Orientation o) const;
    // Colour and mode for a field: black, or inverting what lies below for ^FR/^LR.
    void prepareInk(QPainter& p) const;
    bool reversing() const { return field.reverse || memory.reverseAll; }

    int dotsPerInch() const { return options.dpi; }

private:
    std::unique_ptr<QPainter> painter_;
};

// The families of commands. Each returns false for a command it does not know.
bool applyLabelCommand(RenderContext& ctx, const ZplCommand& cmd);
bool applyFieldCommand(RenderContext& ctx, const ZplCommand& cmd);
bool applyGraphicCommand(RenderContext& ctx, const ZplCommand& cmd);
bool applyBarcodeCommand(RenderContext& ctx, const ZplCommand& cmd);
bool applyDownloadCommand(RenderContext& ctx, const ZplCommand& cmd);

// Drawing of a finished field (^FS), by kind.
void drawTextField(RenderContext& ctx, const ZplCommand& at);
void drawBarcodeField(RenderContext& ctx, const ZplCommand& at);

// Small argument readers: the n-th argument as a number, or the fallback when it is
// missing, empty or not a number.
int intArg(const QList<QByteArray>& args, int n, int fallback);
double doubleArg(const QList<QByteArray>& args, int n, double fallback);
bool yesNoArg(const QList<QByteArray>& args, int n, bool fallback);

} // namespace etq::labels::preview
