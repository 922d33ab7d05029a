// Barcodes on previews are the symbols a printer would print: a real decoder reads back
// the field data, at every resolution and orientation, and bars are the printer's widths.
#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

using etq::test::decodeAll;
using etq::test::inkBox;
using etq::test::render;

namespace {

struct BarcodeCase {
    const char* name;
    const char* zpl;          // one field; placed inside a label
    const char* format;       // as the decoder names it
    const char* decoded;      // what it must read
};

const BarcodeCase cases[] = {
    {"code128_subset_b", "^BY2^FO60,60^BCN,100,Y,N,N^FDCX-000123^FS", "Code128", "CX-000123"},
    {"code128_subset_c", "^BY3^FO60,60^BCN,120,Y,N,N^FD>;0001234567^FS", "Code128", "0001234567"},
    {"code128_switching", "^BY2^FO60,60^BCN,100,N,N,N^FD>:LOTE>5123456^FS", "Code128", "LOTE123456"},
    {"code128_automatic", "^BY2^FO60,60^BCN,100,Y,N,N,A^FD000123456789^FS", "Code128", "000123456789"},
    {"code128_rotated", "^BY2^FO100,60^BCR,100,Y,N,N^FDCX-777^FS", "Code128", "CX-777"},
    {"ean13_twelve_digits", "^BY2^FO80,60^BEN,100,Y,N^FD789123456789^FS", "EAN-13", "7891234567895"},
    {"ean13_with_check", "^BY3^FO80,60^BEN,120,Y,N^FD5901234123457^FS", "EAN-13", "5901234123457"},
    {"interleaved_even", "^BY2,3^FO60,60^B2N,100,Y,N,N^FD1234567890^FS", "ITF", "1234567890"},
    {"interleaved_check_digit", "^BY3,2.5^FO60,60^B2N,100,Y,N,Y^FD123456^FS", "ITF", "01234565"},
    {"qr_code", "^FO60,60^BQN,2,5^FDQA,CX0001234;12.500^FS", "QRCode", "CX0001234;12.500"},
    {"qr_code_high_ec", "^FO60,60^BQN,2,4^FDHA,https://example.com/caixa/0001234^FS", "QRCode",
     "https://example.com/caixa/0001234"},
    {"data_matrix", "^FO60,60^BXN,6,200^FD0001234|LOTE 7^FS", "DataMatrix", "0001234|LOTE 7"},
    {"data_matrix_inverted", "^FO60,60^BXI,6,200^FDCX0009^FS", "DataMatrix", "CX0009"},
};

class PreviewBarcodes : public ::testing::TestWithParam<std::tuple<BarcodeCase, int>> {};

TEST_P(PreviewBarcodes, DecoderReadsTheFieldData)
{
    const auto& [c, dpi] = GetParam();
    const QByteArray zpl = QByteArray("^XA^PW812^LL600") + c.zpl + "^XZ";
    const auto result = render(zpl, dpi);
    ASSERT_EQ(result.labels.size(), 1);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    const auto found = decodeAll(result.labels.first().image);
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found.front().format, c.format);
    EXPECT_EQ(found.front().text, c.decoded);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, PreviewBarcodes,
                         ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(203, 300)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + std::to_string(std::get<1>(info.param)) + "dpi";
                         });

// Bars are whole printer dots: module width from ^BY, wide elements of 2 of 5 by the ratio.
TEST(PreviewBarcodeGeometry, BarsHaveThePrintersWidths)
{
    struct Width { const char* zpl; int dots; };
    const Width widths[] = {
        // Code 128 in subset B: start, 8 characters, check (11 modules each), stop (13).
        {"^BY3^FO50,50^BCN,80,N,N,N^FD12345678^FS", (10 * 11 + 13) * 3},
        // Subset C packs the same digits in pairs: start, 4 pairs, check, stop.
        {"^BY3^FO50,50^BCN,80,N,N,N^FD>;12345678^FS", (6 * 11 + 13) * 3},
        // EAN-13: 95 modules.
        {"^BY2^FO50,50^BEN,80,N,N^FD590123412345^FS", 95 * 2},
        // 2 of 5, "1234": 18 narrow and 9 wide elements, narrow 2 dots, wide 2.5 x 2.
        {"^BY2,2.5^FO50,50^B2N,80,N,N,N^FD1234^FS", 18 * 2 + 9 * 5},
        {"^BY2,3^FO50,50^B2N,80,N,N,N^FD1234^FS", 18 * 2 + 9 * 6},
        // QR version 1 (21 modules), 4 dots a module.
        {"^FO50,50^BQN,2,4^FDLA,1^FS", 21 * 4},
    };
    for (int dpi : {203, 300}) {
        for (const Width& w : widths) {
            const auto result = render(QByteArray("^XA^PW600^LL400") + w.zpl + "^XZ", dpi);
            ASSERT_EQ(result.labels.size(), 1);
            const QRect ink = inkBox(result.labels.first().image);
            EXPECT_EQ(ink.left(), 50) << w.zpl;
            EXPECT_EQ(ink.width(), w.dots) << w.zpl << " at " << dpi;
        }
    }
}

TEST(PreviewBarcodeGeometry, BarHeightAndInterpretationLine)
{
    const auto withText = render("^XA^PW600^LL400^BY2^FO50,50^BCN,90,Y,N,N^FDABC^FS^XZ");
    const auto withoutText = render("^XA^PW600^LL400^BY2^FO50,50^BCN,90,N,N,N^FDABC^FS^XZ");
    const QRect bars = inkBox(withoutText.labels.first().image);
    EXPECT_EQ(bars.top(), 50);
    EXPECT_EQ(bars.height(), 90);
    const QRect all = inkBox(withText.labels.first().image);
    EXPECT_EQ(all.top(), 50);
    EXPECT_GT(all.bottom(), bars.bottom() + 8) << "the interpretation line prints below the bars";
}

} // namespace
