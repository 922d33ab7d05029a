#pragma once
// Helpers of the database layer's tests: a fresh in-memory connection and a one-value
// query.
#include "db/Connection.h"
#include "db/Query.h"

#include <QVariant>

#include <memory>

namespace etq::db::test {

inline std::shared_ptr<Connection> memoryConnection()
{
    return Connection::openEmbedded(QStringLiteral(":memory:"));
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
