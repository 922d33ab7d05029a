/*
 * Turns the job's record values into statement parameters. Each "no value" marker (0, an invalid
 * date, an unset variant) becomes a NULL, and real values pass through. Also gives the error text
 * shown to the operator.
 */
#include "labels/recording/ValoresParametro.h"

#include "db/DbError.h"
#include "session/SessionError.h"

namespace etq::labels {

// A missing date is a NULL that is still a date (on a server, TRUNC(:data) must know it).
QVariant dataOuNulo(const QDateTime& data)
{
    // The NULL keeps the QDateTime type, so the statement still sees a date-time.
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant dataOuNulo(const QVariant& data)
{
    if (!data.isValid() || data.isNull())
        return QVariant(QMetaType::fromType<QDateTime>());
    // A bare QDate becomes that day at midnight, so the parameter is always a date-time.
    if (data.metaType().id() == QMetaType::QDate)
        return QDateTime(data.toDate(), QTime(0, 0));
    return data;
}

// Both 0 and -0.0 compare equal to 0 and become an untyped NULL.
QVariant numeroOuNulo(double valor) { return valor != 0 ? QVariant(valor) : QVariant(); }

QVariant chaveOuNulo(const QVariant& chave)
{
    if (!chave.isValid() || chave.isNull())
        return {};
    bool ok = false;
    const double numero = chave.toDouble(&ok);
    // Any key that parses as the number 0, such as "0" or 0.0, becomes NULL. Text that does not
    // parse as a number is passed on as it is.
    if (ok && numero == 0)
        return {};
    return chave;
}

QString textoDoErro(const std::exception& erro)
{
    // The session error is tested first, then the database error. Any other exception gives its
    // what() text, read as UTF-8.
    if (const auto* s = dynamic_cast<const session::SessionError*>(&erro))
        return s->text();
    if (const auto* d = dynamic_cast<const db::DbError*>(&erro))
        return d->text();
    return QString::fromUtf8(erro.what());
}

} // namespace etq::labels
