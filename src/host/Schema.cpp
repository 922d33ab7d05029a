#include "host/Schema.h"

#include "db/SqlScript.h"
#include "db/SqliteBackend.h"
#include "db/postgres/PgBackend.h"
#include "host/HostSql.h"

#include <QFile>

namespace etq::host {

QStringList schemaOwners()
{
    return {QStringLiteral("SYS"), QStringLiteral("ORBIS"),     QStringLiteral("ORBIS_FIS"), QStringLiteral("ORBIS_FIN"),
            QStringLiteral("ORBIS_RH"),  QStringLiteral("ORBIS_MAT"), QStringLiteral("ORBIS_VEN"),
            QStringLiteral("ORBIS_PEC"), QStringLiteral("ORBIS_PCP")};
}

QStringList schemaStatements(const QString& owner)
{
    QFile file(QStringLiteral(":/etq/host/schema/%1.sql").arg(owner));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("script do esquema %1 não encontrado").arg(owner));
    return db::splitSqlScript(QString::fromUtf8(file.readAll()));
}

void createSchema(db::Connection& connection)
{
    for (const QString& owner : schemaOwners())
        for (const QString& statement : schemaStatements(owner))
            exec(connection, statement);
    createSessionTable(connection);
}

void createSessionTable(db::Connection& connection)
{
    if (auto* pg = dynamic_cast<db::PgBackend*>(&connection.backend())) {
        // On the server the same design in its own SQL: a temporary table cannot live in a
        // shared schema, so every session's rows are kept in one table under the session's
        // id (its process and start time, unique among live sessions) and the view shows a
        // session its own. The base table fills SESSAO by its default, the view's check
        // option refuses rows for another session. The grants of ORBIS_USER come later,
        // with the server routines.
        static const char* const server[] = {
            "CREATE FUNCTION orbis.etq_sessao() RETURNS text LANGUAGE sql STABLE AS $$ "
            "SELECT pg_backend_pid()::text || ':' || extract(epoch FROM backend_start)::text "
            "FROM pg_stat_activity WHERE pid = pg_backend_pid() $$",
            "CREATE TABLE orbis.orbis_session_linhas (sessao text NOT NULL DEFAULT orbis.etq_sessao(), "
            "name varchar(100) NOT NULL, c_value varchar(4000), n_value numeric)",
            "CREATE INDEX ix_orbis_session_linhas ON orbis.orbis_session_linhas (sessao, name)",
            "CREATE VIEW orbis.orbis_session AS SELECT name, c_value, n_value FROM orbis.orbis_session_linhas "
            "WHERE sessao = orbis.etq_sessao() WITH LOCAL CHECK OPTION",
        };
        std::lock_guard lock(connection.lock());
        for (const char* sql : server)
            pg->executeNative(QString::fromLatin1(sql));
        return;
    }
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(&connection.backend());
    if (!sqlite)
        throw db::DbError(QStringLiteral("ORBIS.ORBIS_SESSION: unknown database backend"));
    // The rows of every session, each under its session's id (ETQ_SESSAO()); the view shows
    // a session its own, and its triggers write and delete only those.
    static const char* const statements[] = {
        "CREATE TABLE ORBIS.ORBIS_SESSION_LINHAS (SESSAO TEXT NOT NULL, NAME VARCHAR2(100) NOT NULL, "
        "C_VALUE VARCHAR2(4000), N_VALUE NUMBER)",
        "CREATE INDEX ORBIS.IX_ORBIS_SESSION_LINHAS ON ORBIS_SESSION_LINHAS (SESSAO, NAME)",
        "CREATE VIEW ORBIS.ORBIS_SESSION AS SELECT NAME, C_VALUE, N_VALUE FROM ORBIS_SESSION_LINHAS "
        "WHERE SESSAO = ETQ_SESSAO()",
        "CREATE TRIGGER ORBIS.ORBIS_SESSION_INSERE INSTEAD OF INSERT ON ORBIS_SESSION BEGIN "
        "INSERT INTO ORBIS_SESSION_LINHAS (SESSAO, NAME, C_VALUE, N_VALUE) "
        "VALUES (ETQ_SESSAO(), NEW.NAME, NEW.C_VALUE, NEW.N_VALUE); END",
        "CREATE TRIGGER ORBIS.ORBIS_SESSION_ALTERA INSTEAD OF UPDATE ON ORBIS_SESSION BEGIN "
        "UPDATE ORBIS_SESSION_LINHAS SET NAME = NEW.NAME, C_VALUE = NEW.C_VALUE, N_VALUE = NEW.N_VALUE "
        "WHERE SESSAO = ETQ_SESSAO() AND NAME IS OLD.NAME AND C_VALUE IS OLD.C_VALUE AND N_VALUE IS OLD.N_VALUE; END",
        "CREATE TRIGGER ORBIS.ORBIS_SESSION_APAGA INSTEAD OF DELETE ON ORBIS_SESSION BEGIN "
        "DELETE FROM ORBIS_SESSION_LINHAS WHERE SESSAO = ETQ_SESSAO() AND NAME IS OLD.NAME "
        "AND C_VALUE IS OLD.C_VALUE AND N_VALUE IS OLD.N_VALUE; END",
    };
    std::lock_guard lock(connection.lock());
    for (const char* sql : statements)
        sqlite->executeNative(QString::fromLatin1(sql));
}

} // namespace etq::host
