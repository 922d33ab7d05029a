#include "labels/preview/ZplLexer.h"

namespace etq::labels::preview {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Commands whose argument text runs to the next prefix and may hold commas and blanks
// that belong to it (field data, comments, downloads).
bool takesFreeText(const QByteArray& name)
{
    return name == "FD" || name == "FV" || name == "FX" || name == "DG" || name == "GF" || name == "SN";
}

QByteArray withoutLineEnds(QByteArray text)
{
    text.removeIf([](char c) { return isLineEnd(c); });
    return text;
}

} // namespace

QList<QByteArray> ZplCommand::split() const
{
    QList<QByteArray> parts = arguments.split(',');
    for (QByteArray& p : parts)
        p = p.trimmed();
    return parts;
}

QList<ZplCommand> lexZpl(const QByteArray& job)
{
    QList<ZplCommand> commands;
    char format = '^';
    char control = '~';
    const qsizetype n = job.size();
    qsizetype i = 0;
    auto isPrefix = [&](char c) { return c == format || c == control; };

    while (i < n) {
        const char c = job.at(i);
        if (!isPrefix(c)) {   // line ends and stray bytes between commands
            ++i;
            continue;
        }
        ZplCommand cmd;
        cmd.prefix = c == format ? '^' : '~';
        cmd.offset = i;
        ++i;
        // The name: two characters, except ^A, whose second character is the font.
        QByteArray name;
        while (i < n && name.size() < 2 && !isPrefix(job.at(i))) {
            const char ch = job.at(i);
            if (!isLineEnd(ch))
                name.append(ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch);
            ++i;
            if (name == "A" && i < n && job.at(i) != '@')
                break;
        }
        cmd.name = name;

        // Prefix changes take effect at once: the next byte is the new character.
        if (name == "CC" || name == "CT") {
            if (i < n) {
                cmd.arguments = job.mid(i, 1);
                (name == "CC" ? format : control) = job.at(i);
                ++i;
            }
            commands.append(cmd);
            continue;
        }

        if (name == "GF") {
            // ^GFa,b,c,d,data: for a binary block (B or C) the data is b bytes, counted.
            const qsizetype start = i;
            qsizetype commas = 0;
            qsizetype j = i;
            while (j < n && commas < 4 && !isPrefix(job.at(j))) {
                if (job.at(j) == ',')
                    ++commas;
                ++j;
            }
            const QList<QByteArray> head = job.mid(start, j - start).split(',');
            const QByteArray kind = head.value(0).trimmed().toUpper();
            if (commas == 4 && (kind == "B" || kind == "C")) {
                bool ok = false;
                const qsizetype count = head.value(1).trimmed().toLongLong(&ok);
                const qsizetype take = ok && count > 0 ? qMin(count, n - j) : 0;
                cmd.arguments = job.mid(start, j - start) + job.mid(j, take);
                i = j + take;
                commands.append(cmd);
                continue;
            }
        }

        const qsizetype start = i;
        while (i < n && !isPrefix(job.at(i)))
            ++i;
        cmd.arguments = withoutLineEnds(job.mid(start, i - start));
        if (!takesFreeText(name))
            cmd.arguments = cmd.arguments.trimmed();
        commands.append(cmd);
    }
    return commands;
}

} // namespace etq::labels::preview
