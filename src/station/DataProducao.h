#pragma once
// The production day: it starts at the line's start hour (HORA_INICIO_DIA of the
// production parameters), so a box made before that hour belongs to the day before.
#include <QDateTime>
#include <QString>

namespace etq::station {

// The base production date for the server's date and time. `horaInicioDia` is "HH:MM"
// (empty: the day starts at midnight); both hours are compared as "HH:MM" texts.
QDate DataProducaoBase(const QDateTime& servidor, const QString& horaInicioDia);

} // namespace etq::station
