#pragma once
// An error the session services raise with a text of their own (an unknown sequence, a
// value that cannot go into a key set). It reaches the error form like any other failure.
#include <QString>
#include <stdexcept>

namespace etq::session {

class SessionError : public std::runtime_error {
public:
    explicit SessionError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

} // namespace etq::session
