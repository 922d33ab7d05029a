// What the rewriter and the SQL functions ask the backend about names: host routines and
// package variables, the columns of a table (read once per schema version), and the values
// of sequences.
#include "db/SqliteBackend.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlToken.h"
#include "db/SqliteBackendInternal.h"

#include <sqlite3.h>

namespace etq::db {

using namespace sqliteimpl;

// ------------------------------------------------------------ rewrite context

bool SqliteBackend::isHostFunction(const QString& upperName) const
{
    // With no connection attached, this answers false for every name.
    return connection_ && connection_->hasFunction(upperName);
}

bool SqliteBackend::isPackageVariable(const QString& upperName) const
{
    return connection_ && connection_->hasPackageVariable(upperName);
}

// The returned reference points into columns_. Both callers below iterate it before any further
// lookup, because a later insertion into the hash may move its entries.
const QVector<SqliteBackend::ColumnInfo>& SqliteBackend::columnsOf(const QString& schema,
                                                                  const QString& table) const
{
    // The key keeps an empty schema apart: schema "" and table "EMP" give ".EMP", which is cached
    // separately from "main.EMP".
    const QString key = schema + QLatin1Char('.') + table;
    auto it = columns_.find(key);
    if (it != columns_.end())
        return *it;
    Unrestricted unrestricted(restricted_);
    QVector<ColumnInfo> cols;
    QStringList candidates;
    // Without a schema, the search goes through temp first, then main, then the names from
    // schemas(), in that order.
    if (!schema.isEmpty())
        candidates << schema;
    else
        candidates << QStringLiteral("temp") << QStringLiteral("main") << schemas();
    for (const QString& s : candidates) {
        // Apart from main and temp, only attached schemas are queried. A name that is not attached
        // is skipped rather than prepared.
        if (!s.isEmpty() && !attached_.contains(s) && s != QLatin1String("main") && s != QLatin1String("temp"))
            continue;
        const QString sql = QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdentifier(s), quoteIdentifier(table));
        sqlite3_stmt* stmt = nullptr;
        // A schema that cannot be prepared is passed over, and the next candidate is tried.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // In table_info, column 1 is the column's name and column 2 its declared type. Names
            // are upper-cased, so lookups must use upper-case names; types are kept as declared.
            cols.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))).toUpper(),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))});
        }
        sqlite3_finalize(stmt);
        // The first schema that reports any column wins.
        if (!cols.isEmpty())
            break;
    }
    // An empty list is cached too, so a table that is not found is not queried again through this
    // map.
    return *columns_.insert(key, cols);
}

QString SqliteBackend::columnType(const QString& schema, const QString& table, const QString& column) const
{
    // Names are compared exactly (upper case), and an unknown column gives an empty string.
    for (const ColumnInfo& c : columnsOf(schema, table))
        if (c.name == column)
            return c.type;
    return {};
}

QStringList SqliteBackend::tableColumns(const QString& schema, const QString& table) const
{
    QStringList names;
    for (const ColumnInfo& c : columnsOf(schema, table))
        names << c.name;
    return names;
}

// ------------------------------------------------------------ sequences

qint64 SqliteBackend::nextValue(const QString& qualifiedName)
{
    // The name is split at its last dot: "HR.EMP_SEQ" gives schema "HR" and name "EMP_SEQ". For
    // "EMP_SEQ", dot is -1, so the schema is empty and mid(0) is the whole name.
    const int dot = int(qualifiedName.lastIndexOf(u'.'));
    const qint64 value = sequences_->next(dot < 0 ? QString() : qualifiedName.left(dot), qualifiedName.mid(dot + 1));
    // The value is remembered under the text as written, so CURRVAL must be qualified the same
    // way: "HR.S" and "S" are separate entries.
    currentValues_.insert(qualifiedName, value);
    return value;
}

qint64 SqliteBackend::currentValue(const QString& qualifiedName) const
{
    auto it = currentValues_.find(qualifiedName);
    // CURRVAL before any NEXTVAL of that name in this backend is an error.
    if (it == currentValues_.end())
        throw DbError(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session")
                          .arg(qualifiedName));
    return *it;
}

} // namespace etq::db
