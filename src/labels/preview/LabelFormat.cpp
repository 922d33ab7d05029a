// Label-wide commands: size and home of the label, character set, default orientation
// and font, reverse and inverted printing, quantity, and the printer set-up commands that
// change how the printer feeds and burns but not what the label shows.
#include "labels/preview/CharacterSets.h"
#include "labels/preview/RenderContext.h"

#include <QSet>

namespace etq::labels::preview {

namespace {

// Accepted and without effect on the image: media, darkness, speed, calibration,
// status queries, storing of settings.
const QSet<QByteArray>& setupOnly()
{
    // Entries carry their prefix because they are matched against display() before the prefix
    // check, so ~ commands are accepted here too.
    static const QSet<QByteArray> names{
        "^MM", "^MN", "^MD", "^MT", "^PR", "^JU", "^JZ", "^MF", "^MP", "^XB", "^PP", "^PH", "^SZ",
        "^JJ", "^JT", "^KN", "^KP", "^PF", "^PM", "^PN", "^FN", "^JB", "^NC", "^NI", "^SS", "^ST",
        "~SD", "~TA", "~JS", "~JC", "~JL", "~JR", "~HS", "~HI", "~HM", "~HD", "~HB", "~WC", "~PS",
        "~PH", "~PL", "~JD", "~JE", "~RO", "~JB", "~JN", "~JO", "~JP", "~JQ", "~JX"};
    return names;
}

} // namespace

bool applyLabelCommand(RenderContext& ctx, const ZplCommand& cmd)
{
    const QByteArray key = cmd.display();
    const QList<QByteArray> a = cmd.split();
    auto& m = ctx.memory;

    if (setupOnly().contains(key))
        return true;
    // Reported only; the labels already received still render.
    if (key == "~JA") {   // cancel: the printer drops what is queued; the preview shows it anyway
        ctx.problem(cmd, QStringLiteral("cancel-all received; the labels are still shown here"));
        return true;
    }
    // Every command below this point is a ^ command.
    if (cmd.prefix != '^')
        return false;

    if (cmd.name == "LH") {
        // A missing argument keeps the current home, and negative values become 0.
        m.homeX = qMax(0, intArg(a, 0, m.homeX));
        m.homeY = qMax(0, intArg(a, 1, m.homeY));
        return true;
    }
    if (cmd.name == "LS") {
        // Unlike ^LH, a missing argument here resets the value to 0.
        m.shiftX = intArg(a, 0, 0);
        return true;
    }
    if (cmd.name == "LT") {
        m.top = intArg(a, 0, 0);
        return true;
    }
    if (cmd.name == "PW" || cmd.name == "LL") {
        // The default of -1 makes a missing argument fail the range check, and ^PW1 is rejected as
        // well. Only a valid size resizes the canvas.
        const int v = intArg(a, 0, -1);
        if (v < 2 || v > 32000) {
            ctx.problem(cmd, QStringLiteral("\"%1\" is not a size in dots (2 to 32000), ignored")
                                 .arg(QString::fromLatin1(cmd.arguments)));
            return true;
        }
        (cmd.name == "PW" ? m.printWidth : m.labelLength) = v;
        ctx.resizeCanvas();
        return true;
    }
    if (cmd.name == "CI") {
        const int ci = intArg(a, 0, -1);
        // An unknown set keeps the current m.charset, and the message names that set.
        if (!knownCharacterSet(ci)) {
            ctx.problem(cmd, QStringLiteral("character set \"%1\" is not known here; kept ^CI%2")
                                 .arg(QString::fromLatin1(cmd.arguments))
                                 .arg(m.charset));
            return true;
        }
        if (a.size() > 1)
            ctx.problem(cmd, QStringLiteral("character remapping is not shown; the set itself is used"));
        m.charset = ci;
        return true;
    }
    if (cmd.name == "PQ") {
        const int q = intArg(a, 0, 1);
        // Both an out-of-range value and an explicit 0 fall back to one label.
        if (q < 1 || q > 99999999) {
            ctx.problem(cmd, QStringLiteral("quantity \"%1\" is out of range, 1 used").arg(QString::fromLatin1(a.value(0))));
            ctx.label.quantity = 1;
        } else {
            ctx.label.quantity = q;
        }
        return true;
    }
    if (cmd.name == "FW") {
        // An invalid orientation leaves the previous default in place.
        if (auto o = orientationFrom(a.value(0)))
            m.defaultOrientation = *o;
        else
            ctx.problem(cmd, QStringLiteral("orientation \"%1\" is not N, R, I or B, ignored").arg(QString::fromLatin1(a.value(0))));
        return true;
    }
    if (cmd.name == "CF") {
        const QByteArray f = a.value(0);
        if (!f.isEmpty())
            m.defaultFont.name = f.toUpper().at(0);
        m.defaultFont.height = qMax(1, intArg(a, 1, m.defaultFont.height));
        // When a height is given without a width, the width resets to 0, so ^CFA,30 clears it.
        // ^CFA alone keeps the current height and width.
        m.defaultFont.width = qMax(0, intArg(a, 2, a.size() > 1 ? 0 : m.defaultFont.width));
        return true;
    }
    if (cmd.name == "LR") {
        // ^LR with a missing argument turns reversal off.
        m.reverseAll = yesNoArg(a, 0, false);
        return true;
    }
    if (cmd.name == "PO") {
        m.inverted = a.value(0).toUpper() == "I";
        return true;
    }
    if (cmd.name == "MU") {
        // Only a warning is given; arguments are still read as dots.
        if (!a.value(0).isEmpty() && a.value(0).toUpper() != "D")
            ctx.problem(cmd, QStringLiteral("units other than dots are not shown; positions are taken as dots"));
        return true;
    }
    return false;
}

} // namespace etq::labels::preview
