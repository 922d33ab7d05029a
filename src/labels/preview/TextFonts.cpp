/*
 * Turns a font choice and a resolution into a QFont with its cell height and descent, ready for
 * drawing text. The font files are registered with Qt's font database once per process, under a
 * mutex; when no file loads, the family name is used as it stands and the file is listed as
 * missing. The bitmap fonts A to H get a fixed cell, scaled from 203 dpi and magnified by whole
 * numbers, drawn with a monospace face stretched to the cell width. Font 0 and any other name get
 * the condensed face at the height asked for. Each thread caches its results, keyed on name,
 * height, width and dpi.
 */
#include "labels/preview/TextFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>

#include <cmath>

namespace etq::labels::preview {

namespace {

// The face names makeFace uses; missing holds the first path of each family for which no file
// loaded.
struct LoadedFamilies {
    QString condensed;
    QString mono;
    QStringList missing;
};

// Files are tried in order, and the first one that registers and names a family wins; a failed
// addApplicationFont gives id -1 and no families.
QString loadFamily(const QStringList& files, const QString& fallback, QStringList& missing)
{
    for (const QString& f : files) {
        if (!QFile::exists(f))
            continue;
        const int id = QFontDatabase::addApplicationFont(f);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id >= 0 && !families.isEmpty())
            return families.first();
    }
    missing.append(files.first());
    return fallback;   // the system's matching face, if it has one
}

// The lock and the done flag make the first caller load the fonts while the others wait; after
// that the shared record is only read.
const LoadedFamilies& families()
{
    static QMutex lock;
    static LoadedFamilies loaded;
    static bool done = false;
    QMutexLocker guard(&lock);
    if (!done) {
        loaded.condensed = loadFamily(
            {QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"),
             QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSansNarrow-Bold.ttf")},
            QStringLiteral("Liberation Sans Narrow"), loaded.missing);
        loaded.mono = loadFamily({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")},
                                 QStringLiteral("DejaVu Sans Mono"), loaded.missing);
        done = true;
    }
    return loaded;
}

// Cell of each bitmap font at 203 dpi (height, width in dots); other resolutions scale.
bool bitmapCell(char name, int& h, int& w)
{
    switch (name) {
    case 'A': h = 9; w = 5; return true;
    case 'B': h = 11; w = 7; return true;
    case 'C': case 'D': h = 18; w = 10; return true;
    case 'E': h = 28; w = 15; return true;
    case 'F': h = 26; w = 13; return true;
    case 'G': h = 60; w = 40; return true;
    case 'H': h = 21; w = 13; return true;
    default: return false;
    }
}

} // namespace

QStringList missingFontFiles()
{
    return families().missing;
}

namespace {
TextFace makeFace(const FontChoice& choice, int dpi);
}

// Faces are asked for once per field; a station's labels use a handful of sizes, so the
// resolved fonts and their metrics are kept (per thread: QFont is not shared across threads).
TextFace textFace(const FontChoice& choice, int dpi)
{
    // The key packs the name into the top 8 bits, then height, width and dpi in 16 bits each: 'A'
    // at 18 by 10 dots and 203 dpi gives 0x41<<56 | 18<<40 | 10<<24 | 203.
    thread_local QHash<quint64, TextFace> cache;
    const quint64 key = (quint64(quint8(choice.name)) << 56) | (quint64(quint16(choice.height)) << 40)
                        | (quint64(quint16(choice.width)) << 24) | quint64(quint16(dpi));
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Past 256 faces the whole cache is dropped instead of evicting single entries.
    if (cache.size() > 256)
        cache.clear();
    const TextFace face = makeFace(choice, dpi);
    cache.insert(key, face);
    return face;
}

namespace {

TextFace makeFace(const FontChoice& choice, int dpi)
{
    const LoadedFamilies& fam = families();
    TextFace face;
    int baseH = 0, baseW = 0;
    if (bitmapCell(choice.name, baseH, baseW)) {
        // Font E at 300 dpi: 28 × 300/203 = 41.4 gives 41, 15 × 1.478 = 22.2 gives 22.
        const double scale = dpi / 203.0;
        baseH = std::max(1, int(std::lround(baseH * scale)));
        baseW = std::max(1, int(std::lround(baseW * scale)));
        // The printer magnifies a bitmap font by whole numbers, separately in each direction.
        const int magH = choice.height > 0 ? std::clamp(int(std::lround(double(choice.height) / baseH)), 1, 10) : 0;
        const int magW = choice.width > 0 ? std::clamp(int(std::lround(double(choice.width) / baseW)), 1, 10) : 0;
        // A direction not asked for follows the other; with neither, 1. Font A asked only 15 wide:
        // 15/5 = 3 each way, cell 27, advance 15.
        const int mh = magH ? magH : (magW ? magW : 1);
        const int mw = magW ? magW : mh;
        const int cell = baseH * mh;
        const int advance = baseW * mw;
        QFont f(fam.mono);
        f.setBold(true);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
        // Pixel size is the cell divided by 1.17: a cell of 18 gives 15.
        const int px = std::max(1, int(std::lround(cell / 1.17)));
        f.setPixelSize(px);
        // The stretch makes 'M' as wide as the cell advance, in percent: a natural 9 dots against
        // an advance of 10 gives 111.
        const double natural = QFontMetricsF(f).horizontalAdvance(QLatin1Char('M'));
        if (natural > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * advance / natural)), 1, 4000));
        face.font = f;
        face.cellHeight = cell;
        face.descent = QFontMetricsF(f).descent();
        return face;
    }

    // Any font other than 0, '@' included, is drawn with font 0's face and flagged as substituted.
    face.substituted = choice.name != '0';
    // The height comes from the height, then the width, then 9 dots.
    int h = choice.height > 0 ? choice.height : (choice.width > 0 ? choice.width : 9);
    h = std::clamp(h, 1, 32000);
    QFont f(fam.condensed);
    f.setBold(true);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setPixelSize(h);
    // Width as a percentage of height: 20 wide at 30 high gives 67; an equal width or none leaves
    // the face unstretched.
    if (choice.width > 0 && choice.width != h)
        f.setStretch(std::clamp(int(std::lround(100.0 * choice.width / h)), 1, 4000));
    face.font = f;
    face.cellHeight = h;
    face.descent = QFontMetricsF(f).descent();
    return face;
}

} // namespace

} // namespace etq::labels::preview
