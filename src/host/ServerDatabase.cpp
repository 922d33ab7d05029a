/*
 * Runs host setup and user management straight against a PostgreSQL backend. Each public function
 * takes the connection's lock and reaches the backend through server(), which throws for any other
 * backend. installServerRoutines loads its script from a Qt resource. addServerUser creates or
 * alters a login role and then grants it ORBIS_USER.
 */
#include "host/ServerDatabase.h"

#include "db/DbError.h"
#include "db/SqlToken.h"
#include "db/postgres/PgBackend.h"

#include <QFile>

namespace etq::host {

namespace {

// Throws DbError instead of returning null, so callers use the backend without a check.
db::PgBackend& server(db::Connection& connection)
{
    auto* pg = dynamic_cast<db::PgBackend*>(&connection.backend());
    if (!pg)
        throw db::DbError(QStringLiteral("not a PostgreSQL database"));
    return *pg;
}

} // namespace

bool isServerConnection(db::Connection& connection)
{
    return dynamic_cast<db::PgBackend*>(&connection.backend()) != nullptr;
}

void installServerRoutines(db::Connection& connection)
{
    QFile file(QStringLiteral(":/etq/host/schema/postgres/routines.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("script das rotinas do servidor não encontrado"));
    std::lock_guard lock(connection.lock());
    server(connection).executeNative(QString::fromUtf8(file.readAll()));
}

bool serverUserExists(db::Connection& connection, const QString& user)
{
    std::lock_guard lock(connection.lock());
    // The role name is bound as $1, and any returned row means the role exists.
    return !server(connection)
                .queryNative(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {user})
                .empty();
}

void addServerUser(db::Connection& connection, const QString& user, const QString& password, bool replace)
{
    std::lock_guard lock(connection.lock());
    db::PgBackend& pg = server(connection);
    // The verifier and the role name are spliced into the statement text, so one is quoted as a
    // literal and the other as an identifier.
    const QString verifier = pg.quoteLiteral(pg.encryptPassword(user, password));
    const QString role = db::quoteIdentifier(user);
    if (serverUserExists(connection, user)) {
        if (!replace)
            throw db::DbError(
                QStringLiteral("ORA-01920: user name '%1' conflicts with another user or role name").arg(user));
        pg.executeNative(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD %2").arg(role, verifier));
    } else {
        pg.executeNative(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(role, verifier));
    }
    // Runs on both the create and the replace path, so a replaced role also gets ORBIS_USER.
    pg.executeNative(QStringLiteral("GRANT \"ORBIS_USER\" TO %1").arg(role));
}

} // namespace etq::host
