// Opening a database (a directory of schema files, or memory), its settings, and the
// schemas attached as statements name them.
#include "db/SqliteBackend.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleDate.h"
#include "db/PrivateFiles.h"
#include "db/SqlToken.h"
#include "db/SqliteBackendInternal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QMutex>

#include <sqlite3.h>

#include <atomic>
#include <cmath>

#include <sys/stat.h>

namespace etq::db {

namespace {

// In-memory databases of this process and their schemas, so that a second connection
// (a login check) sees the same data.
QMutex& memoryMutex()
{
    static QMutex m;
    return m;
}
QHash<QString, QSet<QString>>& memorySchemas()
{
    static QHash<QString, QSet<QString>> h;
    return h;
}

QString memoryUri(const QString& name, const QString& schema)
{
    return QStringLiteral("file:/%1-%2?vfs=memdb").arg(name, schema);
}

std::atomic<int> memoryCounter{0};

// How long a statement waits for another session's lock: ETQ_DB_BUSY_TIMEOUT_MS, else 10 s.
int defaultBusyTimeout()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ETQ_DB_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : 10000;
}

void makeFilePrivate(const QString& path)
{
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        if (QFileInfo::exists(p))
            ::chmod(QFile::encodeName(p).constData(), S_IRUSR | S_IWUSR);
}

} // namespace

using namespace sqliteimpl;

SqliteBackend::SqliteBackend(const QString& location, Open mode) : create_(mode == Open::Create)
{
    {
        quint64 nonce = 0;
        // The process, a counter and a random part: unique on this machine and beyond.
        nonce = QRandomGenerator::system()->generate64();
        static std::atomic<quint64> sessions{0};
        sessionId_ = QStringLiteral("%1-%2-%3")
                         .arg(QCoreApplication::applicationPid())
                         .arg(++sessions)
                         .arg(nonce, 16, 16, QLatin1Char('0'));
    }
    QString mainPath;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
    if (location == QLatin1String(":memory:") || location.startsWith(QLatin1String("mem:"))) {
        memory_ = true;
        memoryName_ = location.startsWith(QLatin1String("mem:"))
                          ? location.mid(4)
                          : QStringLiteral("etq-%1").arg(++memoryCounter);
        location_ = QStringLiteral("mem:") + memoryName_;
        mainPath = memoryUri(memoryName_, QStringLiteral("MAIN"));
    } else {
        dir_ = QDir(location);
        if (create_) {
            if (!dir_.exists() && !QDir().mkpath(location))
                throw DbError(QStringLiteral("Cannot create the database directory %1").arg(location));
            makePrivate(location);
        } else if (!QFileInfo(dir_.filePath(QStringLiteral("main.db"))).isFile()) {
            // Opening never makes a database: a mistyped path must not become an empty one.
            throw DbError(QStringLiteral("ORA-01034: %1 is not a database (it holds no main.db); "
                                         "only an init creates one").arg(location));
        }
        dir_.makeAbsolute();
        location_ = dir_.absolutePath();
        mainPath = dir_.filePath(QStringLiteral("main.db"));
    }
    if (sqlite3_open_v2(mainPath.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(location, text));
    }
    if (!memory_ && create_)
        makeFilePrivate(mainPath); // before the WAL files exist: they take this file's mode
    sqlite3_extended_result_codes(db_, 0);
    busyTimeoutMs_ = defaultBusyTimeout();
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // Session SQL loads no code into the process and cannot corrupt the schema records.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // "X" is a name, never a string: a misspelt quoted column must be an error.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    exec(QStringLiteral("PRAGMA temp_store = MEMORY")); // DUAL lives there: no temporary file
    if (!memory_) {
        exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    exec(QStringLiteral("CREATE TEMP TABLE DUAL (DUMMY VARCHAR2(1))"));
    exec(QStringLiteral("INSERT INTO temp.DUAL VALUES ('X')"));
    registerSqliteFunctions(db_, this);
    const QString sequencesPath = dir_.filePath(QStringLiteral("sequences.sqlite"));
    const bool newSequences = !memory_ && !QFileInfo::exists(sequencesPath);
    registerRownumFunctions(db_);
    sequences_ = std::make_unique<SequenceStore>(memory_ ? memoryUri(memoryName_, QStringLiteral("ETQ_SEQUENCES"))
                                                         : sequencesPath);
    if (newSequences)
        makeFilePrivate(sequencesPath);

    // Attach every schema that exists already.
    QStringList existing;
    if (memory_) {
        QMutexLocker lock(&memoryMutex());
        auto& set = memorySchemas()[memoryName_];
        existing = QStringList(set.begin(), set.end());
    } else {
        for (const QFileInfo& fi : dir_.entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
            if (fi.completeBaseName().compare(QLatin1String("main"), Qt::CaseInsensitive) != 0)
                existing << fi.completeBaseName().toUpper();
        }
    }
    existing.sort();
    for (const QString& s : existing)
        attach(s);
    if (!memory_) {
        if (create_)
            makePrivate(location_);
        else
            warnIfOpenToOthers(location_);
    }
    sqlite3_set_authorizer(db_, &SqliteBackend::authorize, this);
}

SqliteBackend::~SqliteBackend()
{
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
    if (db_)
        sqlite3_close_v2(db_);
}

void SqliteBackend::bind(Connection& connection)
{
    connection_ = &connection;
}

void SqliteBackend::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = std::max(0, milliseconds);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

void SqliteBackend::exec(const QString& sql)
{
    Unrestricted unrestricted(restricted_);
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            sqlite3_free(err);
            failBusy();
        }
        const QString text = err ? QString::fromUtf8(err) : QStringLiteral("error");
        sqlite3_free(err);
        throw DbError(oracleText(text));
    }
}

QString SqliteBackend::schemaPath(const QString& schema) const
{
    return memory_ ? memoryUri(memoryName_, schema) : dir_.filePath(schema + QStringLiteral(".db"));
}

void SqliteBackend::attach(const QString& schema)
{
    Unrestricted unrestricted(restricted_);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2", -1, &stmt, nullptr) != SQLITE_OK)
        fail();
    const QString path = schemaPath(schema);
    const bool isNew = !memory_ && !QFileInfo::exists(path);
    const QByteArray pathUtf8 = path.toUtf8();
    const QByteArray name = schema.toUtf8();
    sqlite3_bind_text(stmt, 1, pathUtf8.constData(), int(pathUtf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(QStringLiteral(" (schema %1)").arg(schema));
    attached_.insert(schema);
    if (isNew)
        makeFilePrivate(path); // a new schema's file, before its WAL files exist
    if (!memory_) {
        exec(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(quoteIdentifier(schema)));
        exec(QStringLiteral("PRAGMA %1.synchronous = NORMAL").arg(quoteIdentifier(schema)));
    } else {
        QMutexLocker lock(&memoryMutex());
        memorySchemas()[memoryName_].insert(schema);
    }
}

bool SqliteBackend::ensureSchema(const QString& schema, bool create)
{
    if (schema.isEmpty() || attached_.contains(schema))
        return true;
    if (schema == QLatin1String("MAIN") || schema == QLatin1String("TEMP"))
        return true;
    // A name that is no schema (often a table alias before a column) is not looked up
    // again for a while; any DDL here forgets the answer, and another program's new
    // schema is seen after two seconds at the latest.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!create) {
        const auto missing = missingSchemas_.constFind(schema);
        if (missing != missingSchemas_.cend() && now - *missing < 2000)
            return false;
    }
    bool exists;
    if (memory_) {
        QMutexLocker lock(&memoryMutex());
        exists = memorySchemas().value(memoryName_).contains(schema);
    } else {
        exists = QFileInfo::exists(schemaPath(schema));
    }
    if (!exists && !create) {
        missingSchemas_.insert(schema, now);
        return false;
    }
    for (const QChar c : schema)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'))
            throw DbError(QStringLiteral("ORA-01918: user '%1' does not exist").arg(schema));
    // A schema joins the connection outside a transaction (DDL commits in Oracle too).
    if (inTransaction())
        commit();
    attach(schema);
    return true;
}

void SqliteBackend::executeNative(const QString& sql)
{
    exec(sql);
    schemaChanged();
}

QStringList SqliteBackend::schemas() const
{
    QStringList list(attached_.begin(), attached_.end());
    list.sort();
    return list;
}

void SqliteBackend::schemaChanged()
{
    ++version_;
    columns_.clear();
    missingSchemas_.clear();
    shapes_.clear();
}

} // namespace etq::db
