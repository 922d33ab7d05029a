#pragma once
// Password hashes of the host's users table (argon2id through libsodium). The hash text
// carries its own salt and cost, so verification needs nothing else. And the care a
// password needs while a program holds it: valid text only, wiped after use.
#include <QByteArray>
#include <QString>

#include <optional>

namespace etq::db {

enum class HashCost {
    Interactive, // the cost for real users
    Minimal,     // for test fixtures that create many users
};

// Throws DbError for a password that is not valid text (isValidPassword).
QString hashPassword(const QString& password, HashCost cost = HashCost::Interactive);
// False for a wrong password and for a text that is not a valid hash.
bool verifyPassword(const QString& hash, const QString& password);

// A hash of a random secret with the same cost as `hash` (the minimal cost when `hash` is
// not an argon2id hash), made once per cost: what an unknown user's login verifies against.
QString dummyHashLike(const QString& hash);

// A password must be text that UTF-8 can carry unchanged: no unpaired surrogate.
bool isValidPassword(const QString& password);
// Decodes a password typed or piped as UTF-8; nothing when the bytes are not valid UTF-8
// (a replacement character would make a different password than the one typed).
std::optional<QString> passwordFromUtf8(const QByteArray& bytes);

// Overwrites the characters (sodium_memzero) and empties the string. Best effort for a
// QString: copies that share its data are not reached, so keep none.
void wipe(QString& secret);
void wipe(QByteArray& secret);

} // namespace etq::db
