#pragma once
// The embedded backend on the SQLite C API. A database is a directory holding one file
// per schema (<SCHEMA>.db, attached under the schema's name, so ORBIS_PCP.LOTE_ENTRADA is
// written as in Oracle), main.db for unqualified objects and sequences.sqlite for the
// sequences (SequenceStore.h), or the same set as process-wide in-memory databases.
// SQLite attaches at most 10 schemas to one connection. Oracle SQL is translated by OracleRewriter; Oracle's functions are SQLite
// functions (SqliteFunctions.cpp). Dates are day numbers (OracleDate.h) and read back
// as QDateTime for columns whose kind is a date.
#include "db/Backend.h"
#include "db/OracleRewriter.h"
#include "db/SequenceStore.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace etq::db {

class SqliteBackend final : public Backend, private RewriteContext {
public:
    enum class Open {
        Existing, // a directory that holds a database (main.db); nothing is created
        Create,   // the directory and its files are made when missing, private to their owner
    };
    // location: ":memory:" (a new in-memory database), "mem:NAME" (join the in-memory
    // database NAME of this process, as location() of another connection reports it)
    // or a directory.
    explicit SqliteBackend(const QString& location, Open mode = Open::Existing);

    // Levels of parentheses and CASE a statement may nest.
    static constexpr int kMaxNesting = 128;
    ~SqliteBackend() override;

    void bind(Connection& connection) override;
    QString location() const override { return location_; }
    ResultSet execute(const QString& sql, const QVector<Param>& params) override;
    ResultSet executeInternal(const QString& sql, const QVector<Param>& params) override;
    void setBusyTimeout(int milliseconds) override;
    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;
    void routinesChanged() override { ++version_; }

    // Used by the SQL functions.
    Connection& connection() const { return *connection_; }
    qint64 nextValue(const QString& qualifiedName);
    qint64 currentValue(const QString& qualifiedName) const;
    sqlite3* handle() const { return db_; }
    // This session's id, unique among the sessions on any database (ETQ_SESSAO() in SQL):
    // what keeps session-private rows apart.
    QString sessionId() const { return sessionId_; }

    // Runs SQLite's own SQL unchanged (no Oracle translation, no parameters), for what only
    // this backend has. Hold the connection's lock around it.
    void executeNative(const QString& sql);

    // The schemas (attached databases) of this connection, upper case.
    QStringList schemas() const;

private:
    bool isHostFunction(const QString& upperName) const override;
    bool isPackageVariable(const QString& upperName) const override;
    QString columnType(const QString& schema, const QString& table, const QString& column) const override;
    QStringList tableColumns(const QString& schema, const QString& table) const override;

    struct ColumnInfo {
        QString name;
        QString type;
    };
    const QVector<ColumnInfo>& columnsOf(const QString& schema, const QString& table) const;

    struct CachedTranslation {
        std::shared_ptr<const Translation> translation;
        quint64 version = 0;
        // The first of its statements that manages the database files (refused to
        // session SQL), -1 for none: worked out once per text, not on every run.
        int firstAdministrative = -1;
    };
    // The translation of a text, made (and its nesting checked) when it is not cached.
    CachedTranslation translate(const QString& sql);
    bool ensureSchema(const QString& schema, bool create);
    void attach(const QString& schema);
    QString schemaPath(const QString& schema) const;
    void exec(const QString& sql);
    sqlite3_stmt* prepare(const QString& sql, bool* cached);
    void release(sqlite3_stmt* stmt, bool cached);
    ResultSet executeAs(const QString& sql, const QVector<Param>& params, bool internal);
    ResultSet run(const QString& sql, const std::shared_ptr<const Translation>& translation,
                  const QVector<Param>& params, bool last, bool internal);
    // SQLite's authorizer: what session SQL may not do (SqliteAuthorizer.cpp).
    static int authorize(void* self, int action, const char* a1, const char* a2, const char* database,
                         const char* trigger);
    // Refuses SQL nested deeper than kMaxNesting (the translation and SQLite recurse on it).
    static void checkNesting(const QString& sql);
    // Refuses statements that manage the database files rather than data (ATTACH, DETACH,
    // VACUUM, PRAGMA) in session SQL.
    static void refuseAdministrative(const QString& sqliteSql);
    // The first word of such a statement (ATTACH, ...), empty for any other.
    static QString administrativeWord(const QString& sqliteSql);
    void beginWriting();
    [[noreturn]] void failBusy() const;
    void schemaChanged();
    [[noreturn]] void fail(const QString& context = {}) const;

    sqlite3* db_ = nullptr;
    Connection* connection_ = nullptr;
    QString location_;
    QString sessionId_;
    bool memory_ = false;
    QString memoryName_;
    QDir dir_;
    bool create_ = false;
    // While session SQL is prepared or run, the authorizer applies its restrictions.
    mutable bool restricted_ = false;
    int busyTimeoutMs_ = 10000;
    // The savepoint that began the transaction itself (a block outside a transaction):
    // releasing it commits, rolling back to it rolls back.
    QString owningSavepoint_;
    QSet<QString> attached_;
    QHash<QString, qint64> missingSchemas_; // name -> when it was found missing (ms)
    quint64 version_ = 0;

    QHash<QString, CachedTranslation> translations_;
    QHash<QString, sqlite3_stmt*> statements_;
    // What a cached statement's runs share, for the translation it was worked out with:
    // the source of each parameter (an index into the translation's paramNames, or one of
    // the marks below) and the result columns (names made unique, kinds).
    struct StatementShape {
        static constexpr int kUnbound = -1; // left NULL
        static constexpr int kRownum = -2;  // the run's ROWNUM counters
        std::shared_ptr<const Translation> translation;
        std::vector<int> places;
        std::vector<FieldDef> columns;
        std::vector<ExprKind> kinds;
    };
    QHash<sqlite3_stmt*, StatementShape> shapes_;
    mutable QHash<QString, QVector<ColumnInfo>> columns_;
    std::unique_ptr<SequenceStore> sequences_;
    QHash<QString, qint64> currentValues_;
};

// Registers Oracle's functions and the helpers the rewriter calls (SqliteFunctions.cpp).
void registerSqliteFunctions(sqlite3* db, SqliteBackend* backend);

// The ROWNUM counters of one run of a statement (SqliteRownum.cpp).
using RownumCounters = std::vector<qint64>;
inline constexpr const char* kRownumPointerType = "etq_rownum";
void registerRownumFunctions(sqlite3* db);

} // namespace etq::db
