// etiquetas-label preview, the real program: one PNG per label, named for the output given,
// the problems on standard error, and its exit status for scripts (the demo calls it).
#include "BoxLabelSample.h"
#include "PreviewTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace etq::test;

namespace {

// Result of one run of the tool. exitCode stays -1 when the run timed out or did not exit
// normally, so a test that expects 0, 1 or 2 fails instead of passing on empty output.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs "etiquetas-label preview" with the given arguments appended after the subcommand. The
// program is found in the bin folder of the build directory named by the ETQ_BUILD_DIR environment
// variable.
ToolRun runPreview(const QStringList& args)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(qgetenv("ETQ_BUILD_DIR")) + QStringLiteral("/bin/etiquetas-label"),
            QStringList{QStringLiteral("preview")} + args);
    ToolRun r;
    // A run longer than 60 s is killed and returned with exit code -1 and no output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    // A crash is not a normal exit, so its exit code is not used and -1 is kept.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    // True only when the file opened and every byte was written; a short write counts as a
    // failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(PreviewTool, OnePngPerLabelWhoseBarcodesDecode)
{
    ensureGuiApplication();
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("impressora.txt"));
    // There are three labels. The ^ZQ label in the middle is label 2, so the warning names label
    // 2, and the output files still run from 001 to 003.
    ASSERT_TRUE(writeFile(job, boxLabelZpl(QStringLiteral("000000000011")) + "^XA^FO10,10^ZQ^XZ"
                                   + boxLabelZpl(QStringLiteral("000000000013"))));
    // The "out" folder does not exist yet. With more than one label, each file gets a three-digit
    // number before the extension, such as label-003.png.
    const ToolRun r = runPreview({job, QStringLiteral("-o"), dir.filePath(QStringLiteral("out/label.png"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("label 2, ^ZQ: unknown command, skipped"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("label 3: ") + dir.filePath(QStringLiteral("out/label-003.png"))))
        << r.out.toStdString();
    const QImage first(dir.filePath(QStringLiteral("out/label-001.png")));
    const QImage third(dir.filePath(QStringLiteral("out/label-003.png")));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/label-002.png"))));
    // 812 × 1015 dots is 4 × 5 inches at 203 dpi.
    EXPECT_EQ(first.size(), QSize(812, 1015));
    // 203 dpi divided by 0.0254 m per inch is about 7992.1 dots per metre; the tolerance of 1
    // absorbs the rounding to a whole number in the PNG.
    EXPECT_NEAR(first.dotsPerMeterX(), 203 / 0.0254, 1) << "the PNG carries the printer's resolution";
    EXPECT_EQ(decodedAs(first, "Code128"), "000000000011");
    EXPECT_EQ(decodedAs(third, "Code128"), "000000000013");
    EXPECT_EQ(decodedAs(third, "EAN-13"), "7891234567895");
}

TEST(PreviewTool, SingleLabelTakesTheOutputNameAndTheResolution)
{
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("one.zpl"));
    ASSERT_TRUE(writeFile(job, "^XA^FO10,10^A0N,30,30^FDok^FS^XZ"));
    const ToolRun r = runPreview({job, QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("-o"),
                              dir.filePath(QStringLiteral("one.png"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage img(dir.filePath(QStringLiteral("one.png")));
    EXPECT_EQ(img.size(), QSize(1200, 1800)) << "4 x 6 inches at 300 dpi when the label sets no size";
}

TEST(PreviewTool, ExitStatusTellsScriptsWhatHappened)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    ASSERT_TRUE(writeFile(empty, "no label here\r\n"));
    // Input that holds no label exits with 1. This is distinct from 2, which covers both a file
    // that cannot be read and a --dpi value the tool refuses, such as 250.
    EXPECT_EQ(runPreview({empty}).exitCode, 1);
    const ToolRun missing = runPreview({dir.filePath(QStringLiteral("missing.txt"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read"))) << missing.err.toStdString();
    EXPECT_EQ(runPreview({empty, QStringLiteral("--dpi"), QStringLiteral("250")}).exitCode, 2);
}

} // namespace
