#pragma once
// Common ground of the preview tests: a GUI application object for the fonts (offscreen),
// a real barcode decoder over the rendered image, and the ink (black dots) of a region.
#include "labels/preview/ZplPreview.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

namespace etq::test {

inline void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "etq-preview-test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);   // lives until the process ends
}

struct Decoded {
    std::string format;   // "Code128", "EAN-13", "ITF", "QRCode", "DataMatrix"
    std::string text;
};

inline ZXing::Result decodeOne(const QImage& gray, ZXing::BarcodeFormat format)
{
    ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                          int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    return ZXing::ReadBarcode(view, hints);
}

// The barcodes a real decoder finds on the label image, at most one of each symbology the
// station prints. The decoder is asked for one format at a time and one symbol of it (its
// merging of several linear results trips an assertion in the packaged release). Its Data
// Matrix detector finds a symbol only within a few dozen dots of the middle of the picture,
// so where the whole label gives none, windows across the label are tried, as a scanner
// is pointed at one part of a label after another.
inline std::vector<Decoded> decodeAll(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<Decoded> found;
    for (ZXing::BarcodeFormat f : {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::EAN13, ZXing::BarcodeFormat::ITF,
                                   ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::DataMatrix}) {
        ZXing::Result r = decodeOne(gray, f);
        for (int window : {200, 400}) {
            if (r.isValid() || f != ZXing::BarcodeFormat::DataMatrix)
                break;
            const int step = window / 5;
            for (int y = 0; !r.isValid() && y < std::max(1, gray.height() - window + step); y += step)
                for (int x = 0; !r.isValid() && x < std::max(1, gray.width() - window + step); x += step)
                    r = decodeOne(gray.copy(QRect(x, y, window, window) & gray.rect()), f);
        }
        if (r.isValid())
            found.push_back({ZXing::ToString(r.format()), r.text()});
    }
    return found;
}

// The text of the one barcode of symbology `format` on the image ("" when none).
inline std::string decodedAs(const QImage& image, const std::string& format)
{
    for (const Decoded& d : decodeAll(image))
        if (d.format == format)
            return d.text;
    return {};
}

// Bounding box of the black dots inside `region` (empty when there are none).
inline QRect inkBox(const QImage& image, QRect region = {})
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (region.isNull())
        region = gray.rect();
    region &= gray.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = region.left(); x <= region.right(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x); right = std::max(right, x);
                top = std::min(top, y); bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

inline int blackDots(const QImage& image, QRect region)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    region &= gray.rect();
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += gray.constScanLine(y)[x] < 128;
    return n;
}

inline labels::preview::PreviewResult render(const QByteArray& zpl, int dpi = 203)
{
    ensureGuiApplication();
    labels::preview::PreviewOptions o;
    o.dpi = dpi;
    return labels::preview::renderZpl(zpl, o);
}

} // namespace etq::test
