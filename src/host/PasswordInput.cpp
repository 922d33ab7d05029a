#include "host/PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace etq::host {

namespace {

std::optional<QString> readLine(FILE* in)
{
    std::string line;
    int ch;
    bool any = false;
    while ((ch = std::fgetc(in)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        line.push_back(char(ch));
    }
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

std::optional<QString> readHidden(const QString& prompt)
{
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios saved {};
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::optional<QString> line = readLine(stdin);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return line;
}

} // namespace

std::optional<QString> readNewPassword(const QString& user)
{
    if (!isatty(STDIN_FILENO))
        return readLine(stdin);
    const auto first = readHidden(QStringLiteral("Senha de %1: ").arg(user.toUpper()));
    if (!first)
        return std::nullopt;
    const auto second = readHidden(QStringLiteral("Confirme a senha: "));
    if (!second || *second != *first)
        return std::nullopt;
    return first;
}

} // namespace etq::host
