#pragma once
// How the job's record values become statement parameters: the host stores "no value" as
// NULL where the record keeps 0, an invalid date or an unset variant.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <exception>

namespace etq::labels {

// A date-time, or NULL when it is not valid; variants holding a date pass through.
QVariant dataOuNulo(const QDateTime& data);
QVariant dataOuNulo(const QVariant& data);
// The number, or NULL for 0.
QVariant numeroOuNulo(double valor);
// A key, or NULL when it is unset, null or 0.
QVariant chaveOuNulo(const QVariant& chave);
// The operator's text of an error (database errors carry the database's own text).
QString textoDoErro(const std::exception& erro);

} // namespace etq::labels
