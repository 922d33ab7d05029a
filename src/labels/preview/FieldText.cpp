// Fields and their text: origin (^FO, ^FT), font (^A, ^A@), data (^FD, ^FV, ^SN), hex
// escapes (^FH), field blocks (^FB), reverse (^FR), comments (^FX) and the separator
// (^FS) that prints the field.
#include "labels/preview/RenderContext.h"
#include "labels/preview/TextFonts.h"

#include <QFontMetricsF>

#include <cmath>

namespace etq::labels::preview {

namespace {

// The origin is the ^LH home plus the offsets, minus the ^LS shift and plus the ^LT top. For
// example, home 10,20, ^FO30,40, shift 5 and top 0 give 35,60. The typeset flag marks ^FT, whose
// origin is a baseline rather than a top-left corner.
void placeField(RenderContext& ctx, const ZplCommand& cmd, bool typeset)
{
    const QList<QByteArray> a = cmd.split();
    ctx.field.placed = true;
    ctx.field.typeset = typeset;
    ctx.field.x = ctx.memory.homeX + intArg(a, 0, 0) - ctx.memory.shiftX;
    ctx.field.y = ctx.memory.homeY + intArg(a, 1, 0) + ctx.memory.top;
}

// ^A@ always uses font '@' and reports the named font file. ^A takes the first character of its
// first argument as the font name and the rest as the orientation.
void chooseFont(RenderContext& ctx, const ZplCommand& cmd)
{
    const QList<QByteArray> a = cmd.split();
    FontChoice f;
    QByteArray first = a.value(0);
    if (cmd.name == "A@") {
        f.name = '@';
        f.orientation = orientationFrom(first);
        ctx.problem(cmd, QStringLiteral("font file \"%1\" is not in the preview; drawn with font 0")
                             .arg(QString::fromLatin1(a.value(3))));
    } else {
        if (first.isEmpty()) {
            ctx.problem(cmd, QStringLiteral("no font named; the default font is used"));
            // Returns before ctx.field.font is set, so the field keeps its current font.
            return;
        }
        // Uppercased, so "a" and "A" select the same font.
        f.name = char(QChar::fromLatin1(first.at(0)).toUpper().toLatin1());
        f.orientation = first.size() > 1 ? orientationFrom(first.mid(1)) : std::nullopt;
        if (first.size() > 1 && !f.orientation)
            ctx.problem(cmd, QStringLiteral("orientation \"%1\" is not N, R, I or B; the default is used")
                                 .arg(QString::fromLatin1(first.mid(1))));
    }
    const int base = ctx.memory.defaultFont.height;
    // A missing height falls back to the ^CF default height, and a missing width is 0.
    f.height = std::clamp(intArg(a, 1, base), 1, 32000);
    f.width = std::clamp(intArg(a, 2, 0), 0, 32000);
    ctx.field.font = f;
}

void setBlock(RenderContext& ctx, const ZplCommand& cmd)
{
    const QList<QByteArray> a = cmd.split();
    FieldBlock b;
    b.width = std::clamp(intArg(a, 0, 0), 0, 32000);
    // A block always holds at least one line. The spacing may be negative, which pulls lines
    // closer together.
    b.maxLines = std::clamp(intArg(a, 1, 1), 1, 9999);
    b.lineSpacing = std::clamp(intArg(a, 2, 0), -9999, 9999);
    const QByteArray j = a.value(3).toUpper();
    b.justification = j.isEmpty() ? 'L' : j.at(0);
    if (b.justification != 'L' && b.justification != 'C' && b.justification != 'R' && b.justification != 'J') {
        ctx.problem(cmd, QStringLiteral("justification \"%1\" is not L, C, R or J; L used").arg(QString::fromLatin1(j)));
        b.justification = 'L';
    }
    b.hangingIndent = std::clamp(intArg(a, 4, 0), 0, 9999);
    ctx.field.block = b;
}

// Lines of a field block: "\&" breaks a line, "\\" is a backslash, words wrap at blanks.
QStringList wrapBlock(const QString& text, const QFontMetricsF& fm, const FieldBlock& block)
{
    // The first pass splits at "\&" and turns "\\" into one backslash. A backslash before any
    // other character is kept, and "A\&B" yields the paragraphs "A" and "B".
    QStringList paragraphs;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('&')) { paragraphs.append(current); current.clear(); ++i; continue; }
            if (next == QLatin1Char('\\')) { current.append(next); ++i; continue; }
        }
        current.append(text.at(i));
    }
    paragraphs.append(current);

    QStringList lines;
    for (const QString& para : paragraphs) {
        // SkipEmptyParts collapses runs of blanks, and an empty paragraph still adds one empty
        // line.
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString& w : words) {
            // Only the block's very first line gets the full width; every later line, including
            // the first of a later paragraph, loses the hanging indent. For example, width 200
            // with indent 20 leaves 180.
            const double room = block.width - (lines.isEmpty() && line.isEmpty() ? 0 : block.hangingIndent);
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // A word is moved down only when the line already holds something, so a single word
            // wider than the room stays on its own line.
            if (!line.isEmpty() && fm.horizontalAdvance(candidate) > room) {
                lines.append(line);
                line = w;
            } else {
                line = candidate;
            }
        }
        lines.append(line);
    }
    return lines;
}

void reportOverhang(RenderContext& ctx, const QTransform& t, QSizeF size, const QByteArray& command,
                    const QString& what)
{
    const QRectF drawn = t.mapRect(QRectF(QPointF(0, 0), size));
    const QRectF label(0, 0, ctx.labelWidth(), ctx.labelLength());
    // The drawn rectangle is shrunk by half a dot on each side, so an edge that lands exactly on
    // the label border after rounding is not reported.
    if (label.contains(drawn.adjusted(0.5, 0.5, -0.5, -0.5)))
        return;
    ctx.problem(command, QStringLiteral("%1 (%2 x %3 dots at %4,%5) runs past the edge of the label (%6 x %7 dots); the part outside is cut off")
                             .arg(what)
                             .arg(std::lround(drawn.width())).arg(std::lround(drawn.height()))
                             .arg(std::lround(drawn.left())).arg(std::lround(drawn.top()))
                             .arg(ctx.labelWidth()).arg(ctx.labelLength()));
}

} // namespace

// Without a painter nothing is drawn or reported. The baseline sits at the cell height minus the
// descent, so a 30-dot cell with a 6-dot descent puts it at 24.
void drawTextField(RenderContext& ctx, const ZplCommand& at)
{
    QPainter* p = ctx.painter();
    if (!p)
        return;
    const FontChoice choice = ctx.fieldFont();
    const TextFace face = textFace(choice, ctx.dotsPerInch());
    if (face.substituted && choice.name != '@')
        ctx.problem(at, QStringLiteral("font %1 is not in the preview; drawn with font 0").arg(QChar::fromLatin1(choice.name)));
    const QString text = ctx.fieldText(at);
    const Orientation o = ctx.fieldOrientation(choice.orientation);
    const QFontMetricsF fm(face.font);
    const double baseline = face.cellHeight - face.descent;

    p->save();
    p->setFont(face.font);
    ctx.prepareInk(*p);
    if (!ctx.field.block) {
        const QSizeF size(fm.horizontalAdvance(text), face.cellHeight);
        const QTransform t = ctx.placement(size, QPointF(0, baseline), o);
        // Names the data command when there is one; otherwise it names the ^FS that printed the
        // field.
        reportOverhang(ctx, t, size, ctx.field.dataCommand.isEmpty() ? at.display() : ctx.field.dataCommand,
                       QStringLiteral("text \"%1\"").arg(text.left(40)));
        p->setTransform(t);
        p->drawText(QPointF(0, baseline), text);
        p->restore();
        return;
    }

    const FieldBlock& b = *ctx.field.block;
    const QStringList lines = wrapBlock(text, fm, b);
    const double lineHeight = face.cellHeight + b.lineSpacing;
    // The last line needs no spacing below it. For example, with a 30-dot cell, spacing 4 and 3
    // lines, the height is 34 * 3 - 4 = 98.
    const QSizeF size(b.width, b.maxLines * lineHeight - b.lineSpacing);
    // With ^FT the origin is the baseline of the block's last possible line.
    const QTransform t = ctx.placement(size, QPointF(0, (b.maxLines - 1) * lineHeight + baseline), o);
    reportOverhang(ctx, t, size, QByteArray("^FB"), QStringLiteral("field block"));
    if (lines.size() > b.maxLines)
        ctx.problem(QByteArray("^FB"), QStringLiteral("text needs %1 lines, the block holds %2; the rest is printed over the last line")
                                           .arg(lines.size()).arg(b.maxLines));
    p->setTransform(t);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // Lines past maxLines are all drawn on the last row, over one another.
        const qsizetype row = std::min<qsizetype>(i, b.maxLines - 1);
        const double y = row * lineHeight + baseline;
        // Every line after the first is indented, matching the reduced room that wrapBlock gave
        // it.
        const double indent = i > 0 ? b.hangingIndent : 0;
        const double width = fm.horizontalAdvance(line);
        const double room = b.width - indent;
        // True only for the block's final line, so only that line is left unspread under J.
        const bool lastOfParagraph = i + 1 == lines.size();
        if (b.justification == 'J' && !lastOfParagraph && line.count(QLatin1Char(' ')) > 0) {
            const QStringList words = line.split(QLatin1Char(' '));
            double wordsWidth = 0;
            for (const QString& w : words)
                wordsWidth += fm.horizontalAdvance(w);
            // Spreads the leftover room over the gaps between words. For example, room 180 with
            // words of 40, 50 and 30 gives (180 - 120) / 2 = 30.
            const double gap = (room - wordsWidth) / (words.size() - 1);
            double x = indent;
            for (const QString& w : words) {
                p->drawText(QPointF(x, y), w);
                x += fm.horizontalAdvance(w) + gap;
            }
            continue;
        }
        double x = indent;
        if (b.justification == 'C')
            x = indent + (room - width) / 2;
        else if (b.justification == 'R')
            x = b.width - width;
        p->drawText(QPointF(x, y), line);
    }
    p->restore();
}

// Returns true for each ^ command it handles, including ^FX, which has no effect. It returns false
// for ~ commands and for unknown names.
bool applyFieldCommand(RenderContext& ctx, const ZplCommand& cmd)
{
    if (cmd.prefix != '^')
        return false;
    const QByteArray& n = cmd.name;
    if (n == "FO" || n == "FT") {
        placeField(ctx, cmd, n == "FT");
        return true;
    }
    if (n == "A" || n == "A@") {
        chooseFont(ctx, cmd);
        return true;
    }
    if (n == "FD" || n == "FV" || n == "SN") {
        if (n == "SN")
            ctx.problem(cmd, QStringLiteral("serial numbers are shown as their first value"));
        ctx.field.hasData = true;
        // Consecutive ^FD/^FV commands append to the same field. ^SN contributes only its first
        // argument.
        ctx.field.data += n == "SN" ? cmd.split().value(0) : cmd.arguments;
        if (ctx.field.data.size() > MaxFieldDataBytes) {
            ctx.problem(cmd, QStringLiteral("%1 bytes of field data; the printer takes %2, the rest is dropped")
                                 .arg(ctx.field.data.size()).arg(MaxFieldDataBytes));
            ctx.field.data.truncate(MaxFieldDataBytes);
        }
        ctx.field.dataCommand = cmd.display();
        return true;
    }
    if (n == "FH") {
        // Only the first byte counts, and an empty ^FH uses '_'.
        ctx.field.hexIndicator = cmd.arguments.isEmpty() ? '_' : cmd.arguments.at(0);
        return true;
    }
    if (n == "FB") {
        setBlock(ctx, cmd);
        return true;
    }
    if (n == "FR") {
        ctx.field.reverse = true;
        return true;
    }
    if (n == "FX")
        return true;
    if (n == "FS") {
        // A field without data, or one marked skipped, is dropped without drawing. resetField
        // always runs, so the next field starts from a clean state.
        if (ctx.field.hasData && !ctx.field.skipped) {
            if (ctx.field.barcode.symbology != Symbology::None)
                drawBarcodeField(ctx, cmd);
            else
                drawTextField(ctx, cmd);
        }
        ctx.resetField();
        return true;
    }
    return false;
}

} // namespace etq::labels::preview
