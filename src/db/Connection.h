#pragma once
// One open session on a database. A Connection is shared by the user-interface thread
// and label jobs: every statement holds lock() for its own duration only.
#include "db/DbError.h"
#include "db/Param.h"
#include "db/PasswordHash.h"
#include "db/ResultSet.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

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

// Login on the embedded database: the users table
//     ORBIS.USUARIO_SENHA (USERNAME VARCHAR2(30) PRIMARY KEY, SENHA_HASH VARCHAR2(255) NOT NULL),
// made by addUser with the first user,
// holds one row per database user: USERNAME in upper case, SENHA_HASH the argon2id hash
// that hashPassword() (db/PasswordHash.h) makes. The password itself is never stored.
// Without that table nobody can log in. The table is the layer's alone: session SQL can
// neither read nor change it (addUser, userExists and the login reach it).
inline constexpr const char* kUsersTable = "ORBIS.USUARIO_SENHA";

class Connection {
public:
    // Opens an embedded SQLite database: a directory that holds one (made by
    // createEmbedded), ":memory:" (a new in-memory database) or the location() of another
    // open in-memory connection ("mem:NAME", which shares its data). Nothing is created.
    // With a user name the password must match the host's users table (argon2id);
    // a wrong password, an unknown user or a missing users table throws DbError
    // ORA-01017 (db/Login.h). Without a user name no login is made, which only a database
    // without users allows: on one with users it is refused like a wrong password.
    static std::shared_ptr<Connection> openEmbedded(const QString& location,
                                                    const QString& user = {},
                                                    const QString& password = {});
    // Creates a new embedded database (the directory when missing, private to its owner)
    // and opens it without a login: there are no users yet.
    static std::shared_ptr<Connection> createEmbedded(const QString& location);
    // Opens without a login, as the owner of the database files: the host program's own
    // administration (adding a user) does this, as an Oracle administrator connects through
    // the operating system. The files are private to their owner (db/PrivateFiles.h).
    static std::shared_ptr<Connection> openEmbeddedAsOwner(const QString& location);

    // Opens a database of either kind: a PostgreSQL server when the location is a
    // "postgresql://" URI or a libpq keyword string (db/postgres/PgBackend.h), where the
    // login is the server's own (the user is a role, upper case); else openEmbedded().
    static std::shared_ptr<Connection> open(const QString& location, const QString& user = {},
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

    // Runs one statement or anonymous block under the lock; parameters by name.
    ResultSet execute(const QString& sql, const QVector<Param>& params = {});
    // Runs a script: statements separated by lines holding a single "/", or by ";" at
    // the end of a line outside BEGIN ... END blocks (db/SqlScript.h).
    void executeScript(const QString& script);

    void registerProcedure(const QString& qualifiedName, HostProcedure procedure);
    // argCount < 0: any number of arguments; a function with no arguments may be
    // written in SQL without parentheses ("ORBIS.PKG_ORBIS.Get_Empresa").
    void registerFunction(const QString& qualifiedName, int argCount, HostFunction function);
    bool hasProcedure(const QString& qualifiedName) const;
    bool hasFunction(const QString& qualifiedName) const;
    // Calls a registered routine; an unknown name or a wrong argument count throws DbError.
    void callProcedure(const QString& qualifiedName, const QVariantList& args);
    QVariant callFunction(const QString& qualifiedName, const QVariantList& args);

    // Package variables ("ORBIS_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO"), per connection.
    QVariant packageVariable(const QString& qualifiedName) const;
    void setPackageVariable(const QString& qualifiedName, const QVariant& value);
    // Whether SQL may read the name as a package variable (it has been set once).
    bool hasPackageVariable(const QString& qualifiedName) const;

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // The session user, set by a successful login.
    void setUser(const QString& user);

    // Database users (the users table above). addUser stores the password's hash under the
    // name as given (callers upper-case and validate it); throws DbError when it fails.
    void addUser(const QString& name, const QString& password, HashCost cost = HashCost::Interactive);
    bool userExists(const QString& name);

    // How long a statement waits for another session's lock before it fails with
    // ORA-00054 (default ETQ_DB_BUSY_TIMEOUT_MS, else 10 s).
    void setBusyTimeout(int milliseconds);

private:
    struct Function {
        int argCount;
        HostFunction function;
    };

    std::unique_ptr<Backend> backend_;
    mutable std::recursive_mutex mutex_;
    QString user_;
    QHash<QString, HostProcedure> procedures_;
    QHash<QString, Function> functions_;
    QHash<QString, QVariant> packageVariables_;
};

} // namespace etq::db
