/*
 * Hashes and checks passwords in libsodium's Argon2id string format and provides helpers that
 * clear password text from memory. hashPassword and verifyPassword copy the password to UTF-8
 * inside a SecretBytes that zeroes the buffer when it leaves scope. dummyHashLike makes, and
 * caches per cost, a hash of random bytes whose cost is taken from a given hash. The wipe
 * overloads zero then clear a string or byte array; the hashing functions each call initSodium
 * first.
 */
#include "db/PasswordHash.h"

#include "db/DbError.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sodium.h>

namespace etq::db {

namespace {

void initSodium()
{
    // A negative result is libsodium's failure; calling it again after a successful start is
    // allowed.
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
    // Text with unpaired surrogates is rejected with an error before any hashing.
    if (!isValidPassword(password))
        throw DbError(QStringLiteral("The password is not valid text"));
    SecretBytes secret(password);
    char out[crypto_pwhash_argon2id_STRBYTES];
    // Minimal uses libsodium's minimum operation and memory limits; any other cost uses the
    // interactive limits.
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
    // An empty hash, or one too long to fit the string buffer with its terminating NUL, fails
    // without calling libsodium.
    if (h.isEmpty() || h.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    SecretBytes secret(password);
    // The verifier reads the algorithm and cost from the hash string itself.
    return crypto_pwhash_str_verify(h.constData(), secret.bytes.constData(), size_t(secret.bytes.size())) == 0;
}

QString dummyHashLike(const QString& hash)
{
    initSodium();
    // m is in KiB and t is the pass count, with p fixed at 1: "m=65536,t=2" gives 2 passes and
    // 67108864 bytes when both lie within libsodium's minimum and sensitive limits, otherwise the
    // minimums are kept.
    static const QRegularExpression cost(QStringLiteral("^\\$argon2id\\$v=\\d+\\$m=(\\d+),t=(\\d+),p=1\\$"));
    unsigned long long ops = crypto_pwhash_argon2id_OPSLIMIT_MIN;
    size_t mem = crypto_pwhash_argon2id_MEMLIMIT_MIN;
    const QRegularExpressionMatch m = cost.match(hash);
    if (m.hasMatch()) {
        const qulonglong kib = m.captured(1).toULongLong();
        const qulonglong t = m.captured(2).toULongLong();
        // Within libsodium's bounds; a stored hash never asks for more than a real user costs.
        if (t >= crypto_pwhash_argon2id_OPSLIMIT_MIN && t <= crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE &&
            kib * 1024 >= crypto_pwhash_argon2id_MEMLIMIT_MIN && kib * 1024 <= crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE) {
            ops = t;
            mem = size_t(kib * 1024);
        }
    }
    static QMutex mutex;
    static QHash<QString, QString> made;
    // The key "ops/mem" caches one dummy hash per cost for the process's lifetime; the mutex
    // guards the shared table.
    const QString key = QStringLiteral("%1/%2").arg(ops).arg(mem);
    QMutexLocker lock(&mutex);
    auto it = made.find(key);
    if (it != made.end())
        return *it;
    // The 32 random bytes are zeroed right after hashing.
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    char out[crypto_pwhash_argon2id_STRBYTES];
    const int rc = crypto_pwhash_argon2id_str(out, reinterpret_cast<const char*>(secret), sizeof secret, ops, mem);
    sodium_memzero(secret, sizeof secret);
    if (rc != 0)
        throw DbError(QStringLiteral("Cannot hash the password (out of memory)"));
    return *made.insert(key, QString::fromLatin1(out));
}

bool isValidPassword(const QString& password)
{
    // Each high surrogate must be followed by a low one and no low surrogate may stand alone;
    // empty text is valid.
    const QChar* c = password.constData();
    const qsizetype n = password.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i].isHighSurrogate()) {
            if (i + 1 >= n || !c[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

std::optional<QString> passwordFromUtf8(const QByteArray& bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    // Invalid UTF-8 sets the decoder's error, and the partly decoded text is wiped before
    // returning nothing.
    if (decode.hasError()) {
        wipe(text);
        return std::nullopt;
    }
    return text;
}

void wipe(QString& secret)
{
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), size_t(secret.size()) * sizeof(QChar));
    secret.clear();
}

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        sodium_memzero(secret.data(), size_t(secret.size()));
    secret.clear();
}

} // namespace etq::db
