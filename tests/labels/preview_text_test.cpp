// Text and graphics land where the printer puts them: ^FT on the baseline, ^FO at the top
// of the character cell, ^LH moving everything, the same design at 203 and 300 dpi in the
// same place on the label, boxes exact to the dot, field blocks wrapping, ^FR inverting,
// character sets decoding field bytes.
#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using etq::test::blackDots;
using etq::test::inkBox;
using etq::test::render;

namespace {

QRect inkOf(const QByteArray& zpl, int dpi = 203)
{
    const auto r = render(zpl, dpi);
    EXPECT_EQ(r.labels.size(), 1);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    return r.labels.isEmpty() ? QRect() : inkBox(r.labels.first().image);
}

QByteArray label(const QString& body) { return (QStringLiteral("^XA^PW812^LL812") + body + QStringLiteral("^XZ")).toUtf8(); }

struct TextCase {
    const char* name;
    int x, y, h;        // at 203 dpi; the 300 dpi label has them scaled by 300/203
    bool typeset;       // ^FT (baseline) or ^FO (top of the cell)
};

const TextCase textCases[] = {
    {"typeset_small", 100, 200, 30, true},
    {"typeset_large", 60, 400, 80, true},
    {"origin_small", 100, 150, 30, false},
    {"origin_large", 40, 300, 80, false},
};

class TextPosition : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPosition, InkSitsOnTheOriginAtBothResolutions)
{
    const TextCase& c = GetParam();
    const double k = 300.0 / 203.0;
    auto body = [&](int x, int y, int h) {
        return QStringLiteral("^%1%2,%3^A0N,%4,%4^FDHEH^FS").arg(c.typeset ? "FT" : "FO").arg(x).arg(y).arg(h);
    };
    const QRect at203 = inkOf(label(body(c.x, c.y, c.h)), 203);
    const QRect at300 = inkOf(label(body(int(std::lround(c.x * k)), int(std::lround(c.y * k)), int(std::lround(c.h * k)))), 300);
    ASSERT_FALSE(at203.isNull());
    ASSERT_FALSE(at300.isNull());

    // The rule at 203 dpi: capitals stand on the baseline (^FT y, or the cell's baseline for
    // ^FO) and start a side bearing after x; with ^FO they stay inside the h-dot cell.
    EXPECT_GE(at203.left(), c.x);
    EXPECT_LE(at203.left(), c.x + c.h / 10 + 1);
    if (c.typeset) {
        EXPECT_EQ(at203.bottom(), c.y - 1);
    } else {
        EXPECT_GE(at203.top(), c.y);
        EXPECT_LE(at203.top(), c.y + c.h / 6 + 1);
        EXPECT_LT(at203.bottom(), c.y + c.h);
    }
    EXPECT_NEAR(at203.height(), 0.69 * c.h, 0.03 * c.h + 1) << "capital height of font 0";

    // The same design at 300 dpi lands on the same spot of the label, within two dots.
    EXPECT_NEAR(at300.left(), at203.left() * k, 2);
    EXPECT_NEAR(at300.top(), at203.top() * k, 2);
    EXPECT_NEAR(at300.right(), at203.right() * k, 2);
    EXPECT_NEAR(at300.bottom(), at203.bottom() * k, 2);
}

INSTANTIATE_TEST_SUITE_P(Fields, TextPosition, ::testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextPlacement, LabelHomeMovesEveryField)
{
    const QRect plain = inkOf(label(QStringLiteral("^FO100,150^A0N,50,50^FDHHH^FS")));
    const QRect homed = inkOf(label(QStringLiteral("^LH30,40^FO100,150^A0N,50,50^FDHHH^FS")));
    EXPECT_EQ(homed, plain.translated(30, 40));
}

TEST(TextPlacement, RotatedTextStaysInItsTurnedCell)
{
    // ^A0R: the text runs down the label, its cell h dots wide to the right of x.
    const QRect ink = inkOf(label(QStringLiteral("^FO100,150^A0R,50,50^FDHHH^FS")));
    EXPECT_GE(ink.left(), 100);
    EXPECT_LE(ink.right(), 150);
    EXPECT_GE(ink.top(), 150);
    EXPECT_GT(ink.height(), ink.width()) << "the line runs downwards";
}

TEST(TextPlacement, BitmapFontsMagnifyTheirCell)
{
    // Font D is an 18 x 10 dot cell at 203 dpi: "^ADN,36,20" is twice that, ten letters in
    // about 200 dots.
    const QRect ink = inkOf(label(QStringLiteral("^FO100,150^ADN,36,20^FDHHHHHHHHHH^FS")));
    EXPECT_NEAR(ink.width(), 200, 20);
    EXPECT_GE(ink.top(), 150);
    EXPECT_LE(ink.bottom(), 150 + 36);
}

TEST(Graphics, BoxesAreExactToTheDot)
{
    const auto r = render(label(QStringLiteral("^FO100,100^GB200,80,5^FS^FO400,100^GB60,40,40^FS^FO100,300^GB300,0,4^FS")));
    ASSERT_EQ(r.labels.size(), 1);
    const QImage& img = r.labels.first().image;
    EXPECT_EQ(inkBox(img, QRect(90, 90, 250, 120)), QRect(100, 100, 200, 80));
    EXPECT_EQ(blackDots(img, QRect(100, 100, 200, 80)), 200 * 80 - 190 * 70) << "a frame 5 dots thick";
    EXPECT_EQ(blackDots(img, QRect(400, 100, 60, 40)), 60 * 40) << "thickness above half the size fills";
    EXPECT_EQ(inkBox(img, QRect(90, 290, 400, 30)), QRect(100, 300, 300, 4)) << "a line: height 0 takes the thickness";
}

TEST(Graphics, ReverseFieldInvertsWhatIsBelow)
{
    const auto r = render(label(QStringLiteral("^FO100,100^GB300,80,80^FS^FO120,115^FR^A0N,50,50^FDCAIXA^FS")));
    ASSERT_EQ(r.labels.size(), 1);
    const QImage& img = r.labels.first().image;
    const int box = 300 * 80;
    const int black = blackDots(img, QRect(100, 100, 300, 80));
    EXPECT_LT(black, box) << "the text is white on the black box";
    EXPECT_GT(black, box * 3 / 4);
    EXPECT_EQ(inkBox(img), QRect(100, 100, 300, 80)) << "nothing printed outside the box";
}

TEST(FieldBlocks, WrapAtBlanksAndKeepToTheirLines)
{
    const QString words = QStringLiteral("Conservar resfriado entre zero e quatro graus");
    const QRect oneLine = inkOf(label(QStringLiteral("^FO50,100^A0N,30,30^FD%1^FS").arg(words)));
    const QRect block = inkOf(label(QStringLiteral("^FO50,100^FB250,4,10,L^A0N,30,30^FD%1^FS").arg(words)));
    EXPECT_GT(oneLine.width(), 250);
    EXPECT_LE(block.right(), 50 + 250);
    EXPECT_GT(block.height(), 2 * 30) << "the text took several lines";
    const QRect centred = inkOf(label(QStringLiteral("^FO50,100^FB400,1,0,C^A0N,30,30^FDHHH^FS")));
    EXPECT_NEAR((centred.left() + centred.right()) / 2.0, 50 + 200, 3);
    const QRect right = inkOf(label(QStringLiteral("^FO50,100^FB400,1,0,R^A0N,30,30^FDHHH^FS")));
    EXPECT_NEAR(right.right(), 50 + 400, 3);
    // "\&" breaks a line where the layout says.
    const QRect broken = inkOf(label(QStringLiteral("^FO50,100^FB700,3,0,L^A0N,30,30^FDLINHA UM\\&LINHA DOIS^FS")));
    EXPECT_GT(broken.height(), 40);
}

TEST(CharacterSets, TheSameTextFromEveryEncodingDrawsTheSame)
{
    const QString text = QStringLiteral("COXÃO MOLE Ç");
    QByteArray utf8 = "^XA^PW812^LL300^CI28^FO50,50^A0N,40,40^FD" + text.toUtf8() + "^FS^XZ";
    QByteArray cp1252 = "^XA^PW812^LL300^CI27^FO50,50^A0N,40,40^FD" + text.toLatin1() + "^FS^XZ";
    QByteArray hex = "^XA^PW812^LL300^CI28^FO50,50^A0N,40,40^FH^FDCOX_C3_83O MOLE _C3_87^FS^XZ";
    QByteArray cp850 = "^XA^PW812^LL300^CI0^FO50,50^A0N,40,40^FDCOX\xC7O MOLE \x80^FS^XZ";
    const auto a = render(utf8), b = render(cp1252), c = render(hex), d = render(cp850);
    ASSERT_EQ(a.labels.size(), 1);
    EXPECT_EQ(a.labels.first().image, b.labels.first().image);
    EXPECT_EQ(a.labels.first().image, c.labels.first().image);
    EXPECT_EQ(a.labels.first().image, d.labels.first().image);
    // Bytes that are not UTF-8 under ^CI28 are named as a problem of the field.
    const auto bad = render("^XA^CI28^FO50,50^A0N,40,40^FDCOX\xC3O^FS^XZ");
    ASSERT_EQ(bad.problems.size(), 1);
    EXPECT_TRUE(bad.problems.first().startsWith(QStringLiteral("label 1, ^FD: field data is not valid in character set ^CI28")));
}

TEST(Quantity, CopiesAreCountedNotDrawnTwice)
{
    const auto r = render("^XA^FO50,50^A0N,30,30^FDX^FS^PQ3^XZ^XA^FO50,50^A0N,30,30^FDY^FS^XZ");
    ASSERT_EQ(r.labels.size(), 2);
    EXPECT_EQ(r.labels[0].quantity, 3);
    EXPECT_EQ(r.labels[1].quantity, 1);
}

} // namespace
