/*
 * Works out the base production date from one server reading and the line's start hour, moving to
 * the previous day before that hour.
 */
#include "station/DataProducao.h"

namespace etq::station {

QDate DataProducaoBase(const QDateTime& servidor, const QString& horaInicioDia)
{
    const QString hora = servidor.time().toString(QStringLiteral("HH:mm"));
    const QString inicio = horaInicioDia.trimmed();
    // The hours are compared as text, which works because both are zero-padded "HH:MM": at 05:30
    // with a start of "06:00" the date is the previous day, while at 06:00 it is today.
    if (!inicio.isEmpty() && hora < inicio)
        return servidor.date().addDays(-1);
    return servidor.date();
}

} // namespace etq::station
