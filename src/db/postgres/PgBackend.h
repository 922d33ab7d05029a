#pragma once
// The server backend on libpq: several workstations on one PostgreSQL database. A
// location is a "postgresql://" URI or a libpq keyword string ("host=... dbname=...");
// the user and password are given apart and never kept in it. Oracle SQL is translated by
// PgRewriter; what Oracle's functions need lives in the database (orafce and the ETQ
// schema, installed by preparePostgresDatabase). Sequences, triggers, roles and logins are
// PostgreSQL's own. Package variables are the session's settings ("etq.<name>"), so the
// database's own logic (a trigger) reads what the host's routines set.
#include "db/Backend.h"
#include "db/postgres/PgRewriter.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

struct pg_conn;
struct pg_result;

namespace etq::db {

class PgBackend final : public Backend {
public:
    // Connects at once; a refused login, an unknown database or a server that cannot be
    // reached throws DbError naming the cause (never the password).
    PgBackend(const QString& location, const QString& user, const QString& password);
    ~PgBackend() override;

    void bind(Connection& connection) override;
    QString location() const override { return location_; }
    ResultSet execute(const QString& sql, const QVector<Param>& params) override;
    // The layer's own statements run with the session's own rights: on a server the roles and
    // grants guard the data, so there are no session restrictions to step past.
    ResultSet executeInternal(const QString& sql, const QVector<Param>& params) override { return execute(sql, params); }
    // The session's lock_timeout: a statement waiting longer for another session's lock
    // fails with ORA-00054. Without a call the server's own setting holds.
    void setBusyTimeout(int milliseconds) override;
    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;
    void routinesChanged() override { ++version_; }
    void packageVariableSet(const QString& qualifiedName, const QVariant& value) override;

    // The role the session logged in as (upper case for the host's users).
    QString sessionUser() const { return user_; }
    // Runs PostgreSQL's own SQL unchanged (no translation, no parameters). Hold the
    // connection's lock around it.
    void executeNative(const QString& sql);
    // PostgreSQL's own SQL with text parameters $1..$n; the rows as text.
    std::vector<std::vector<QVariant>> queryNative(const QString& sql, const QStringList& params);
    // The SCRAM verifier of a password for a role, computed here: the clear password never
    // travels in a statement (nor reaches the server's log).
    QString encryptPassword(const QString& role, const QString& password);
    // A literal or identifier quoted by libpq for this connection.
    QString quoteLiteral(const QString& text) const;

private:
    void ensureConnected();
    void pushSettings();
    void refreshSearchPath();
    pg_result* exec(const QString& sql, const QVector<QByteArray>* values = nullptr,
                    const QVector<unsigned>* types = nullptr, const QVector<int>* lengths = nullptr,
                    const QVector<int>* formats = nullptr);
    void execSimple(const QString& sql);
    // A data statement (SELECT, INSERT, UPDATE, DELETE, WITH) through a server-side prepared
    // statement kept for the session, so that the server parses and plans each statement text
    // once per session rather than once per execution. Other statements go through exec().
    pg_result* execPrepared(const QString& sql, const QVector<QByteArray>& values, const QVector<unsigned>& types,
                            const QVector<int>& lengths, const QVector<int>& formats);
    void forgetPrepared();
    std::shared_ptr<const PgTranslation> translate(const QString& sql);
    ResultSet run(const PgTranslation& tr, const QVector<Param>& params);
    [[noreturn]] void fail(pg_result* result, const QString& sql) const;
    // Another session's lock outlasted the wait (or NOWAIT asked for none): ORA-00054.
    DbError lockNotAvailable(const QString& message) const;

    pg_conn* conn_ = nullptr;
    Connection* connection_ = nullptr;
    QString location_;
    QString user_;
    quint64 version_ = 0;
    QHash<QString, QVariant> settings_; // package variables pushed to the session
    bool settingsDirty_ = false;
    int lockTimeoutMs_ = -1;            // -1: the server's setting
    QSet<QString> knownSchemas_;
    QStringList implicitTransactions_;  // block savepoints that began a transaction

    struct Cached {
        std::shared_ptr<const PgTranslation> translation;
        quint64 version = 0;
    };
    QHash<QString, Cached> translations_;

    QHash<QByteArray, QByteArray> prepared_;   // statement text and parameter types -> name
    quint64 preparedVersion_ = 0;              // version_ the prepared statements belong to
    quint64 preparedCount_ = 0;
};

// Creates what Oracle's SQL needs in a database (orafce, the ETQ schema); needs a role
// that may create an extension. Runs again without harm.
void preparePostgresDatabase(Connection& connection);

// Whether a location names a PostgreSQL server rather than an embedded database.
bool isPostgresLocation(const QString& location);

// A server's location as it may be shown: any password written in it taken out.
QString locationWithoutPassword(const QString& location);

} // namespace etq::db
