#include "db/PasswordHash.h"

#include "db/DbError.h"

#include <QByteArray>

#include <sodium.h>

namespace etq::db {

namespace {

void initSodium()
{
    if (sodium_init() < 0)
        throw DbError(QStringLiteral("Cannot initialise the password library"));
}

// Clears the UTF-8 copy of a password when it goes out of scope.
struct SecretBytes {
    QByteArray bytes;
    explicit SecretBytes(const QString& s) : bytes(s.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
};

} // namespace

QString hashPassword(const QString& password, HashCost cost)
{
    initSodium();
    SecretBytes secret(password);
    char out[crypto_pwhash_argon2id_STRBYTES];
    const unsigned long long ops = cost == HashCost::Minimal ? crypto_pwhash_argon2id_OPSLIMIT_MIN
                                                             : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = cost == HashCost::Minimal ? crypto_pwhash_argon2id_MEMLIMIT_MIN
                                                 : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_argon2id_str(out, secret.bytes.constData(), size_t(secret.bytes.size()), ops, mem) != 0)
        throw DbError(QStringLiteral("Cannot hash the password (out of memory)"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    initSodium();
    const QByteArray h = hash.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    SecretBytes secret(password);
    return crypto_pwhash_str_verify(h.constData(), secret.bytes.constData(), size_t(secret.bytes.size())) == 0;
}

} // namespace etq::db
