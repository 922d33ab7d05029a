#include "labels/preview/SymbolEncoder.h"

#include <zint.h>

#include <memory>

namespace etq::labels::preview {

std::optional<Symbol> encodeSymbol(const SymbolRequest& request, QString* error)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s) {
        if (error)
            *error = QStringLiteral("the barcode library could not start");
        return std::nullopt;
    }
    s->symbology = request.symbology;
    s->input_mode = request.gs1 ? GS1_MODE : DATA_MODE;
    s->show_hrt = 0;
    s->scale = 0.5f;      // one pixel per module in the library's raster
    s->height = 1.0f;     // linear symbols: one row is all the preview reads
    if (request.option1 >= 0)
        s->option_1 = request.option1;
    s->option_2 = request.option2;
    s->option_3 = request.option3;
    s->warn_level = WARN_FAIL_ALL;   // a symbol the library had to alter is not the one asked for

    const int rc = ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char*>(request.data.constData()),
                                              int(request.data.size()), 0);
    if (rc >= ZINT_ERROR || !s->bitmap || s->bitmap_width <= 0 || s->bitmap_height <= 0) {
        if (error)
            *error = QString::fromLatin1(s->errtxt).trimmed();
        return std::nullopt;
    }

    // The raster holds light and dark pixels (RGB); quiet zones the library adds are cut
    // away, since the printer prints only from the first bar to the last.
    const bool linear = s->rows <= 1 && request.symbology != BARCODE_QRCODE && request.symbology != BARCODE_DATAMATRIX;
    const int width = s->bitmap_width;
    const int height = linear ? 1 : s->bitmap_height;
    auto darkPixel = [&](int x, int y) {
        const unsigned char* px = s->bitmap + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return px[0] < 128;
    };
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (darkPixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < first) {
        if (error)
            *error = QStringLiteral("the barcode library produced an empty symbol");
        return std::nullopt;
    }
    if (!linear) {   // a matrix symbol keeps its own size; only added margins go
        first = 0;
        last = width - 1;
    }
    Symbol sym;
    sym.rows = height;
    sym.columns = last - first + 1;
    sym.dark.resize(size_t(sym.rows) * size_t(sym.columns));
    for (int y = 0; y < sym.rows; ++y)
        for (int x = 0; x < sym.columns; ++x)
            sym.dark[size_t(y) * size_t(sym.columns) + size_t(x)] = darkPixel(first + x, y) ? 1 : 0;
    sym.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    return sym;
}

} // namespace etq::labels::preview
