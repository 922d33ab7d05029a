// Bad input never stops a preview: each problem is listed naming the label and the
// command, and everything else is still drawn. Stored graphics behave as in a printer's
// memory.
#include "BoxLabelSample.h"
#include "PreviewTestSupport.h"

#include <gtest/gtest.h>

using namespace etq::test;

namespace {

// Matching by prefix lets a case give only the start of a message whose tail holds details, e.g.
// "label 2, ^BC: barcode (".
bool listed(const QStringList& problems, const QString& start)
{
    for (const QString& p : problems)
        if (p.startsWith(start))
            return true;
    return false;
}

struct ProblemCase {
    const char* name;
    // Null means the case builds its field data itself, as huge_field_data does in the test body.
    const char* zpl;            // the second label of a three-label job
    const char* problem;        // how the problem list names it
};

const ProblemCase problemCases[] = {
    {"unknown_command", "^XA^FO50,50^A0N,30,30^FDok^FS^ZZ12,34^FO50,100^A0N,30,30^FDok^FS^XZ",
     "label 2, ^ZZ: unknown command, skipped"},
    {"ean_with_letters", "^XA^BY2^FO50,50^BEN,80,Y,N^FD78912345678A^FS^XZ",
     "label 2, ^BE: 'A' (U+0041) cannot be carried by EAN-13 (digits only); the barcode is left out"},
    {"interleaved_with_letters", "^XA^BY2^FO50,50^B2N,80,Y,N,N^FD12X4^FS^XZ",
     "label 2, ^B2: 'X' (U+0058) cannot be carried by interleaved 2 of 5 (digits only)"},
    {"code128_beyond_ascii", "^XA^CI28^BY2^FO50,50^BCN,80,Y,N,N^FDCOXÃO^FS^XZ",
     "label 2, ^BC: 'Ã' (U+00C3) cannot be carried by Code 128; the barcode is left out"},
    {"block_wider_than_label", "^XA^PW812^FO300,50^FB900,2,0,L^A0N,30,30^FDTexto do bloco^FS^XZ",
     "label 2, ^FB: field block (900 x 60 dots at 300,50) runs past the edge of the label (812 x"},
    {"block_overflowing_lines", "^XA^FO50,50^FB100,1,0,L^A0N,30,30^FDuma duas tres quatro^FS^XZ",
     "label 2, ^FB: text needs 4 lines, the block holds 1; the rest is printed over the last line"},
    {"barcode_off_the_label", "^XA^PW812^BY3^FO700,50^BCN,80,Y,N,N^FD000123456789^FS^XZ",
     "label 2, ^BC: barcode ("},
    {"missing_graphic", "^XA^FO50,50^XGR:NADA.GRF,1,1^FS^XZ",
     "label 2, ^XG: graphic R:NADA.GRF is not in the printer's memory (send its ~DG first); nothing drawn"},
    {"unsupported_barcode", "^XA^FO50,50^B7N,10,5^FDpdf^FS^XZ",
     "label 2, ^B7: this barcode type is not drawn by the preview; the field is left out"},
    {"bad_character_set", "^XA^CI99^FO50,50^A0N,30,30^FDok^FS^XZ",
     "label 2, ^CI: character set \"99\" is not known here; kept ^CI28"},
    {"huge_field_data", nullptr, "label 2, ^FD: 5000 bytes of field data; the printer takes 3072, the rest is dropped"},
};

class BadInput : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(BadInput, IsListedAndTheOtherLabelsAreDrawn)
{
    const ProblemCase& c = GetParam();
    // 5000 'x' bytes of field data, beyond the 3072 bytes that the expected problem says the
    // printer takes.
    const QByteArray middle = c.zpl ? QByteArray(c.zpl)
                                    : "^XA^FO50,50^A0N,20,20^FD" + QByteArray(5000, 'x') + "^FS^XZ";
    // The bad label sits between two good box labels, so it is named "label 2" and the neighbours
    // show whether the damage spreads.
    const QByteArray job = boxLabelZpl(QStringLiteral("000000000001")) + middle + boxLabelZpl(QStringLiteral("000000000003"));
    const auto r = render(job);
    ASSERT_EQ(r.labels.size(), 3) << r.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(listed(r.problems, QString::fromUtf8(c.problem))) << r.problems.join(QLatin1Char('\n')).toStdString();
    // The problem must appear both in the job's list and in the second label's own list, while
    // labels 1 and 3 have none.
    EXPECT_TRUE(listed(r.labels[1].problems, QString::fromUtf8(c.problem))) << "the label keeps its own problems";
    EXPECT_TRUE(r.labels[0].problems.isEmpty());
    EXPECT_TRUE(r.labels[2].problems.isEmpty());
    // Both neighbours still decode, so a problem in one label does not disturb drawing of the
    // others.
    EXPECT_EQ(decodedAs(r.labels[0].image, "Code128"), "000000000001");
    EXPECT_EQ(decodedAs(r.labels[2].image, "Code128"), "000000000003");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(problemCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadJobs, TruncatedLabelIsDrawnAsFarAsItCame)
{
    const QByteArray whole = boxLabelZpl(QStringLiteral("000000000001"));
    // The second label is a copy of the box label cut just before its first "^BY", followed by a
    // text field with neither ^FS nor ^XZ.
    const auto r = render(whole + whole.left(whole.indexOf("^BY")) + "^FO50,900^A0N,30,30^FDcut her");
    ASSERT_EQ(r.labels.size(), 2);
    // Exactly one problem is listed: the open field itself does not add one.
    EXPECT_EQ(r.problems, QStringList{QStringLiteral(
                              "label 2, ^XZ: missing: the job ends inside this label; drawn as far as it came")});
    // The region around 50,900 must hold ink from the unclosed field's text.
    EXPECT_FALSE(inkBox(r.labels[1].image, QRect(40, 880, 300, 60)).isNull()) << "the open field is printed";
}

TEST(BadJobs, LabelStartedAgainBeforeItsEnd)
{
    // A second ^XA before any ^XZ still gives two labels, and the missing end is charged to label
    // 1.
    const auto r = render("^XA^FO50,50^A0N,30,30^FDone^FS^XA^FO50,50^A0N,30,30^FDtwo^FS^XZ");
    ASSERT_EQ(r.labels.size(), 2);
    EXPECT_TRUE(listed(r.problems, QStringLiteral("label 1, ^XZ: missing: a new ^XA starts before this label ends")));
}

TEST(BadJobs, GarbageAroundLabelsIsIgnoredOrNamed)
{
    QByteArray junk;
    // Bytes from (i * 37 + 11) % 256, e.g. 11, 48, 85 for i = 0, 1, 2, cover many byte values
    // without any command prefix once ^ and ~ are replaced.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 37 + 11) % 256));
    junk.replace('^', 'x').replace('~', 'y');
    // After the label come a stray ^XZ with no ^XA, more junk, and a final lone "^"; each is named
    // at job level, not under a label.
    const auto r = render(junk + boxLabelZpl(QStringLiteral("000000000009")) + "^XZ" + junk + "^" );
    ASSERT_EQ(r.labels.size(), 1);
    EXPECT_EQ(decodedAs(r.labels[0].image, "Code128"), "000000000009");
    EXPECT_TRUE(listed(r.problems, QStringLiteral("job, ^XZ: ends a label that never began (no ^XA), ignored")));
    EXPECT_TRUE(listed(r.problems, QStringLiteral("job, ^: a prefix with no command after it, skipped")));
}

TEST(BadJobs, NoLabelAtAll)
{
    // Text with no ^XA yields no label and no problem at all.
    const auto r = render("just text, no label");
    EXPECT_TRUE(r.labels.isEmpty());
    EXPECT_TRUE(r.problems.isEmpty());
}

TEST(StoredGraphics, DownloadedGraphicIsRecalledAndKeptBetweenJobs)
{
    // A 16 x 4 dot graphic: two rows of a left half block, then a full row and a blank one,
    // written in the printer's compressed form (":" repeats a row, "," ends it blank).
    const QByteArray download = "~DGR:LOGO.GRF,8,2,FF00:FFFF,\r\n";
    ensureGuiApplication();
    // The same memory object is passed to each render, so a graphic downloaded in one job is found
    // by later ones.
    etq::labels::preview::PrinterMemory memory;
    auto first = etq::labels::preview::renderZpl(download, {}, &memory);
    EXPECT_TRUE(first.problems.isEmpty()) << first.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(memory.storedGraphics(), QStringList{QStringLiteral("R:LOGO.GRF")});

    // A later job recalls it, magnified three times.
    const auto r = etq::labels::preview::renderZpl("^XA^FO100,100^XGLOGO,3,3^FS^XZ", {}, &memory);
    ASSERT_EQ(r.labels.size(), 1);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    const QImage& img = r.labels.first().image;
    // 16 dots × 3 = 48 wide; the three inked rows × 3 = 9 high, since the blank fourth row leaves
    // no ink.
    EXPECT_EQ(inkBox(img), QRect(100, 100, 48, 9));
    // Two half rows of 8 dots and one full row of 16, each dot magnified 3 × 3: 2 × 72 + 144 = 288
    // black dots.
    EXPECT_EQ(blackDots(img, QRect(100, 100, 48, 12)), 2 * (8 * 3 * 3) + 16 * 3 * 3);

    // ^ID deletes it; the next recall names the missing graphic.
    const auto gone = etq::labels::preview::renderZpl("^XA^IDR:LOGO.GRF^FS^XZ^XA^FO10,10^XGR:LOGO.GRF^FS^XZ", {}, &memory);
    EXPECT_TRUE(memory.storedGraphics().isEmpty());
    EXPECT_TRUE(listed(gone.problems, QStringLiteral("label 2, ^XG: graphic R:LOGO.GRF is not in the printer's memory")));
}

TEST(StoredGraphics, FieldGraphicInPlaceAndDamagedSizes)
{
    // The first field is 4 bytes at 2 bytes a row: row FFFF gives 16 dots and row 00FF gives 8.
    // The second field's sizes "x" and "y" are read as 0.
    const auto r = render("^XA^FO20,20^GFA,4,4,2,FFFF00FF^FS^FO50,50^GFA,x,y,0,FF^FS^XZ");
    ASSERT_EQ(r.labels.size(), 1);
    EXPECT_EQ(blackDots(r.labels.first().image, QRect(20, 20, 16, 2)), 16 + 8);
    EXPECT_TRUE(listed(r.problems, QStringLiteral("label 1, ^GF: sizes 0 bytes, 0 bytes a row are not a graphic the printer takes")));
}

} // namespace
