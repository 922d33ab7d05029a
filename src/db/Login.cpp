/*
 * Handles logins to the embedded database through its users table, and slows down repeated
 * failures. checkLogin runs in a fixed order: it asks the process-wide LoginThrottle how long to
 * wait, looks up the user's hash, and verifies the password. It always runs one verification, so
 * an unknown user costs about as much as a known one. It then records the failure or clears the
 * record. hasUsers, userExists and storeUser reach the table through executeInternal, and treat a
 * missing table as a database with no users.
 */
#include "db/Login.h"

#include "db/Backend.h"
#include "db/Connection.h"

#include <atomic>
#include <thread>

namespace etq::db {

namespace {

std::atomic<int> dummyCount{0};

// The table's name comes from kUsersTable, so this layer and Connection refer to the same table.
QString usersTable() { return QString::fromLatin1(kUsersTable); }

// A missing users table (or schema) means the database has no users.
bool isMissingTable(const DbError& e)
{
    // Three kinds of error text count as a missing table: the ORA-00942 code, and two message
    // fragments. Any other DbError is passed on to the caller.
    return e.text().startsWith(QLatin1String("ORA-00942")) || e.text().contains(QLatin1String("no such table")) ||
           e.text().contains(QLatin1String("unknown database"));
}

} // namespace

DbError loginDenied()
{
    // Never names the password, nor whether the user exists.
    return DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
}

bool hasUsers(Backend& backend)
{
    try {
        const ResultSet rs = backend.executeInternal(QStringLiteral("SELECT COUNT(*) N FROM ") + usersTable(), {});
        // COUNT(*) returns one row. The empty-rows check only guards against a result that has no
        // rows at all.
        return !rs.rows.empty() && rs.rows.front().front().toLongLong() > 0;
    } catch (const DbError& e) {
        if (isMissingTable(e))
            return false;
        throw;
    }
}

bool userExists(Backend& backend, const QString& name)
{
    try {
        const ResultSet rs = backend.executeInternal(
            QStringLiteral("SELECT COUNT(*) N FROM %1 WHERE USERNAME = :U").arg(usersTable()),
            {{QStringLiteral("U"), name}});
        return !rs.rows.empty() && rs.rows.front().front().toLongLong() > 0;
    } catch (const DbError& e) {
        if (isMissingTable(e))
            return false;
        throw;
    }
}

void storeUser(Backend& backend, const QString& name, const QString& passwordHash)
{
    // The table is the layer's: it is made here, with the first user.
    try {
        // This SELECT only checks that the table exists. The CREATE runs only when that check
        // fails with a missing-table error.
        backend.executeInternal(QStringLiteral("SELECT COUNT(*) N FROM ") + usersTable(), {});
    } catch (const DbError& e) {
        if (!isMissingTable(e))
            throw;
        backend.executeInternal(QStringLiteral("CREATE TABLE %1 (USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY, "
                                               "SENHA_HASH VARCHAR2(255) NOT NULL)").arg(usersTable()),
                                {});
    }
    // A duplicate name fails on the PRIMARY KEY, and the DbError from executeInternal reaches the
    // caller.
    backend.executeInternal(QStringLiteral("INSERT INTO %1 (USERNAME, SENHA_HASH) VALUES (:U, :H)").arg(usersTable()),
                            {{QStringLiteral("U"), name}, {QStringLiteral("H"), passwordHash}});
}

void checkLogin(Backend& backend, const QString& user, const QString& password)
{
    const QString name = user.trimmed().toUpper();
    // The throttle key joins the location and the upper-cased user name, so failures are counted
    // per database and per user. For example, " ana " on location L gives the key "L\nANA".
    const QString key = backend.location() + QLatin1Char('\n') + name;
    LoginThrottle& throttle = LoginThrottle::instance();
    const auto wait = throttle.delayBefore(key, LoginThrottle::Clock::now());
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);

    QString hash;
    QString anyHash;
    try {
        ResultSet rs = backend.executeInternal(
            QStringLiteral("SELECT SENHA_HASH FROM %1 WHERE USERNAME = :U").arg(usersTable()),
            {{QStringLiteral("U"), name}});
        if (!rs.rows.empty())
            hash = rs.rows.front().front().toString();
        else {
            // The user is unknown, so any stored hash is taken. This lets the dummy verification
            // below run at that hash's cost.
            rs = backend.executeInternal(QStringLiteral("SELECT MIN(SENHA_HASH) H FROM %1").arg(usersTable()), {});
            if (!rs.rows.empty())
                anyHash = rs.rows.front().front().toString();
        }
    } catch (const DbError& e) {
        // A missing table leaves both hashes empty. The login then takes the dummy path and is
        // refused.
        if (!isMissingTable(e))
            throw;
    }

    bool accepted = false;
    if (hash.isEmpty()) {
        // An unknown user costs what a known one does: a verification of the same cost.
        ++dummyCount;
        // The result is ignored, so an unknown user is never accepted. The counter lets
        // dummyVerifications() report how often this path ran.
        verifyPassword(dummyHashLike(anyHash), password);
    } else {
        // A correct password is still refused when isValidPassword rejects it.
        accepted = verifyPassword(hash, password) && isValidPassword(password);
    }
    if (!accepted) {
        throttle.failed(key, LoginThrottle::Clock::now());
        throw loginDenied();
    }
    throttle.succeeded(key);
}

int dummyVerifications()
{
    return dummyCount.load();
}

// ------------------------------------------------------------ throttle

namespace {

void prune(std::vector<LoginThrottle::Clock::time_point>& times, LoginThrottle::Clock::time_point now)
{
    // Drops the failures that are at least kWindow old, so only recent ones count.
    std::erase_if(times, [&](auto t) { return now - t >= LoginThrottle::kWindow; });
}

} // namespace

std::chrono::milliseconds LoginThrottle::delayBefore(const QString& key, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    auto it = failures_.find(key.toStdString());
    if (it == failures_.end())
        return std::chrono::milliseconds{0};
    prune(it->second, now);
    // Up to kFreeFailures recent failures cost no wait. Beyond that, the delay starts at
    // kFirstDelay and doubles once for each extra failure, capped at kMaxDelay. For example,
    // kFreeFailures + 2 failures give over = 2, so the delay is kFirstDelay × 4 unless the cap is
    // lower.
    const int over = int(it->second.size()) - kFreeFailures;
    if (over < 0)
        return std::chrono::milliseconds{0};
    std::chrono::milliseconds delay = kFirstDelay;
    for (int i = 0; i < over && delay < kMaxDelay; ++i)
        delay *= 2;
    return std::min(delay, kMaxDelay);
}

void LoginThrottle::failed(const QString& key, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // Names that are only guessed must not fill the memory: forget whatever is stale.
    if (failures_.size() > 10000) {
        for (auto it = failures_.begin(); it != failures_.end();) {
            prune(it->second, now);
            it = it->second.empty() ? failures_.erase(it) : std::next(it);
        }
    }
    auto& times = failures_[key.toStdString()];
    prune(times, now);
    times.push_back(now);
}

void LoginThrottle::succeeded(const QString& key)
{
    std::lock_guard lock(mutex_);
    // A successful login removes the key, so its earlier failures no longer delay the next
    // attempt.
    failures_.erase(key.toStdString());
}

LoginThrottle& LoginThrottle::instance()
{
    static LoginThrottle throttle;
    return throttle;
}

} // namespace etq::db
