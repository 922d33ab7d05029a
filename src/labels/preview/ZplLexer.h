#pragma once
// Splits a printer job into ZPL commands. A job is bytes as they reach the printer: label
// formats (^XA ... ^XZ), downloads (~DG) between them, stray line ends, and sometimes
// garbage or a job cut short. The lexer never fails: every byte either belongs to a
// command or is skipped, and each command remembers where it started, so a problem can
// be reported against the command that caused it.
#include <QByteArray>
#include <QList>

namespace etq::labels::preview {

struct ZplCommand {
    char prefix = '^';       // '^' format command, '~' control command (as the job wrote them)
    QByteArray name;         // upper case: "FO", "A" (font letter is the first argument), "A@", "B2"
    QByteArray arguments;    // raw text after the name; field data for FD/FV, hex for ~DG
    qsizetype offset = 0;    // where the command starts in the job

    // "^FO", "~DG": how messages name the command.
    QByteArray display() const { return QByteArray(1, prefix) + name; }
    // The comma-separated arguments, each trimmed of blanks.
    QList<QByteArray> split() const;
};

// Reads every command of a job. ^CC/~CC and ^CT/~CT change the prefix characters for
// what follows, as they do on the printer; ^GFB/^GFC carry a counted binary block that may
// hold any byte.
QList<ZplCommand> lexZpl(const QByteArray& job);

} // namespace etq::labels::preview
