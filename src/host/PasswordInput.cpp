/*
 * Reads passwords from standard input, with no echo on a terminal and as one line otherwise. It
 * converts the bytes from UTF-8 and wipes the raw buffer, and it turns off core dumps for the
 * process.
 */
#include "host/PasswordInput.h"

#include "db/PasswordHash.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace etq::host {

namespace {

std::optional<QString> readLine(FILE* in)
{
    QByteArray line;
    int ch;
    bool any = false;
    // Reads up to the first newline. Any byte read, even a lone newline, counts as input, so an
    // empty line gives an empty password and only an immediate end of input gives nothing.
    while ((ch = std::fgetc(in)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        line.append(char(ch));
    }
    if (!any)
        return std::nullopt;
    // Drops the trailing carriage return of a CRLF line.
    if (line.endsWith('\r'))
        line.chop(1);
    std::optional<QString> text = db::passwordFromUtf8(line);
    db::wipe(line);
    if (!text)
        std::fputs("A senha não é texto UTF-8 válido.\n", stderr);
    return text;
}

std::optional<QString> readHidden(const QString& prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios saved {};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    // Only echo is turned off, and TCSAFLUSH also discards input typed before the prompt; the
    // saved settings are put back once the line is read, whether or not it was valid.
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::optional<QString> line = readLine(stdin);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return line;
}

} // namespace

std::optional<QString> readPassword(const QString& prompt)
{
    if (!isatty(STDIN_FILENO))
        return readLine(stdin);
    return readHidden(prompt);
}

std::optional<QString> readNewPassword(const QString& user)
{
    if (!isatty(STDIN_FILENO))
        return readLine(stdin);
    std::optional<QString> first = readHidden(QStringLiteral("Senha de %1: ").arg(user.toUpper()));
    if (!first)
        return std::nullopt;
    std::optional<QString> second = readHidden(QStringLiteral("Confirme a senha: "));
    // A missing second entry counts as a mismatch. The second entry is always wiped, the first too
    // unless they match, and a matching first entry is returned.
    const bool same = second && *second == *first;
    if (second)
        db::wipe(*second);
    if (!same) {
        db::wipe(*first);
        return std::nullopt;
    }
    return first;
}

void forbidCoreDumps()
{
    // Sets both the soft and the hard core-size limit to 0.
    const rlimit none {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace etq::host
