// etiquetas-label preview: the labels of a printer job (a file of ZPL, as the station
// writes it to a file port or a printer receives it) as PNG images.
#include "Subcommands.h"

#include "labels/preview/ZplLexer.h"
#include "labels/preview/ZplPreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace etq::labeltool {

namespace lp = etq::labels::preview;

namespace {

// Jobs larger than this, 64 MiB, are refused before being read.
constexpr qint64 MaxJobBytes = 64LL * 1024 * 1024;

// Prints the error and returns code, 2 unless given; inside the render callback the return value
// is ignored and only the message is used.
int fail(const QString& text, int code = 2)
{
    std::fprintf(stderr, "etiquetas-label preview: %s\n", qUtf8Printable(text));
    return code;
}

// OUT.png for a job of one label; OUT-001.png, OUT-002.png ... for more.
QString outputName(const QString& out, int number, int count)
{
    // A single label keeps out as it is, whatever its suffix. Otherwise the number is padded to
    // three digits: out "run.png", label 2 of 3 gives "run-002.png"; out "run.zpl" keeps its whole
    // name as the stem, giving "run.zpl-002.png".
    if (count == 1)
        return out;
    const QFileInfo fi(out);
    const QString stem = fi.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
                             ? fi.completeBaseName() : fi.fileName();
    return fi.dir().filePath(QStringLiteral("%1-%2.png").arg(stem).arg(number, 3, 10, QLatin1Char('0')));
}

} // namespace

int preview(const QStringList& args)
{
    QString input, output;
    lp::PreviewOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option given as the last argument has no value and falls through to the
        // unexpected-argument error, since it starts with '-'.
        if ((a == QLatin1String("-o") || a == QLatin1String("--output")) && i + 1 < args.size()) {
            output = args.at(++i);
        } else if (a == QLatin1String("--dpi") && i + 1 < args.size()) {
            bool ok = false;
            options.dpi = args.at(++i).toInt(&ok);
            if (!ok || (options.dpi != 203 && options.dpi != 300 && options.dpi != 600))
                return fail(QStringLiteral("--dpi takes 203, 300 or 600"));
        } else if ((a == QLatin1String("--width-in") || a == QLatin1String("--length-in")) && i + 1 < args.size()) {
            bool ok = false;
            const double v = args.at(++i).toDouble(&ok);
            // Width and length must be in (0, 40] inches; the same check serves both options, and
            // the ternary picks which field gets v.
            if (!ok || v <= 0 || v > 40)
                return fail(QStringLiteral("%1 takes inches between 0 and 40").arg(a));
            (a == QLatin1String("--width-in") ? options.widthInches : options.lengthInches) = v;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("usage: etiquetas-label preview FILE [-o OUT.png] [--dpi 203|300|600]\n"
                        "                                [--width-in IN] [--length-in IN]\n"
                        "Draws every label of a ZPL printer job (split at ^XZ) into a PNG: OUT.png for\n"
                        "one label, OUT-001.png, OUT-002.png ... for more (default OUT: FILE with .png).\n"
                        "The size of a label that sets none (^PW, ^LL) is 4 x 6 inches unless given.\n"
                        "Problems (unknown commands, barcodes that cannot be drawn, labels cut short) are\n"
                        "listed on standard error, naming the label and the command; the other labels are\n"
                        "still drawn. Exit status: 0 labels written, 1 no label in the job, 2 error.\n");
            return 0;
        } else if (input.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            input = a;
        } else {
            return fail(QStringLiteral("unexpected argument \"%1\" (see --help)").arg(a));
        }
    }
    if (input.isEmpty())
        return fail(QStringLiteral("no job file given (see --help)"));

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(input, file.errorString()));
    if (file.size() > MaxJobBytes)
        return fail(QStringLiteral("%1 is %2 bytes; jobs above %3 bytes are not previewed")
                        .arg(input).arg(file.size()).arg(MaxJobBytes));
    // Reads at most MaxJobBytes.
    const QByteArray job = file.read(MaxJobBytes);
    if (output.isEmpty()) {
        const QFileInfo fi(input);
        // The default output sits beside the input with .png in place of the last suffix:
        // "jobs/run.zpl" gives "jobs/run.png".
        output = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".png"));
    }

    // Labels are written as they are drawn, so a long job needs one label's memory; how
    // many there are (for the file names) comes from a first look at the commands.
    int count = 0;
    // Each ^XA command counts as one label: a job with three ^XA...^XZ blocks gives count 3 and
    // names ending -001 to -003.
    for (const lp::ZplCommand& c : lp::lexZpl(job))
        count += c.prefix == '^' && c.name == "XA";
    // The count is capped at options.maxLabels.
    count = std::min(count, options.maxLabels);
    if (const QString dir = QFileInfo(output).absolutePath(); !QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create %1").arg(dir));

    int drawn = 0, written = 0;
    // Each label is saved inside the callback as soon as it is drawn. A label that cannot be saved
    // counts as drawn but not written, which turns the exit status into 2.
    const lp::PreviewResult result = lp::renderZpl(job, options, nullptr, [&](lp::RenderedLabel&& label) {
        ++drawn;
        const QString name = outputName(output, label.number, count);
        QString why;
        if (!lp::saveLabelPng(label.image, options.dpi, name, &why)) {
            fail(QStringLiteral("label %1: cannot write %2: %3").arg(label.number).arg(name, why));
            return;
        }
        ++written;
        const QString line = QStringLiteral("label %1: %2 (%3 x %4 dots, %5 dpi, %6 %7%8)")
                                 .arg(label.number).arg(name).arg(label.image.width()).arg(label.image.height())
                                 .arg(options.dpi).arg(label.quantity)
                                 .arg(label.quantity == 1 ? QStringLiteral("copy") : QStringLiteral("copies"))
                                 .arg(label.problems.isEmpty() ? QString() : QStringLiteral(", %1 problem(s)").arg(label.problems.size()));
        std::printf("%s\n", qUtf8Printable(line));
        std::fflush(stdout);
    });
    // Problems of the whole job go to standard error after all labels are done.
    for (const QString& p : result.problems)
        std::fprintf(stderr, "%s\n", qUtf8Printable(p));
    // Exit 1 means the job had no label at all.
    if (drawn == 0)
        return fail(QStringLiteral("no label in %1 (nothing between ^XA and ^XZ)").arg(input), 1);
    return written == drawn ? 0 : 2;
}

} // namespace etq::labeltool
