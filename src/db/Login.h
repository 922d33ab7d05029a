#pragma once
// Logging in on a database through the layer: the users table is the layer's alone (session
// SQL can neither read nor write it), and a login gives nothing away. Every refusal has the
// same text (ORA-01017), an unknown user costs a password verification as a known one does
// (against a dummy hash of the same cost), and repeated failures for one user within a
// minute make each further attempt wait longer.
#include "db/DbError.h"
#include "db/PasswordHash.h"

#include <QString>

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace etq::db {

class Backend;

// Whether the database has a users table with at least one user.
bool hasUsers(Backend& backend);
bool userExists(Backend& backend, const QString& name);
// Stores a new user's hash (name as given: the caller upper-cases and validates it).
void storeUser(Backend& backend, const QString& name, const QString& passwordHash);

// Returns when the password is the user's; throws loginDenied() otherwise (also for an
// unknown user, a missing users table or a password that is not valid text).
void checkLogin(Backend& backend, const QString& user, const QString& password);

// The one refusal text of every login.
DbError loginDenied();

// How many times a login verified against the dummy hash (an unknown user), process-wide.
int dummyVerifications();

// Failures per user within the last minute, and the wait they impose: none for the first
// kFreeFailures, then kFirstDelay doubling with each further failure, up to kMaxDelay.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::milliseconds kFirstDelay{250};
    static constexpr std::chrono::milliseconds kMaxDelay{8000};
    static constexpr std::chrono::seconds kWindow{60};

    std::chrono::milliseconds delayBefore(const QString& key, Clock::time_point now);
    void failed(const QString& key, Clock::time_point now);
    void succeeded(const QString& key);

    // The process's throttle, used by checkLogin.
    static LoginThrottle& instance();

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<Clock::time_point>> failures_;
};

} // namespace etq::db
