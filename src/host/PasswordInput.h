#pragma once
// Reading a password for the host's programs: from the terminal without echo or, when
// standard input is not a terminal, its first line. Never from the command line, where
// other users of the machine could read it (/proc/PID/cmdline). The bytes must be valid
// UTF-8 (a replaced character would make another password than the one typed), and every
// buffer that held them is wiped.
#include <QString>

#include <optional>

namespace etq::host {

// One password, prompted on the terminal. Nothing when the input ended or was not UTF-8.
std::optional<QString> readPassword(const QString& prompt);

// A new password: on a terminal asked twice. Nothing when the input ended, was not UTF-8
// or the two typed passwords differ.
std::optional<QString> readNewPassword(const QString& user);

// A core dump would write the password the process holds to disk: none for this process
// (core size 0, and not dumpable, which also keeps other processes from reading its memory).
void forbidCoreDumps();

} // namespace etq::host
