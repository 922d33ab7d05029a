#pragma once
// One open session on a database. A Connection is shared by the user-interface thread
// and label jobs: every statement holds lock() for its own duration only.
#include "db/DbError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>

namespace etq::db {

class Backend;

// Host routines are C++ callables registered by fully qualified name
// ("ORBIS_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"); names compare ignoring case.
// A routine may run statements of its own on the connection it is given.
class Connection;
using HostProcedure = std::function<void(Connection&, const QVariantList& args)>;
using HostFunction = std::function<QVariant(Connection&, const QVariantList& args)>;

class Connection {
public:
    // Opens an embedded SQLite database: a directory (one file per schema) or ":memory:".
    // With a user name the password must match the host's users table (argon2id);
    // a wrong password, an unknown user or a missing users table throws DbError.
    // Without a user name no login is made (tools and tests on ":memory:").
    static std::shared_ptr<Connection> openEmbedded(const QString& location,
                                                    const QString& user = {},
                                                    const QString& password = {});

    explicit Connection(std::unique_ptr<Backend> backend);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The database user of the session (upper case), as the SQL function USER returns it.
    QString user() const;
    QString location() const;

    std::recursive_mutex& lock() { return mutex_; }
    Backend& backend() { return *backend_; }

    void registerProcedure(const QString& qualifiedName, HostProcedure procedure);
    // argCount < 0: any number of arguments; a function with no arguments may be
    // written in SQL without parentheses ("ORBIS.PKG_ORBIS.Get_Empresa").
    void registerFunction(const QString& qualifiedName, int argCount, HostFunction function);

    // Package variables ("ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO"), per connection.
    QVariant packageVariable(const QString& qualifiedName) const;
    void setPackageVariable(const QString& qualifiedName, const QVariant& value);

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

private:
    std::unique_ptr<Backend> backend_;
    mutable std::recursive_mutex mutex_;
};

} // namespace etq::db
