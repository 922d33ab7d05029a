// Graphics: downloads kept in the printer's memory (~DG), recalled onto a label (^XG),
// drawn in place (^GF) and deleted (^ID). Graphics files (.GRF) are sent to the printer as
// ~DG commands before the labels that use them; the image data is hexadecimal, usually in
// the printer's run-length compression, or base64 (":B64:") and zlib (":Z64:").
#include "labels/preview/RenderContext.h"

#include <QRegularExpression>

#include <cmath>

namespace etq::labels::preview {

namespace {

// decodeGraphic refuses any total above this, 8 MiB, before it reserves or allocates anything, so
// a wrong size argument is bounded.
constexpr qsizetype MaxGraphicBytes = 8 * 1024 * 1024;   // larger than any printer's memory

// The sign is all expandCompressedHex uses: -1 for any byte that is not a hexadecimal digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The compressed hexadecimal form: G..Y repeat the next digit 1..19 times, g..z 20..400
// times (counts add up); ',' fills the row with 0, '!' with F, ':' repeats the last row.
QByteArray expandCompressedHex(const QByteArray& text, int bytesPerRow, qsizetype totalBytes, QString* problem)
{
    // Two hex characters per byte: 4 bytes a row gives rows of 8 characters.
    const qsizetype rowChars = 2 * qsizetype(bytesPerRow);
    const qsizetype wanted = 2 * totalBytes;
    QByteArray hex;
    hex.reserve(wanted);
    // Repeat letters add up here until a digit, fill or row repeat uses them; 0 means the digit
    // appears once.
    int count = 0;
    for (const char c : text) {
        // Once every byte is in, the rest of the text is ignored.
        if (hex.size() >= wanted)
            break;
        // 'G' - 'F' = 1 up to 'Y' = 19; with 'g' = 20 up to 'z' = 400, "gJF" gives 20 + 4 = 24
        // 'F's, that is 12 bytes 0xFF.
        if (c >= 'G' && c <= 'Y') { count += c - 'F'; continue; }
        if (c >= 'g' && c <= 'z') { count += (c - 'f') * 20; continue; }
        if (c == ',' || c == '!') {
            // Fills to the end of the current row: with 8-character rows and 3 characters already
            // there, 5 are added; at the start of a row a whole row is added.
            const qsizetype fill = rowChars - hex.size() % rowChars;
            hex.append(fill == 0 ? rowChars : fill, c == ',' ? '0' : 'F');
            count = 0;
        } else if (c == ':') {
            // The previous row is copied only at a row boundary with a row behind it; anywhere
            // else a row of zeros is added.
            const qsizetype start = hex.size() - rowChars;
            hex.append(start >= 0 && hex.size() % rowChars == 0 ? hex.mid(start, rowChars) : QByteArray(rowChars, '0'));
            count = 0;
        } else if (hexValue(c) >= 0) {
            hex.append(qMax(1, count), c);
            count = 0;
        } else if (c == ' ' || c == '\t') {
            continue;
        } else {
            // Only the first unknown character is reported; later ones are skipped silently.
            if (problem && problem->isEmpty())
                *problem = QStringLiteral("'%1' is not part of the image data; skipped").arg(QChar::fromLatin1(c));
        }
    }
    // Repeat counts and fills can run past the last row; the text is cut to exactly the bytes
    // asked for.
    if (hex.size() > wanted)
        hex.truncate(wanted);
    QByteArray bytes = QByteArray::fromHex(hex);
    // Missing bytes are padded with zeros, which imageFromBytes draws white; the shortfall is
    // reported only if nothing was reported before.
    if (bytes.size() < totalBytes) {
        if (problem && problem->isEmpty())
            *problem = QStringLiteral("%1 of %2 image bytes received; the rest is left blank").arg(bytes.size()).arg(totalBytes);
        bytes.append(totalBytes - bytes.size(), '\0');
    }
    return bytes;
}

// ":Z64:data:crc" and ":B64:data:crc": base64 of the image bytes, zlib-compressed for Z64.
std::optional<QByteArray> decodeBase64Form(const QByteArray& text, qsizetype totalBytes, QString* problem)
{
    // The caller passes only text starting ":Z64:" or ":B64:"; both prefixes are five characters,
    // hence mid(5).
    const bool zlib = text.startsWith(":Z64:");
    // Only the part up to the next colon is decoded; the check value after it is dropped.
    const QByteArray body = text.mid(5).split(':').value(0);
    const auto decoded = QByteArray::fromBase64Encoding(body);
    if (!decoded) {
        *problem = QStringLiteral("the base64 image data is damaged");
        return std::nullopt;
    }
    QByteArray bytes = *decoded;
    if (zlib) {
        // qUncompress expects the uncompressed size as a 4-byte big-endian header before the zlib
        // stream; 1000 bytes gives 00 00 03 E8. decodeGraphic has already limited the total to 8
        // MiB, so it fits in 32 bits.
        QByteArray withSize(4, '\0');
        const quint32 n = quint32(totalBytes);
        withSize[0] = char(n >> 24); withSize[1] = char(n >> 16); withSize[2] = char(n >> 8); withSize[3] = char(n);
        bytes = qUncompress(withSize + bytes);
        // qUncompress returns an empty array when the stream cannot be inflated.
        if (bytes.isEmpty()) {
            *problem = QStringLiteral("the compressed image data is damaged");
            return std::nullopt;
        }
    }
    // The result always has exactly totalBytes: a short result is padded with zeros, a long one
    // cut.
    if (bytes.size() < totalBytes)
        bytes.append(totalBytes - bytes.size(), '\0');
    return bytes.left(totalBytes);
}

// Format_Mono takes the high bit first, so the first byte's top bit is the leftmost dot; with
// index 1 black, a set bit is a black dot. The width is bytesPerRow * 8 and a partial last row is
// dropped. Rows are copied one by one because QImage pads each scan line to 4 bytes: 3 bytes a row
// gives 24 dots on a 4-byte line.
QImage imageFromBytes(const QByteArray& bytes, int bytesPerRow)
{
    const int rows = int(bytes.size() / bytesPerRow);
    QImage img(bytesPerRow * 8, rows, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < rows; ++y)
        memcpy(img.scanLine(y), bytes.constData() + qsizetype(y) * bytesPerRow, size_t(bytesPerRow));
    return img;
}

// A graphic's name as the printer files it: device "R:" and extension ".GRF" by default.
QString storedName(const QByteArray& raw)
{
    // "logo" becomes "R:LOGO.GRF", "e:logo" becomes "E:LOGO.GRF"; the pattern "*" for ^ID becomes
    // "R:*.GRF".
    QString name = QString::fromLatin1(raw).trimmed().toUpper();
    if (!name.contains(QLatin1Char(':')))
        name.prepend(QStringLiteral("R:"));
    // Only the text after the first colon is checked for an extension, so a dot in the device part
    // does not count.
    if (!name.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')))
        name.append(QStringLiteral(".GRF"));
    return name;
}

// Decodes image data given its sizes; none (with the reason) when the sizes are unusable.
std::optional<QImage> decodeGraphic(const QByteArray& data, qsizetype totalBytes, int bytesPerRow, bool binary,
                                    QString* problem)
{
    // A graphic must have at least one full row, with both sizes positive.
    if (bytesPerRow <= 0 || totalBytes <= 0 || totalBytes > MaxGraphicBytes || bytesPerRow > totalBytes) {
        *problem = QStringLiteral("sizes %1 bytes, %2 bytes a row are not a graphic the printer takes; nothing stored")
                       .arg(totalBytes).arg(bytesPerRow);
        return std::nullopt;
    }
    QByteArray bytes;
    // Binary data (^GF B), whose byte count the lexer has already taken from the job.
    if (binary) {
        bytes = data.left(totalBytes);
        if (bytes.size() < totalBytes) {
            *problem = QStringLiteral("%1 of %2 image bytes received; the rest is left blank").arg(bytes.size()).arg(totalBytes);
            bytes.append(totalBytes - bytes.size(), '\0');
        }
    } else if (data.startsWith(":Z64:") || data.startsWith(":B64:")) {
        auto b = decodeBase64Form(data, totalBytes, problem);
        if (!b)
            return std::nullopt;
        bytes = *b;
    } else {
        // Anything that is not base64 is read as hexadecimal, plain or compressed. Problems
        // reported there still leave an image, which callers report and use.
        bytes = expandCompressedHex(data, bytesPerRow, totalBytes, problem);
    }
    return imageFromBytes(bytes, bytesPerRow);
}

void drawGraphic(RenderContext& ctx, const ZplCommand& cmd, const QImage& mono, int magX, int magY)
{
    // Outside a label there is no painter and the graphic is dropped without a problem.
    QPainter* p = ctx.painter();
    if (!p)
        return;
    const QSizeF size(mono.width() * magX, mono.height() * magY);
    p->save();
    ctx.prepareInk(*p);
    p->setPen(Qt::NoPen);
    // The anchor is the bottom-left corner, so ^FT sets the graphic's bottom edge on its origin;
    // the orientation is always Normal, so ^FW does not turn graphics.
    p->setTransform(ctx.placement(size, QPointF(0, size.height()), Orientation::Normal));
    // White dots are made transparent so they leave what is already on the label; drawImage scales
    // each dot to magX by magY.
    if (!ctx.reversing()) {
        QImage ink = mono.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < ink.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
            for (int x = 0; x < ink.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
        }
        p->drawImage(QRectF(QPointF(0, 0), size), ink);
    } else {
        // With ^FR or ^LR, each run of black dots in a row is drawn as one rectangle in the
        // inverting ink, and white dots leave the label as it is. Dots 3 to 6 of row 0 at
        // magnification 2 by 3 give the rectangle (6, 0, 8, 3).
        for (int y = 0; y < mono.height(); ++y) {
            int x = 0;
            while (x < mono.width()) {
                if (mono.pixelIndex(x, y) != 1) { ++x; continue; }
                int end = x;
                while (end < mono.width() && mono.pixelIndex(end, y) == 1)
                    ++end;
                p->drawRect(QRectF(x * magX, y * magY, (end - x) * magX, magY));
                x = end;
            }
        }
    }
    // Brings back the painter's pen, ink and transform as they were before this graphic.
    p->restore();
    (void)cmd;
}

void downloadGraphic(RenderContext& ctx, const ZplCommand& cmd)
{
    // ~DGd:o.x,t,w,data
    const QList<QByteArray> parts = cmd.arguments.split(',');
    // Fewer than four comma-separated parts: a problem and nothing stored.
    if (parts.size() < 4) {
        ctx.problem(cmd, QStringLiteral("needs a name, the total and row sizes and the data; nothing stored"));
        return;
    }
    const QString name = storedName(parts.at(0));
    bool okT = false, okW = false;
    const qsizetype total = parts.at(1).trimmed().toLongLong(&okT);
    const int perRow = parts.at(2).trimmed().toInt(&okW);
    // The data is cut from the original text after the third comma, not taken from the split,
    // because ',' is a code of the compressed form and may occur many times in the data.
    const QByteArray data = cmd.arguments.mid(parts.at(0).size() + parts.at(1).size() + parts.at(2).size() + 3);
    QString why;
    const auto img = okT && okW ? decodeGraphic(data, total, perRow, false, &why) : std::nullopt;
    // Unreadable sizes replace any reason decodeGraphic might have given.
    if (!okT || !okW)
        why = QStringLiteral("the sizes are not numbers; nothing stored");
    // A problem can go with a stored image, such as data that was short and padded.
    if (!why.isEmpty())
        ctx.problem(cmd, QStringLiteral("%1: %2").arg(name, why));
    // A graphic of the same name is replaced.
    if (img)
        ctx.memory.graphics.insert(name, *img);
}

void fieldGraphic(RenderContext& ctx, const ZplCommand& cmd)
{
    // ^GFa,b,c,d,data
    const QList<QByteArray> parts = cmd.arguments.split(',');
    if (parts.size() < 5) {
        ctx.problem(cmd, QStringLiteral("needs the format, the sizes and the data; nothing drawn"));
        return;
    }
    const QByteArray kind = parts.at(0).trimmed().toUpper();
    // Without a check, a size that is not a number reads as 0, which decodeGraphic refuses. The
    // second field, the byte count, is left to the lexer.
    const qsizetype total = parts.at(2).trimmed().toLongLong();
    const int perRow = parts.at(3).trimmed().toInt();
    // Four fields and their commas; the data keeps its own commas and any binary byte that happens
    // to be ','.
    qsizetype headLength = 0;
    for (int i = 0; i < 4; ++i)
        headLength += parts.at(i).size() + 1;
    const QByteArray data = cmd.arguments.mid(headLength);
    if (kind == "C") {
        ctx.problem(cmd, QStringLiteral("compressed binary graphics are not drawn by the preview"));
        return;
    }
    QString why;
    // Only "B" is binary; any other format letter is decoded as text, hexadecimal or base64.
    const auto img = decodeGraphic(data, total, perRow, kind == "B", &why);
    if (!why.isEmpty())
        ctx.problem(cmd, why);
    if (img)
        drawGraphic(ctx, cmd, *img, 1, 1);
}

void recallGraphic(RenderContext& ctx, const ZplCommand& cmd)
{
    const QList<QByteArray> a = cmd.split();
    const QString name = storedName(a.value(0));
    // Magnification is 1 to 10, and 1 when missing or not a number: "^XGR:LOGO.GRF,2,3" gives 2
    // across, 3 down.
    const int mx = std::clamp(intArg(a, 1, 1), 1, 10);
    const int my = std::clamp(intArg(a, 2, 1), 1, 10);
    // The name is normalised first, so "logo" finds "R:LOGO.GRF".
    const auto it = ctx.memory.graphics.constFind(name);
    if (it == ctx.memory.graphics.constEnd()) {
        ctx.problem(cmd, QStringLiteral("graphic %1 is not in the printer's memory (send its ~DG first); nothing drawn").arg(name));
        return;
    }
    drawGraphic(ctx, cmd, *it, mx, my);
}

void deleteGraphic(RenderContext& ctx, const ZplCommand& cmd)
{
    const QString pattern = storedName(cmd.split().value(0));
    // The whole normalised name must match the pattern: "*" matches any run of characters and "?"
    // one, so "^ID*" removes every .GRF on R:. Nothing is reported when nothing matches.
    const QRegularExpression re(QRegularExpression::anchoredPattern(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion)));
    // erase returns the next entry, so removing does not skip or revisit any.
    for (auto it = ctx.memory.graphics.begin(); it != ctx.memory.graphics.end();) {
        if (re.match(it.key()).hasMatch())
            it = ctx.memory.graphics.erase(it);
        else
            ++it;
    }
}

} // namespace

bool applyDownloadCommand(RenderContext& ctx, const ZplCommand& cmd)
{
    // ~DG is taken inside or outside a format.
    if (cmd.prefix == '~' && cmd.name == "DG") {
        downloadGraphic(ctx, cmd);
        return true;
    }
    // The other commands count only inside a format; otherwise false lets the caller deal with
    // them.
    if (cmd.prefix != '^' || !ctx.inFormat)
        return false;
    if (cmd.name == "XG") recallGraphic(ctx, cmd);
    else if (cmd.name == "GF") fieldGraphic(ctx, cmd);
    else if (cmd.name == "ID") deleteGraphic(ctx, cmd);
    else return false;
    return true;
}

} // namespace etq::labels::preview
