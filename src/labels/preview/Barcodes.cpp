// Barcode fields: module defaults (^BY), Code 128 (^BC), EAN-13 (^BE), interleaved 2 of 5
// (^B2), QR Code (^BQ) and Data Matrix (^BX). The field data is read the way the printer
// reads it (Code 128 invocation codes, the QR error-correction prefix, EAN check digit);
// the symbol comes from SymbolEncoder and is drawn module by module at the printer's dot
// sizes, with its interpretation line.
#include "labels/preview/CharacterSets.h"
#include "labels/preview/RenderContext.h"
#include "labels/preview/SymbolEncoder.h"
#include "labels/preview/TextFonts.h"

#include <QFontMetricsF>

#include <zint.h>

#include <cmath>

namespace etq::labels::preview {

namespace {

// What a prepare function hands to the encoder; `ok` false means a problem has already been
// reported and nothing is drawn.
struct Prepared {
    SymbolRequest request;
    QString humanText;       // interpretation line; empty: the library's text
    bool ok = true;
};

// E.g. 'é' reads "'é' (U+00E9)"; the code is padded to four uppercase hex digits.
QString describeChar(QChar c)
{
    return QStringLiteral("'%1' (U+%2)").arg(c).arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Code 128 field data in the printer's normal mode: subset B unless a start code says
// otherwise, ">" invocation codes switch subsets; in subset C digits go in pairs.
QByteArray code128Content(const QByteArray& data, bool& subsetBOnly)
{
    QByteArray out;
    char subset = 'B';
    // Becomes false as soon as a subset A or C code or FNC1 appears, so the caller can ask for
    // pure subset B only for data that stays in B.
    subsetBOnly = true;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        // A '>' at the very end has no code after it and is kept as a literal '>'.
        if (c == '>' && i + 1 < data.size()) {
            const char code = data.at(i + 1);
            ++i;
            switch (code) {
            case '9': case '7': subset = 'A'; subsetBOnly = false; continue;
            case ':': case '6': subset = 'B'; continue;
            case ';': case '5': subset = 'C'; subsetBOnly = false; continue;
            // "><" yields a literal '>', ">0" a '~' and ">=" the DEL character (127).
            case '<': out.append('>'); continue;
            case '0': out.append('~'); continue;
            case '=': out.append(char(127)); continue;
            case '8': subsetBOnly = false; continue;   // FNC1: no character of its own
            default: continue;                          // FNC2, FNC3, FNC4, SHIFT: nothing to show
            }
        }
        if (subset == 'C') {
            // Pairs of digits; a non-digit first is skipped, a pair with a non-digit second
            // is dropped, a lone digit at the end is dropped.
            if (c < '0' || c > '9')
                continue;
            // E.g. after ">;", "12A34" yields "1234": the 'A' is skipped. "1A" is dropped as a
            // pair, and the trailing '3' of "123" is dropped.
            if (i + 1 < data.size() && data.at(i + 1) >= '0' && data.at(i + 1) <= '9') {
                out.append(c);
                out.append(data.at(i + 1));
                ++i;
            } else if (i + 1 < data.size()) {
                ++i;
            }
            continue;
        }
        out.append(c);
    }
    return out;
}

Prepared prepareCode128(RenderContext& ctx, const ZplCommand& at, const QString& text)
{
    Prepared p;
    // The first character above 127 stops preparation and is named in the problem.
    for (QChar c : text)
        if (c.unicode() > 127) {
            ctx.problem(ctx.field.barcode.command,
                        QStringLiteral("%1 cannot be carried by Code 128; the barcode is left out").arg(describeChar(c)));
            p.ok = false;
            return p;
        }
    // Every character is ASCII here, so the Latin-1 conversion keeps the text unchanged.
    const QByteArray data = text.toLatin1();
    const char mode = ctx.field.barcode.mode;
    if (mode == 'D') {
        if (!data.startsWith('(')) {
            ctx.problem(ctx.field.barcode.command,
                        QStringLiteral("GS1 mode is shown only for data written with (AI) parentheses; the barcode is left out"));
            p.ok = false;
            return p;
        }
        QByteArray gs1 = data;
        // Parentheses become square brackets, the form in which zint takes GS1 application
        // identifiers.
        gs1.replace('(', '[').replace(')', ']');
        p.request = {BARCODE_GS1_128, gs1, true};
        p.humanText = text;
        return p;
    }
    if (mode == 'U') {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("UCC case mode is not shown; the data is drawn in automatic mode"));
    }
    bool onlyB = true;
    // Only mode N interprets invocation codes; modes A and U pass the data as it is, after U has
    // been reported.
    const QByteArray content = mode == 'N' ? code128Content(data, onlyB) : data;
    if (content.isEmpty()) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("no characters left to encode; the barcode is left out"));
        p.ok = false;
        return p;
    }
    // Subset B throughout is what the printer makes of data without start codes; with
    // codes the library picks the subsets, which encodes the same characters.
    p.request = {mode == 'N' && onlyB ? BARCODE_CODE128B : BARCODE_CODE128, content};
    // The interpretation line shows the encoded characters, so invocation codes such as ">;" do
    // not appear in it.
    p.humanText = QString::fromLatin1(content);
    return p;
}

// E.g. "123": 3×3 + 2 + 1×3 = 14, and (10 − 4) % 10 gives 6.
int mod10Check(const QByteArray& digits)   // weights 3,1,3,... from the right
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits.at(digits.size() - 1 - i) - '0';
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

bool onlyDigits(RenderContext& ctx, const QString& text, const QString& symbology)
{
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127) {
            ctx.problem(ctx.field.barcode.command,
                        QStringLiteral("%1 cannot be carried by %2 (digits only); the barcode is left out")
                            .arg(describeChar(c), symbology));
            return false;
        }
    return true;
}

Prepared prepareEan13(RenderContext& ctx, const QString& text)
{
    Prepared p;
    // Empty text passes the digit check and is reported separately, so exactly one problem is
    // raised either way.
    if (!onlyDigits(ctx, text, QStringLiteral("EAN-13")) || text.isEmpty()) {
        if (text.isEmpty())
            ctx.problem(ctx.field.barcode.command, QStringLiteral("no digits to encode; the barcode is left out"));
        p.ok = false;
        return p;
    }
    QByteArray digits = text.toLatin1();
    // More than 13 digits are cut to 13, and the cut is reported.
    if (digits.size() > 13) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("%1 digits; EAN-13 takes 12 and its check digit, the rest is dropped").arg(digits.size()));
        digits.truncate(13);
    }
    // With 13 digits, a wrong check digit is reported and only the 12-digit body goes on; zint
    // then adds the computed check digit.
    if (digits.size() == 13) {
        const QByteArray body = digits.left(12);
        const char check = char('0' + mod10Check(body));
        if (digits.at(12) != check)
            ctx.problem(ctx.field.barcode.command, QStringLiteral("check digit %1 in the data is wrong; the printer prints %2")
                                                       .arg(QChar::fromLatin1(digits.at(12))).arg(QChar::fromLatin1(check)));
        digits = body;
    }
    // Short data is padded with leading zeros, e.g. "12345" becomes "000000012345".
    while (digits.size() < 12)
        digits.prepend('0');
    p.request = {BARCODE_EANX, digits};
    return p;
}

Prepared prepareInterleaved(RenderContext& ctx, const QString& text)
{
    Prepared p;
    // Here emptiness is tested first, so onlyDigits runs only on non-empty text.
    if (text.isEmpty() || !onlyDigits(ctx, text, QStringLiteral("interleaved 2 of 5"))) {
        if (text.isEmpty())
            ctx.problem(ctx.field.barcode.command, QStringLiteral("no digits to encode; the barcode is left out"));
        p.ok = false;
        return p;
    }
    QByteArray digits = text.toLatin1();
    // The check digit is appended before padding: "123" with a check becomes "1236", while without
    // one it becomes "0123".
    if (ctx.field.barcode.checkDigit)
        digits.append(char('0' + mod10Check(digits)));
    if (digits.size() % 2)
        digits.prepend('0');   // the symbology carries digits in pairs
    p.request = {BARCODE_C25INTER, digits};
    // The interpretation line shows the digits as encoded, padding and check digit included.
    p.humanText = QString::fromLatin1(digits);
    return p;
}

Prepared prepareQr(RenderContext& ctx, const QByteArray& bytes)
{
    Prepared p;
    // Q applies when the data has no usable head or its letter is unknown.
    int level = 3;   // Q
    QByteArray payload = bytes;
    const qsizetype comma = bytes.indexOf(',');
    // A head is recognised only when the first comma is at index 1 to 3; otherwise the whole data,
    // comma included, is encoded.
    if (comma >= 1 && comma <= 3) {
        const QByteArray head = bytes.left(comma).toUpper();
        switch (head.at(0)) {
        case 'L': level = 1; break;
        case 'M': level = 2; break;
        case 'Q': level = 3; break;
        case 'H': level = 4; break;
        default:
            ctx.problem(ctx.field.barcode.command, QStringLiteral("error correction \"%1\" is not H, Q, M or L; Q used")
                                                       .arg(QChar::fromLatin1(head.at(0))));
        }
        payload = bytes.mid(comma + 1);
        // E.g. "MM,B0005hello": level M, manual input, mode letter 'B' and count "0005" removed,
        // payload "hello". "QA,text" gives level Q and "text".
        if (head.size() > 1 && head.at(1) == 'M' && !payload.isEmpty()) {
            // Manual input: a character-mode letter, and for bytes a four-digit count.
            const char kind = char(QChar::fromLatin1(payload.at(0)).toUpper().toLatin1());
            payload = payload.mid(1);
            if (kind == 'B' && payload.size() >= 4)
                payload = payload.mid(4);
        }
    } else {
        ctx.problem(ctx.field.barcode.command,
                    QStringLiteral("field data should begin with the error correction and input mode (\"QA,\"); all of it is encoded"));
    }
    if (payload.isEmpty()) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("no data to encode; the barcode is left out"));
        p.ok = false;
        return p;
    }
    p.request = {BARCODE_QRCODE, payload, false, level};
    return p;
}

Prepared prepareDataMatrix(RenderContext& ctx, const QByteArray& bytes)
{
    Prepared p;
    // Quality must be exactly 200; startBarcode defaults it to 200 when ^BX leaves it out.
    if (ctx.field.barcode.quality != 200) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("quality %1 (the old ECC 000-140 symbols) is not drawn; only ECC 200; the barcode is left out")
                                                   .arg(ctx.field.barcode.quality));
        p.ok = false;
        return p;
    }
    if (bytes.isEmpty()) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("no data to encode; the barcode is left out"));
        p.ok = false;
        return p;
    }
    // Square symbols, as the printer makes them unless a rectangular aspect is asked for.
    p.request = {BARCODE_DATAMATRIX, bytes, false, -1, 0, DM_SQUARE};
    return p;
}

// Draws the symbol's dark modules as rectangles in the field's frame.
void drawModules(QPainter& p, const Symbol& s, double top, double moduleW, double moduleH, const std::vector<double>* columnX,
                 const std::vector<double>* columnW, double barHeight)
{
    // Each horizontal run of dark modules becomes one rectangle. With column tables (linear codes)
    // a run's x and width come from them; otherwise modules are uniform. A one-row symbol is drawn
    // at the full bar height.
    for (int r = 0; r < s.rows; ++r) {
        int c = 0;
        while (c < s.columns) {
            if (!s.at(r, c)) { ++c; continue; }
            int end = c;
            while (end < s.columns && s.at(r, end))
                ++end;
            double x, w;
            if (columnX) {
                x = (*columnX)[size_t(c)];
                w = (*columnX)[size_t(end - 1)] + (*columnW)[size_t(end - 1)] - x;
            } else {
                x = c * moduleW;
                w = (end - c) * moduleW;
            }
            const double y = top + r * moduleH;
            p.drawRect(QRectF(x, y, w, s.rows == 1 ? barHeight : moduleH));
            c = end;
        }
    }
}

void drawLinear(RenderContext& ctx, const ZplCommand& at, const Symbol& s, const QString& human)
{
    QPainter* p = ctx.painter();
    const BarcodeField& b = ctx.field.barcode;
    const int module = ctx.memory.barcode.moduleWidth;
    const int bars = b.height > 0 ? b.height : ctx.memory.barcode.height;

    // Module positions. Interleaved 2 of 5 has two widths only: a wide element (three
    // narrow modules in the library's grid) becomes ratio x narrow dots.
    std::vector<double> colX(size_t(s.columns)), colW(size_t(s.columns));
    double x = 0;
    int c = 0;
    // Row 0 is cut into runs of equal modules; a run takes run × module dots, except interleaved 2
    // of 5 wide elements, which take floor(ratio × module). E.g. module 3 and ratio 2.5 give 7
    // dots; the 1e-9 keeps 2 × 2.5 at 5 instead of 4.
    while (c < s.columns) {
        int end = c;
        while (end < s.columns && s.at(0, end) == s.at(0, c))
            ++end;
        const int run = end - c;
        double runDots = run * module;
        if (b.symbology == Symbology::Interleaved2of5 && run >= 2)
            runDots = std::floor(ctx.memory.barcode.ratio * module + 1e-9);
        for (int k = c; k < end; ++k) {
            // The run's dots are shared equally among its modules, so drawModules can place a run
            // starting at any of them.
            colX[size_t(k)] = x + (k - c) * runDots / run;
            colW[size_t(k)] = runDots / run;
        }
        x += runDots;
        c = end;
    }
    const double width = x;

    // Without a font set for the field, font '0' is used, 9 dots per module and at least 9 dots
    // tall.
    FontChoice fc = ctx.field.font ? *ctx.field.font : FontChoice{'0', std::max(9, 9 * module), 0, {}};
    const TextFace face = textFace(fc, ctx.dotsPerInch());
    const QFontMetricsF fm(face.font);
    const double gap = module;
    const double textH = b.printText ? face.cellHeight : 0;
    // With the line above, the bars begin below the text and a one-module gap.
    const double barsTop = b.printText && b.textAbove ? textH + gap : 0;
    const double total = bars + (b.printText ? textH + gap : 0);
    const QSizeF size(width, total);

    p->save();
    ctx.prepareInk(*p);
    p->setPen(Qt::NoPen);
    // The point handed to placement is the bottom of the bars in the field's own frame.
    const QTransform t = ctx.placement(size, QPointF(0, barsTop + bars), ctx.fieldOrientation(b.orientation));
    p->setTransform(t);
    drawModules(*p, s, barsTop, module, 1, &colX, &colW, bars);

    const QRectF drawn = t.mapRect(QRectF(QPointF(0, 0), size));
    // The drawn area is shrunk by half a dot on each side, so a symbol that only touches the label
    // edge after rounding is not reported.
    if (!QRectF(0, 0, ctx.labelWidth(), ctx.labelLength()).contains(drawn.adjusted(0.5, 0.5, -0.5, -0.5)))
        ctx.problem(b.command, QStringLiteral("barcode (%1 x %2 dots at %3,%4) runs past the edge of the label (%5 x %6 dots); a cut barcode does not scan")
                                   .arg(std::lround(drawn.width())).arg(std::lround(drawn.height()))
                                   .arg(std::lround(drawn.left())).arg(std::lround(drawn.top()))
                                   .arg(ctx.labelWidth()).arg(ctx.labelLength()));

    if (b.printText) {
        p->setFont(face.font);
        ctx.prepareInk(*p);
        // The baseline sits one cell height below the top of the line's slot, less the descent;
        // below the bars that slot starts after the bars and the gap.
        const double baseline = (b.textAbove ? 0 : bars + gap) + face.cellHeight - face.descent;
        if (b.symbology == Symbology::Ean13 && human.size() == 13) {
            // EAN-13: the first digit before the bars, six under each half; the guard bars
            // reach down into the line.
            p->setPen(Qt::NoPen);
            const double descend = b.textAbove ? 0 : textH / 2;
            // Modules 0, 2, 46, 48, 92 and 94 are the start, centre and end guard bars of the
            // 95-module symbol; dark ones reach down half the text height.
            for (int guard : {0, 2, 46, 48, 92, 94})
                if (guard < s.columns && s.at(0, guard))
                    p->drawRect(QRectF(colX[size_t(guard)], barsTop + bars, colW[size_t(guard)], descend));
            ctx.prepareInk(*p);
            // Each half holds six digits of 7 modules; the left digits centre in modules 3–45, the
            // right ones from module 50, and the first digit ends one module left of the bars.
            const double half = 42 * module;
            p->drawText(QPointF(-fm.horizontalAdvance(human.left(1)) - module, baseline), human.left(1));
            const QString left = human.mid(1, 6), right = human.mid(7, 6);
            p->drawText(QPointF(3 * module + (half - fm.horizontalAdvance(left)) / 2, baseline), left);
            p->drawText(QPointF(50 * module + (half - fm.horizontalAdvance(right)) / 2, baseline), right);
        } else {
            // Other symbologies centre their line across the symbol's drawn width.
            p->drawText(QPointF((width - fm.horizontalAdvance(human)) / 2, baseline), human);
        }
    }
    p->restore();
}

void drawMatrix(RenderContext& ctx, const Symbol& s, int moduleDots)
{
    QPainter* p = ctx.painter();
    const BarcodeField& b = ctx.field.barcode;
    // Every module is a square of moduleDots, e.g. a 21×21 QR symbol at magnification 3 covers
    // 63×63 dots.
    const QSizeF size(s.columns * moduleDots, s.rows * moduleDots);
    p->save();
    ctx.prepareInk(*p);
    p->setPen(Qt::NoPen);
    // The symbol is anchored at its bottom-left corner in its own frame, as the linear codes are
    // anchored at the bottom of their bars.
    const QTransform t = ctx.placement(size, QPointF(0, size.height()), ctx.fieldOrientation(b.orientation));
    p->setTransform(t);
    drawModules(*p, s, 0, moduleDots, moduleDots, nullptr, nullptr, 0);
    p->restore();
    const QRectF drawn = t.mapRect(QRectF(QPointF(0, 0), size));
    if (!QRectF(0, 0, ctx.labelWidth(), ctx.labelLength()).contains(drawn.adjusted(0.5, 0.5, -0.5, -0.5)))
        ctx.problem(b.command, QStringLiteral("symbol (%1 x %2 dots at %3,%4) runs past the edge of the label; a cut symbol does not scan")
                                   .arg(std::lround(drawn.width())).arg(std::lround(drawn.height()))
                                   .arg(std::lround(drawn.left())).arg(std::lround(drawn.top())));
}

void startBarcode(RenderContext& ctx, const ZplCommand& cmd, Symbology kind)
{
    const QList<QByteArray> a = cmd.split();
    BarcodeField& b = ctx.field.barcode;
    // The reset keeps settings of an earlier barcode field from carrying into this one.
    b = BarcodeField{};
    b.symbology = kind;
    b.command = cmd.display();
    // QR takes no orientation argument here and keeps the one BarcodeField starts with.
    if (kind != Symbology::QrCode) {
        if (!a.value(0).isEmpty()) {
            if (auto o = orientationFrom(a.value(0)))
                b.orientation = *o;
            else
                ctx.problem(cmd, QStringLiteral("orientation \"%1\" is not N, R, I or B").arg(QString::fromLatin1(a.value(0))));
        } else {
            // An omitted orientation uses the memory's default orientation; an invalid one is
            // reported and keeps the reset value.
            b.orientation = ctx.memory.defaultOrientation;
        }
    }
    switch (kind) {
    case Symbology::Code128:
        b.height = std::clamp(intArg(a, 1, 0), 0, 32000);
        b.printText = yesNoArg(a, 2, true);
        b.textAbove = yesNoArg(a, 3, false);
        // Only the first letter counts, uppercased; an unknown mode is reported and N is used.
        b.mode = a.value(5).isEmpty() ? 'N' : char(QChar::fromLatin1(a.value(5).at(0)).toUpper().toLatin1());
        if (b.mode != 'N' && b.mode != 'A' && b.mode != 'U' && b.mode != 'D') {
            ctx.problem(cmd, QStringLiteral("mode \"%1\" is not N, U, A or D; N used").arg(QChar::fromLatin1(b.mode)));
            b.mode = 'N';
        }
        break;
    case Symbology::Ean13:
        b.height = std::clamp(intArg(a, 1, 0), 0, 32000);
        b.printText = yesNoArg(a, 2, true);
        b.textAbove = yesNoArg(a, 3, false);
        break;
    case Symbology::Interleaved2of5:
        b.height = std::clamp(intArg(a, 1, 0), 0, 32000);
        b.printText = yesNoArg(a, 2, true);
        b.textAbove = yesNoArg(a, 3, false);
        b.checkDigit = yesNoArg(a, 4, false);
        break;
    case Symbology::QrCode: {
        // E.g. at 203 dpi an omitted magnification is 2, at 300 it is 3 and at 600 it is 6; any
        // value is clamped to 1–10.
        const int byDpi = ctx.dotsPerInch() >= 600 ? 6 : ctx.dotsPerInch() >= 300 ? 3 : 2;
        b.magnification = std::clamp(intArg(a, 2, byDpi), 1, 10);
        // An omitted model counts as 2, so only an explicit 1 is reported.
        if (intArg(a, 1, 2) != 2)
            ctx.problem(cmd, QStringLiteral("QR model 1 is not drawn; model 2 is used"));
        break;
    }
    case Symbology::DataMatrix:
        // The module size defaults to the ^BY module width and is clamped to 1–100 dots.
        b.moduleSize = std::clamp(intArg(a, 1, ctx.memory.barcode.moduleWidth), 1, 100);
        b.quality = intArg(a, 2, 200);
        if (intArg(a, 3, 0) > 0 || intArg(a, 4, 0) > 0)
            ctx.problem(cmd, QStringLiteral("a fixed symbol size is not kept; the smallest symbol that holds the data is drawn"));
        break;
    case Symbology::None:
        break;
    }
}

} // namespace

void drawBarcodeField(RenderContext& ctx, const ZplCommand& at)
{
    // Without a painter nothing is prepared, drawn or reported.
    if (!ctx.painter())
        return;
    QByteArray bytes = ctx.field.data;
    // Hex escapes are expanded here only for the bytes that QR Code and Data Matrix read; the
    // linear codes read ctx.fieldText instead.
    if (ctx.field.hexIndicator)
        bytes = expandHexEscapes(bytes, *ctx.field.hexIndicator);
    const Symbology kind = ctx.field.barcode.symbology;
    Prepared prep;
    switch (kind) {
    case Symbology::Code128: prep = prepareCode128(ctx, at, ctx.fieldText(at)); break;
    case Symbology::Ean13: prep = prepareEan13(ctx, ctx.fieldText(at)); break;
    case Symbology::Interleaved2of5: prep = prepareInterleaved(ctx, ctx.fieldText(at)); break;
    case Symbology::QrCode: prep = prepareQr(ctx, bytes); break;
    case Symbology::DataMatrix: prep = prepareDataMatrix(ctx, bytes); break;
    case Symbology::None: return;
    }
    if (!prep.ok)
        return;
    QString why;
    const std::optional<Symbol> symbol = encodeSymbol(prep.request, &why);
    if (!symbol) {
        ctx.problem(ctx.field.barcode.command, QStringLiteral("the data cannot be encoded (%1); the barcode is left out").arg(why));
        return;
    }
    // The matrix codes use their own module size in dots; for linear codes an empty prepared line
    // falls back to the encoder's text, as it does for EAN-13.
    if (kind == Symbology::QrCode)
        drawMatrix(ctx, *symbol, ctx.field.barcode.magnification);
    else if (kind == Symbology::DataMatrix)
        drawMatrix(ctx, *symbol, ctx.field.barcode.moduleSize);
    else
        drawLinear(ctx, at, *symbol, prep.humanText.isEmpty() ? symbol->text : prep.humanText);
}

bool applyBarcodeCommand(RenderContext& ctx, const ZplCommand& cmd)
{
    // False means the command is not a two-letter '^B' command and is left to other handlers.
    if (cmd.prefix != '^' || cmd.name.size() != 2 || cmd.name.at(0) != 'B')
        return false;
    const QByteArray& n = cmd.name;
    if (n == "BY") {
        const QList<QByteArray> a = cmd.split();
        auto& d = ctx.memory.barcode;
        // An omitted argument keeps the current default; each value is clamped: module 1–10 dots,
        // ratio 2.0–3.0, height 1–32000 dots.
        d.moduleWidth = std::clamp(intArg(a, 0, d.moduleWidth), 1, 10);
        d.ratio = std::clamp(doubleArg(a, 1, d.ratio), 2.0, 3.0);
        d.height = std::clamp(intArg(a, 2, d.height), 1, 32000);
        return true;
    }
    if (n == "BC") startBarcode(ctx, cmd, Symbology::Code128);
    else if (n == "BE") startBarcode(ctx, cmd, Symbology::Ean13);
    else if (n == "B2") startBarcode(ctx, cmd, Symbology::Interleaved2of5);
    else if (n == "BQ") startBarcode(ctx, cmd, Symbology::QrCode);
    else if (n == "BX") startBarcode(ctx, cmd, Symbology::DataMatrix);
    else {
        // A symbology the preview does not draw: its data must not turn into plain text.
        ctx.field.barcode = BarcodeField{};
        // The command is kept so that later problems about this field name it.
        ctx.field.barcode.command = cmd.display();
        ctx.problem(cmd, QStringLiteral("this barcode type is not drawn by the preview; the field is left out"));
        // The field is marked skipped, so its data is neither drawn nor printed as text.
        ctx.field.skipped = true;
        return true;
    }
    return true;
}

} // namespace etq::labels::preview
