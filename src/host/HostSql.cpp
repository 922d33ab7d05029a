/*
 * Thin helpers that build a db::Query on the given connection, bind named parameters and run it,
 * for statements the host runs itself.
 */
#include "host/HostSql.h"

#include "db/Query.h"

#include <QStringList>

namespace etq::host {

namespace {
void bind(db::Query& q, SqlParams params)
{
    for (const auto& [name, value] : params)
        q.setParam(name, value);
}
} // namespace

int exec(db::Connection& connection, const QString& sql, SqlParams params)
{
    db::Query q(connection);
    q.setSql(sql);
    bind(q, params);
    q.execSQL();
    return q.rowsAffected();
}

QVariant scalar(db::Connection& connection, const QString& sql, SqlParams params)
{
    db::Query q(connection);
    q.setSql(sql);
    bind(q, params);
    q.open();
    // No row gives a null QVariant, so callers can test isNull().
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

void insertRow(db::Connection& connection, const QString& table, const QVariantMap& values)
{
    QStringList columns;
    QStringList markers;
    // Markers are numbered P0, P1 and so on in the map's key order. The second loop walks the same
    // order, so each value meets its column; for example, keys C_VALUE, N_VALUE, NAME get :P0,
    // :P1, :P2.
    int n = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        markers << QStringLiteral(":P%1").arg(n++);
    }
    db::Query q(connection);
    // The table and column names go into the SQL text itself, so they must come from host code;
    // only the values go through parameters.
    q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    n = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.setParam(QStringLiteral("P%1").arg(n++), it.value());
    q.execSQL();
}

qint64 nextValue(db::Connection& connection, const QString& sequence)
{
    // The sequence name also goes into the text: "ORBIS_PCP.SQ_PALLET" gives SELECT
    // ORBIS_PCP.SQ_PALLET.NEXTVAL FROM DUAL, and a null result becomes 0 through toLongLong.
    return scalar(connection, QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(sequence)).toLongLong();
}

} // namespace etq::host
