#include "host/Schema.h"

#include "db/SqlScript.h"
#include "db/SqliteBackend.h"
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
    auto* sqlite = dynamic_cast<db::SqliteBackend*>(&connection.backend());
    if (!sqlite) {
        // A server database gives each session its own rows by itself (a temporary table).
        exec(connection, QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ORBIS.ORBIS_SESSION (NAME VARCHAR2(100) NOT NULL, "
                                        "C_VALUE VARCHAR2(4000), N_VALUE NUMBER) ON COMMIT PRESERVE ROWS"));
        return;
    }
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
