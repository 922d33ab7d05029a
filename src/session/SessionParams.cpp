/*
 * Gathers the host's "*BDE*" parameter rows into NAME=VALUE lines, then deletes them, so each set
 * of parameters is consumed once.
 */
#include "session/SessionParams.h"

#include "db/Query.h"

namespace etq::session {

QString SincronizaParametrosSessao()
{
    QString lines;
    {
        db::Query q;
        q.setSql(QStringLiteral(
            "select * from orbis.orbis_session where name like '*BDE*%' order by n_value"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString name = q.fieldByName(QStringLiteral("name")).asString();
            // remove() drops every "*BDE*" in the name, not only the leading one.
            name.remove(QStringLiteral("*BDE*"));
            lines += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString()
                     + QLatin1Char('\n');
        }
    }
    db::Query del;
    del.setSql(QStringLiteral("delete orbis.orbis_session where name like '*BDE*%'"));
    del.execSQL();
    return lines;
}

} // namespace etq::session
