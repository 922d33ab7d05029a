#pragma once
// Reading a new password for the host program: from the terminal without echo, asked
// twice, or, when standard input is not a terminal, its first line. Never from the
// command line, where other users of the machine could read it.
#include <QString>

#include <optional>

namespace etq::host {

// Nothing when the input ended or the two typed passwords differ.
std::optional<QString> readNewPassword(const QString& user);

} // namespace etq::host
