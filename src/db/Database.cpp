/*
 * Keeps named database components in a process-wide registry, so queries can find them by name.
 * Each component either adopts a Connection it does not own, or opens its own from parameter lines
 * "NAME=VALUE". current_ always points to the connection in use, while owned_ holds it only when
 * this component opened it. Queries register through attach and detach, under their own mutex. On
 * disconnect and destruction they are closed before the connection goes away.
 */
#include "db/Database.h"

#include "db/Query.h"

#include <algorithm>
#include <mutex>

namespace etq::db {

namespace {

std::mutex& registryMutex()
{
    // The registry and its mutex are function-local statics, created on first use.
    static std::mutex m;
    return m;
}

std::vector<Database*>& registry()
{
    static std::vector<Database*> r;
    return r;
}

// A value of a libpq keyword string, quoted so that blanks and quotes stay inside it.
QString conninfoValue(const QString& value)
{
    QString v = value;
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled.
    // For example, a'b becomes 'a\'b'.
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

Database::Database(const QString& name) : name_(name)
{
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

Database::~Database()
{
    {
        std::lock_guard lock(registryMutex());
        auto& r = registry();
        // The component leaves the registry first, so find() can no longer return it.
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    std::vector<Query*> queries;
    {
        std::lock_guard lock(queriesMutex_);
        // The list is copied and cleared under the lock. The queries are then closed outside it,
        // and each one loses its pointer to this database.
        queries = queries_;
        queries_.clear();
    }
    for (Query* q : queries) {
        q->close();
        q->database_ = nullptr;
    }
}

Database* Database::find(const QString& name)
{
    std::lock_guard lock(registryMutex());
    for (Database* d : registry())
        if (d->name_.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Database::setParams(const QStringList& lines)
{
    if (connected())
        throw DbError(QStringLiteral("Cannot change the parameters of the connected database %1").arg(name_));
    params_ = lines;
}

QString Database::param(const QString& name) const
{
    for (const QString& line : params_) {
        const int eq = int(line.indexOf(u'='));
        if (eq < 0)
            continue;
        // The first line whose name matches wins. The value is the text after the first "=", not
        // trimmed. For example, "User Name = SYS" matches "USER NAME" and gives " SYS".
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::adopt(Connection* connection)
{
    if (connected())
        disconnect();
    current_ = connection;
}

void Database::connect()
{
    if (connected())
        return;
    QString location = param(QStringLiteral("PATH"));
    if (location.isEmpty())
        location = param(QStringLiteral("DATABASE NAME"));
    // A server named by its parts: HOST (a name, an address or a socket directory), PORT, DATABASE.
    // ("SERVER NAME" is the host's own text of its connection and names no server here.)
    const QString host = param(QStringLiteral("HOST"));
    // A HOST parameter builds a libpq keyword string unless the location is already a postgres
    // URI. For example, HOST=db1 and PORT=5432, with no DATABASE and no PATH, give "host='db1'
    // port='5432'". DATABASE falls back to the location.
    if (!host.isEmpty() && !location.startsWith(QLatin1String("postgres"))) {
        QString dbName = param(QStringLiteral("DATABASE"));
        if (dbName.isEmpty())
            dbName = location;
        QStringList parts{QStringLiteral("host=") + conninfoValue(host)};
        if (!param(QStringLiteral("PORT")).isEmpty())
            parts << QStringLiteral("port=") + conninfoValue(param(QStringLiteral("PORT")));
        if (!dbName.isEmpty())
            parts << QStringLiteral("dbname=") + conninfoValue(dbName);
        location = parts.join(u' ');
    }
    if (location.isEmpty()) {
        Database* alias = find(aliasName_);
        // The alias fallback skips this component itself. It also skips an alias that is not
        // connected.
        if (alias && alias != this && alias->connected())
            location = alias->connection().location();
    }
    if (location.isEmpty())
        throw DbError(QStringLiteral("The database %1 has no location to connect to").arg(name_));
    QString user = param(QStringLiteral("USER NAME"));
    if (user.isEmpty())
        user = param(QStringLiteral("USERNAME"));
    owned_ = Connection::open(location, user, param(QStringLiteral("PASSWORD")));
    current_ = owned_.get();
    // afterConnect runs only after current_ is set, so it can use connection().
    if (afterConnect)
        afterConnect(*this);
}

void Database::disconnect()
{
    // Queries are closed before the connection is dropped. Resetting owned_ closes only a
    // connection this component opened.
    closeDatasets();
    current_ = nullptr;
    owned_.reset(); // an adopted connection is only forgotten
}

Connection& Database::connection() const
{
    if (!current_)
        throw DbError(QStringLiteral("The database %1 is not connected").arg(name_));
    return *current_;
}

void Database::closeDatasets()
{
    std::vector<Query*> queries;
    {
        std::lock_guard lock(queriesMutex_);
        queries = queries_;
    }
    for (Query* q : queries)
        q->close();
}

bool Database::inTransaction() const
{
    return connected() && connection().inTransaction();
}

void Database::startTransaction()
{
    connection().startTransaction();
}

void Database::commit()
{
    connection().commit();
}

void Database::rollback()
{
    connection().rollback();
}

void Database::attach(Query* query)
{
    std::lock_guard lock(queriesMutex_);
    // Attaching the same query twice keeps only one entry.
    if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
        queries_.push_back(query);
}

void Database::detach(Query* query)
{
    std::lock_guard lock(queriesMutex_);
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

} // namespace etq::db
