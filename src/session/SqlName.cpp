/*
 * Checks identifiers against one regular expression and builds SqlLiteral texts. arg returns a
 * copy with the next number slot filled, refusing a fifth number or a non-finite one. text
 * substitutes the stored numbers into the literal in order.
 */
#include "session/SqlName.h"

#include "session/SessionError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace etq::session {

bool isSqlName(const QString& text)
{
    // Static, so the pattern is compiled once, on the first call.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*(\\.[A-Za-z][A-Za-z0-9_$#]*){0,2}$"));
    return name.match(text).hasMatch();
}

void requireSqlName(const QString& text)
{
    if (!isSqlName(text))
        throw SessionError(QStringLiteral("Nome inválido para o SQL: \"%1\" (aceita-se só um identificador).").arg(text));
}

SqlLiteral SqlLiteral::arg(double number) const
{
    if (count_ >= int(numbers_.size()))
        throw SessionError(QStringLiteral("SqlLiteral: números demais para \"%1\".").arg(QString::fromUtf8(literal_)));
    if (!std::isfinite(number))
        throw SessionError(QStringLiteral("SqlLiteral: número inválido."));
    SqlLiteral next = *this;
    next.numbers_[size_t(count_)] = number;
    ++next.count_;
    return next;
}

QString SqlLiteral::text() const
{
    QString text = QString::fromUtf8(literal_);
    // Each QString::arg replaces the lowest-numbered %n still present, so numbers fill %1, %2, ...
    // in call order: "a = %1 and b = %2" with 3 then 2.5 gives "a = 3 and b = 2.5".
    for (int i = 0; i < count_; ++i)
        text = text.arg(QString::number(numbers_[size_t(i)], 'g', QLocale::FloatingPointShortest));
    return text;
}

} // namespace etq::session
