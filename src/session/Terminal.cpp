/*
 * Picks the workstation name: the remote-desktop client name unless it is one of the values a
 * session reports without a real client, else the host name, with whichever wins in upper case.
 */
#include "session/Terminal.h"

#include <QSysInfo>
#include <QtGlobal>

namespace etq::session {

QString EscolheNomeTerminal(const QString& clientName, const QString& computerName)
{
    const QString trimmed = clientName.trimmed();
    // Values a terminal session reports when it has no real client name.
    const bool unusable = trimmed.isEmpty() || trimmed == QLatin1String("Console")
                          || trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4
                          || clientName.contains(QLatin1Char('?'))
                          || clientName.contains(QChar(0x00FF));
    // Worked: "ab" is under four characters and gives the computer name. " pc01 " passes the
    // checks, but the untrimmed text is returned, so the result is " PC01 ".
    return (unusable ? computerName : clientName).toUpper();
}

QString NomeTerminal()
{
    return EscolheNomeTerminal(qEnvironmentVariable("ClientName"), QSysInfo::machineHostName());
}

} // namespace etq::session
