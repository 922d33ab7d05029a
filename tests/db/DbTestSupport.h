#pragma once
// Helpers of the database layer's tests: a fresh in-memory connection and a one-value
// query.
#include "db/Connection.h"
#include "db/Query.h"
#include "support/PgCluster.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <memory>

namespace etq::db::test {

inline std::shared_ptr<Connection> memoryConnection()
{
    return Connection::openEmbedded(QStringLiteral(":memory:"));
}

// The backends a table of cases runs on: the same case, the same expected answer.
enum class BackendKind { Sqlite, Postgres };

inline const char* backendName(BackendKind kind)
{
    return kind == BackendKind::Sqlite ? "Sqlite" : "Postgres";
}

// A connection of that kind: a fresh in-memory database, or the shared database "name" of
// the private PostgreSQL cluster (logged in as its administrator). Fails the test, saying
// why, when the cluster cannot start.
inline std::shared_ptr<Connection> connectionFor(BackendKind kind, const QString& name = QStringLiteral("etq_dialect"))
{
    if (kind == BackendKind::Sqlite)
        return memoryConnection();
    auto* cluster = etq::test::PgCluster::instance();
    if (!cluster) {
        ADD_FAILURE() << etq::test::PgCluster::failure().toStdString();
        return nullptr;
    }
    return cluster->connectAdmin(cluster->database(name));
}

// The first column of the first row of a query.
inline QVariant scalar(Connection& c, const QString& sql, const QVector<Param>& params = {})
{
    const ResultSet rs = c.execute(sql, params);
    if (rs.rows.empty() || rs.rows.front().empty())
        return QVariant(QStringLiteral("<no row>"));
    return rs.rows.front().front();
}

} // namespace etq::db::test
