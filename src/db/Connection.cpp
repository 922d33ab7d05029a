/*
 * Holds one session: it owns a Backend and guards every call with a recursive mutex. That lets
 * host routines, which receive the Connection, run statements again on the same thread. Opening
 * first picks the backend from the location: PostgreSQL or embedded SQLite. For SQLite it checks
 * the login against the users table before a session user is set. execute routes text in order:
 * anonymous blocks, then ALTER SESSION, then the backend. Procedures, functions and package
 * variables are kept in hashes under normalized names. The backend is told when that set changes.
 */
#include "db/Connection.h"

#include "db/Backend.h"
#include "db/BlockRunner.h"
#include "db/Login.h"
#include "db/OracleRewriter.h"
#include "db/PasswordHash.h"
#include "db/SqlScript.h"
#include "db/SqlToken.h"
#include "db/SqliteBackend.h"
#include "db/postgres/PgBackend.h"

namespace etq::db {

namespace {

QString key(const QString& name)
{
    // Normalizes a name so lookups ignore case and surrounding blanks. For example, " pkg.Proc "
    // becomes "PKG.PROC".
    return name.trimmed().toUpper();
}

} // namespace

std::shared_ptr<Connection> Connection::openEmbedded(const QString& location, const QString& user,
                                                     const QString& password)
{
    auto connection = std::make_shared<Connection>(std::make_unique<SqliteBackend>(location));
    // An empty user name is allowed only while the database has no users. Otherwise it is refused
    // with the same error as a wrong password.
    if (user.trimmed().isEmpty()) {
        if (hasUsers(connection->backend()))
            throw loginDenied();
        return connection;
    }
    // checkLogin throws on failure, so the session user is set only after a successful login.
    checkLogin(connection->backend(), user, password);
    connection->setUser(user.trimmed().toUpper());
    return connection;
}

std::shared_ptr<Connection> Connection::createEmbedded(const QString& location)
{
    return std::make_shared<Connection>(std::make_unique<SqliteBackend>(location, SqliteBackend::Open::Create));
}

std::shared_ptr<Connection> Connection::openEmbeddedAsOwner(const QString& location)
{
    return std::make_shared<Connection>(std::make_unique<SqliteBackend>(location));
}

void Connection::addUser(const QString& name, const QString& password, HashCost cost)
{
    const QString hash = hashPassword(password, cost);
    std::lock_guard lock(mutex_);
    storeUser(*backend_, name, hash);
}

bool Connection::userExists(const QString& name)
{
    std::lock_guard lock(mutex_);
    return db::userExists(*backend_, name);
}

void Connection::setBusyTimeout(int milliseconds)
{
    std::lock_guard lock(mutex_);
    backend_->setBusyTimeout(milliseconds);
}

std::shared_ptr<Connection> Connection::open(const QString& location, const QString& user,
                                             const QString& password)
{
    if (!isPostgresLocation(location))
        return openEmbedded(location, user, password);
    auto backend = std::make_unique<PgBackend>(location, user, password);
    // For PostgreSQL the login is the server's, and the user reported by the server becomes the
    // session user.
    const QString sessionUser = backend->sessionUser();
    auto connection = std::make_shared<Connection>(std::move(backend));
    connection->setUser(sessionUser);
    return connection;
}

Connection::Connection(std::unique_ptr<Backend> backend) : backend_(std::move(backend))
{
    // Binds the backend to this Connection.
    backend_->bind(*this);
}

Connection::~Connection() = default;

QString Connection::user() const
{
    std::lock_guard lock(mutex_);
    return user_;
}

void Connection::setUser(const QString& user)
{
    std::lock_guard lock(mutex_);
    user_ = user;
}

QString Connection::location() const
{
    return backend_->location();
}

namespace {

// ALTER SESSION SET NAME = 'value' ...: the session's NLS settings; other parameters mean
// nothing here. Returns false for any other statement.
bool alterSession(Backend& backend, const QString& sql)
{
    // A cheap prefix test on the first 13 characters lets most statements skip tokenizing.
    const QStringView head = QStringView(sql).trimmed().left(13);
    if (head.compare(QLatin1String("ALTER SESSION"), Qt::CaseInsensitive) != 0)
        return false;
    std::vector<Token> t = significantTokens(sql);
    while (!t.empty() && t.back().isOp(u";"))
        t.pop_back();
    if (t.size() < 3 || !t[0].isWord(u"ALTER") || !t[1].isWord(u"SESSION"))
        return false;
    // An ALTER SESSION without SET is accepted and ignored.
    if (!t[2].isWord(u"SET"))
        return true;
    // Reads NAME = value triples. For "ALTER SESSION SET NLS_DATE_FORMAT = 'x' TIME_ZONE = 'y'",
    // only the NLS_ name is passed to the backend; TIME_ZONE is skipped. A triple that is
    // incomplete, or that lacks "=", throws ORA-00922.
    for (size_t i = 3; i < t.size(); i += 3) {
        if (i + 2 >= t.size() || t[i].type != TokenType::Word || !t[i + 1].isOp(u"="))
            throw DbError(QStringLiteral("ORA-00922: missing or invalid option"));
        const QString name = t[i].text.toUpper();
        if (name.startsWith(QLatin1String("NLS_")))
            backend.setNlsParameter(name, t[i + 2].text);
    }
    return true;
}

} // namespace

ResultSet Connection::execute(const QString& sql, const QVector<Param>& params)
{
    std::lock_guard lock(mutex_);
    // Anonymous blocks are checked first. Only then is ALTER SESSION handled here, and anything
    // else goes to the backend.
    if (isAnonymousBlock(sql))
        return runAnonymousBlock(*this, *backend_, sql, params);
    if (alterSession(*backend_, sql))
        return {};
    return backend_->execute(sql, params);
}

void Connection::executeScript(const QString& script)
{
    std::lock_guard lock(mutex_);
    // The lock is held across the whole script. Each execute locks the recursive mutex again, so
    // no other thread's statement can run between this script's statements.
    for (const QString& statement : splitSqlScript(script))
        execute(statement);
}

void Connection::registerProcedure(const QString& qualifiedName, HostProcedure procedure)
{
    std::lock_guard lock(mutex_);
    procedures_.insert(key(qualifiedName), std::move(procedure));
    // Every registration tells the backend that the set of routines changed.
    backend_->routinesChanged();
}

void Connection::registerFunction(const QString& qualifiedName, int argCount, HostFunction function)
{
    std::lock_guard lock(mutex_);
    functions_.insert(key(qualifiedName), Function{argCount, std::move(function)});
    backend_->routinesChanged();
}

bool Connection::hasProcedure(const QString& qualifiedName) const
{
    std::lock_guard lock(mutex_);
    return procedures_.contains(key(qualifiedName));
}

bool Connection::hasFunction(const QString& qualifiedName) const
{
    std::lock_guard lock(mutex_);
    return functions_.contains(key(qualifiedName));
}

void Connection::callProcedure(const QString& qualifiedName, const QVariantList& args)
{
    HostProcedure procedure;
    {
        std::lock_guard lock(mutex_);
        auto it = procedures_.find(key(qualifiedName));
        if (it == procedures_.end())
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(key(qualifiedName)));
        // The std::function is copied while the lock is held. It is then called after a fresh lock
        // is taken.
        procedure = *it;
    }
    std::lock_guard lock(mutex_);
    procedure(*this, args);
}

QVariant Connection::callFunction(const QString& qualifiedName, const QVariantList& args)
{
    Function function;
    {
        std::lock_guard lock(mutex_);
        auto it = functions_.find(key(qualifiedName));
        if (it == functions_.end())
            throw DbError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(key(qualifiedName)));
        function = *it;
    }
    // A negative argCount accepts any number of arguments. Otherwise the count must match exactly;
    // for example, argCount 2 with three arguments throws PLS-00306.
    if (function.argCount >= 0 && function.argCount != args.size())
        throw DbError(QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                          .arg(key(qualifiedName)));
    std::lock_guard lock(mutex_);
    return function.function(*this, args);
}

QVariant Connection::packageVariable(const QString& qualifiedName) const
{
    std::lock_guard lock(mutex_);
    return packageVariables_.value(key(qualifiedName));
}

void Connection::setPackageVariable(const QString& qualifiedName, const QVariant& value)
{
    std::lock_guard lock(mutex_);
    const QString k = key(qualifiedName);
    const bool known = packageVariables_.contains(k);
    QVariant v = value;
    // Empty text is stored as NULL.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant(); // the empty text is NULL
    packageVariables_.insert(k, v);
    // routinesChanged fires only when a name is seen for the first time. packageVariableSet fires
    // on every assignment.
    if (!known)
        backend_->routinesChanged();
    backend_->packageVariableSet(k, v);
}

bool Connection::hasPackageVariable(const QString& qualifiedName) const
{
    std::lock_guard lock(mutex_);
    return packageVariables_.contains(key(qualifiedName));
}

bool Connection::inTransaction() const
{
    std::lock_guard lock(mutex_);
    return backend_->inTransaction();
}

void Connection::startTransaction()
{
    std::lock_guard lock(mutex_);
    backend_->startTransaction();
}

void Connection::commit()
{
    std::lock_guard lock(mutex_);
    backend_->commit();
}

void Connection::rollback()
{
    std::lock_guard lock(mutex_);
    backend_->rollback();
}

} // namespace etq::db
