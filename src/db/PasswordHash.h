#pragma once
// Password hashes of the host's users table (argon2id through libsodium). The hash text
// carries its own salt and cost, so verification needs nothing else.
#include <QString>

namespace etq::db {

enum class HashCost {
    Interactive, // the cost for real users
    Minimal,     // for test fixtures that create many users
};

QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);
// False for a wrong password and for a text that is not a valid hash.
bool verifyPassword(const QString& hash, const QString& password);

} // namespace etq::db
