#include "host/Users.h"

#include "db/DbError.h"
#include "host/HostSql.h"
#include "host/ServerDatabase.h"

#include <QRegularExpression>

namespace etq::host {

namespace {
QString userName(const QString& name) { return name.trimmed().toUpper(); }
} // namespace

bool userExists(db::Connection& connection, const QString& name)
{
    if (isServerConnection(connection))
        return serverUserExists(connection, userName(name));
    return connection.userExists(userName(name));
}

void addUser(db::Connection& connection, const QString& name, const QString& password, HashCost cost,
             bool replaceServerRole)
{
    const QString user = userName(name);
    // The rules of a database user name: a letter, then letters, digits, _, $ or #.
    static const QRegularExpression valid(QStringLiteral("^[A-Z][A-Z0-9_$#]{0,29}$"));
    if (!valid.match(user).hasMatch())
        throw db::DbError(QStringLiteral("ORA-00987: missing or invalid username(s): %1").arg(name.trimmed()));
    if (isServerConnection(connection)) {
        // The server checks the password itself: the user is a login role.
        addServerUser(connection, user, password, replaceServerRole);
        if (scalar(connection, QStringLiteral("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = :U"),
                   {{QStringLiteral("U"), user}}).toLongLong() > 0)
            return;
    } else {
        if (userExists(connection, user))
            throw db::DbError(
                QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(user));
        // The users table is the database layer's: only it stores the hash.
        connection.addUser(user, password, cost);
    }
    exec(connection, QStringLiteral(
        "INSERT INTO ALL_USERS (USERNAME, USER_ID, CREATED) "
        "SELECT :U, NVL(MAX(USER_ID), 100) + 1, SYSDATE FROM ALL_USERS"),
        {{QStringLiteral("U"), user}});
}

} // namespace etq::host
