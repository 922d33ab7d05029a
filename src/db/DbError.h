#pragma once
// The one exception type of the database layer: it carries the database's own text,
// which the error form shows and translates.
#include <QString>
#include <stdexcept>

namespace etq::db {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

} // namespace etq::db
