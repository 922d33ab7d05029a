#include "host/Schema.h"

#include "db/SqlScript.h"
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
}

} // namespace etq::host
