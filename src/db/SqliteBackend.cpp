#include "db/SqliteBackend.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleDate.h"
#include "db/PrivateFiles.h"
#include "db/SqlToken.h"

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

QString oracleText(const QString& sqliteText)
{
    if (sqliteText.startsWith(QLatin1String("ORA-")) || sqliteText.startsWith(QLatin1String("PLS-")))
        return sqliteText;
    static const QLatin1String numberCheck("CHECK constraint failed: ETQ_NUMBER:");
    if (sqliteText.startsWith(numberCheck))
        return QStringLiteral("ORA-01722: invalid number (column %1)").arg(sqliteText.mid(numberCheck.size()));
    static const struct {
        const char* prefix;
        const char* ora;
    } map[] = {
        {"no such table", "ORA-00942: table or view does not exist"},
        {"no such column", "ORA-00904: invalid identifier"},
        {"UNIQUE constraint failed", "ORA-00001: unique constraint violated"},
        {"NOT NULL constraint failed", "ORA-01400: cannot insert NULL"},
        {"no such function", "ORA-00904: invalid identifier"},
        {"not authorized", "ORA-01031: insufficient privileges"},
        {"access to ", "ORA-01031: insufficient privileges"},
        {"table", "ORA-00955: name is already used by an existing object"},
    };
    for (const auto& m : map) {
        if (!sqliteText.startsWith(QLatin1String(m.prefix)))
            continue;
        if (QLatin1String(m.prefix) == QLatin1String("table") && !sqliteText.contains(QLatin1String("already exists")))
            continue;
        return QLatin1String(m.ora) + QStringLiteral(" (") + sqliteText + QLatin1Char(')');
    }
    return sqliteText;
}

QVariant columnValue(sqlite3_stmt* stmt, int col, FieldKind kind)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (kind == FieldKind::DateTime)
            return fromDayNumber(double(sqlite3_column_int64(stmt, col)));
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        if (kind == FieldKind::DateTime)
            return fromDayNumber(sqlite3_column_double(stmt, col));
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT: {
        const int bytes = sqlite3_column_bytes(stmt, col);
        if (bytes == 0)
            return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)), bytes);
    }
    default: {
        const int bytes = sqlite3_column_bytes(stmt, col);
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)), bytes);
    }
    }
}

std::atomic<int> memoryCounter{0};

// How long a statement waits for another session's lock: ETQ_DB_BUSY_TIMEOUT_MS, else 10 s.
int defaultBusyTimeout()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ETQ_DB_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : 10000;
}

// The backend's own statements (pragmas, attaching a schema, savepoints, column lookups)
// run unrestricted, also when session SQL calls back into the layer (a host routine).
struct Unrestricted {
    bool& flag;
    bool saved;
    explicit Unrestricted(bool& f) : flag(f), saved(f) { flag = false; }
    ~Unrestricted() { flag = saved; }
};

void makeFilePrivate(const QString& path)
{
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        if (QFileInfo::exists(p))
            ::chmod(QFile::encodeName(p).constData(), S_IRUSR | S_IWUSR);
}

} // namespace

void makeColumnNamesUnique(std::vector<FieldDef>& columns)
{
    QHash<QString, int> seen; // lower-case name -> occurrences so far
    QSet<QString> taken;
    for (const FieldDef& c : columns)
        taken.insert(c.name.toLower());
    for (FieldDef& c : columns) {
        const QString key = c.name.toLower();
        int& count = seen[key];
        if (count > 0) {
            QString candidate;
            int suffix = count;
            do {
                candidate = c.name + QLatin1Char('_') + QString::number(suffix++);
            } while (taken.contains(candidate.toLower()));
            taken.insert(candidate.toLower());
            c.name = candidate;
        }
        ++count;
    }
}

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

[[noreturn]] void SqliteBackend::fail(const QString& context) const
{
    const int code = sqlite3_errcode(db_);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        failBusy();
    if (code == SQLITE_AUTH)
        throw DbError(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    QString text = oracleText(QString::fromUtf8(sqlite3_errmsg(db_)));
    if (!context.isEmpty())
        text += context;
    throw DbError(text);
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

// ------------------------------------------------------------ rewrite context

bool SqliteBackend::isHostFunction(const QString& upperName) const
{
    return connection_ && connection_->hasFunction(upperName);
}

bool SqliteBackend::isPackageVariable(const QString& upperName) const
{
    return connection_ && connection_->hasPackageVariable(upperName);
}

const QVector<SqliteBackend::ColumnInfo>& SqliteBackend::columnsOf(const QString& schema,
                                                                  const QString& table) const
{
    const QString key = schema + QLatin1Char('.') + table;
    auto it = columns_.find(key);
    if (it != columns_.end())
        return *it;
    Unrestricted unrestricted(restricted_);
    QVector<ColumnInfo> cols;
    QStringList candidates;
    if (!schema.isEmpty())
        candidates << schema;
    else
        candidates << QStringLiteral("temp") << QStringLiteral("main") << schemas();
    for (const QString& s : candidates) {
        if (!s.isEmpty() && !attached_.contains(s) && s != QLatin1String("main") && s != QLatin1String("temp"))
            continue;
        const QString sql = QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdentifier(s), quoteIdentifier(table));
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            cols.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))).toUpper(),
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))});
        }
        sqlite3_finalize(stmt);
        if (!cols.isEmpty())
            break;
    }
    return *columns_.insert(key, cols);
}

QString SqliteBackend::columnType(const QString& schema, const QString& table, const QString& column) const
{
    for (const ColumnInfo& c : columnsOf(schema, table))
        if (c.name == column)
            return c.type;
    return {};
}

QStringList SqliteBackend::tableColumns(const QString& schema, const QString& table) const
{
    QStringList names;
    for (const ColumnInfo& c : columnsOf(schema, table))
        names << c.name;
    return names;
}

// ------------------------------------------------------------ statements

std::shared_ptr<const Translation> SqliteBackend::translate(const QString& sql)
{
    auto it = translations_.find(sql);
    if (it != translations_.end() && it->version == version_)
        return it->translation;
    if (translations_.size() > 512)
        translations_.clear();
    auto tr = std::make_shared<const Translation>(translateOracle(sql, *this));
    translations_.insert(sql, CachedTranslation{tr, version_});
    return tr;
}

sqlite3_stmt* SqliteBackend::prepare(const QString& sql, bool* cached)
{
    // The layer's own statements pass the authorizer unrestricted: they are never cached,
    // so session SQL of the same text cannot reuse one.
    const bool shareable = restricted_;
    auto it = shareable ? statements_.find(sql) : statements_.end();
    if (it != statements_.end() && !sqlite3_stmt_busy(*it)) {
        *cached = true;
        return *it;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail();
    }
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("ORA-00911: invalid character (one statement at a time)"));
    }
    if (!stmt)
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement"));
    if (!shareable) {
        *cached = false;
    } else if (it == statements_.end()) {
        if (statements_.size() >= 128) {
            for (auto s = statements_.begin(); s != statements_.end();) {
                if (!sqlite3_stmt_busy(*s)) {
                    shapes_.remove(*s);
                    sqlite3_finalize(*s);
                    s = statements_.erase(s);
                } else {
                    ++s;
                }
            }
        }
        statements_.insert(sql, stmt);
        *cached = true;
    } else {
        *cached = false; // the cached one is running (a nested call): use a private one
    }
    return stmt;
}

void SqliteBackend::release(sqlite3_stmt* stmt, bool cached)
{
    if (cached) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

namespace {

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::UChar:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw DbError(QStringLiteral("ORA-01722: invalid number"));
        // Keys travel as floating point; a whole number binds as one, so a text column
        // stores "123" (as Oracle would), not "123.0".
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
            sqlite3_bind_int64(stmt, index, sqlite3_int64(d));
        else
            sqlite3_bind_double(stmt, index, d);
        return;
    }
    case QMetaType::QDateTime:
        sqlite3_bind_double(stmt, index, toDayNumber(v.toDateTime()));
        return;
    case QMetaType::QDate:
        sqlite3_bind_double(stmt, index, toDayNumber(QDateTime(v.toDate(), QTime(0, 0))));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray s = v.toString().toUtf8();
        if (s.isEmpty())
            sqlite3_bind_null(stmt, index); // Oracle: the empty text is NULL
        else
            sqlite3_bind_text(stmt, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

FieldKind fieldKindOf(ExprKind k)
{
    switch (k) {
    case ExprKind::Number: return FieldKind::Number;
    case ExprKind::Text: return FieldKind::Text;
    case ExprKind::Date: return FieldKind::DateTime;
    default: return FieldKind::Other;
    }
}

} // namespace

ResultSet SqliteBackend::run(const QString& sql, const std::shared_ptr<const Translation>& translation,
                             const QVector<Param>& params, bool last, bool internal)
{
    const Translation& tr = *translation;
    // Restricted while prepared and while stepped: SQLite prepares again when the schema
    // changed, and asks the authorizer again then.
    struct Restriction {
        bool& flag;
        bool saved;
        ~Restriction() { flag = saved; }
    } restriction{restricted_, restricted_};
    restricted_ = !internal;
    bool cached = false;
    sqlite3_stmt* stmt = prepare(sql, &cached);
    struct Releaser {
        SqliteBackend* self;
        sqlite3_stmt* stmt;
        bool cached;
        ~Releaser() { self->release(stmt, cached); }
    } releaser{this, stmt, cached};

    RownumCounters rownum(size_t(tr.rownumCounters), 0);
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        // The rewriter names its parameters ?1..?N.
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        const int index = name ? std::atoi(name + 1) : 0;
        if (index < 1 || index > tr.paramNames.size())
            continue;
        const QString& pname = tr.paramNames[index - 1];
        if (pname == QLatin1String(kRownumParam)) {
            sqlite3_bind_pointer(stmt, i, &rownum, kRownumPointerType, nullptr);
            continue;
        }
        // Callers mostly pass the parameters in the order of the text: try that place first.
        const Param* found = nullptr;
        if (index - 1 < params.size() && params[index - 1].name.compare(pname, Qt::CaseInsensitive) == 0)
            found = &params[index - 1];
        else
            for (const Param& p : params)
                if (p.name.compare(pname, Qt::CaseInsensitive) == 0) {
                    found = &p;
                    break;
                }
        bindValue(stmt, i, found ? found->value : QVariant());
    }

    ResultSet rs;
    const int cols = last ? sqlite3_column_count(stmt) : 0;
    // Names and kinds of a statement's columns depend on the statement only; they are
    // worked out on its first run and kept while the schema stays as it is.
    const ColumnShape* shape = nullptr;
    if (cached && cols > 0) {
        const auto known = shapes_.constFind(stmt);
        if (known != shapes_.cend() && known->translation.get() == &tr)
            shape = &*known;
    }
    ColumnShape fresh;
    if (!shape) {
        fresh.columns.resize(size_t(std::max(cols, 0)));
        fresh.kinds.assign(size_t(std::max(cols, 0)), ExprKind::Unknown);
        for (int c = 0; c < cols; ++c) {
            fresh.columns[size_t(c)].name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            const char* decl = sqlite3_column_decltype(stmt, c);
            ExprKind k = decl ? kindOfDeclaredType(QString::fromUtf8(decl)) : ExprKind::Unknown;
            if (k == ExprKind::Unknown && int(tr.columnKinds.size()) == cols)
                k = tr.columnKinds[size_t(c)];
            fresh.kinds[size_t(c)] = k;
            fresh.columns[size_t(c)].kind = k == ExprKind::Unknown ? FieldKind::Other : fieldKindOf(k);
        }
        makeColumnNamesUnique(fresh.columns);
        if (cached && cols > 0) {
            fresh.translation = translation;
            shape = &*shapes_.insert(stmt, std::move(fresh));
        } else {
            shape = &fresh;
        }
    }
    rs.columns = shape->columns;
    std::vector<ExprKind> declKinds = shape->kinds;
    for (int c = 0; c < cols; ++c) {
        // A parameter selected as it is has the type of its value.
        if (declKinds[size_t(c)] != ExprKind::Unknown || tr.columnParams.value(c).isEmpty())
            continue;
        ExprKind k = ExprKind::Unknown;
        for (const Param& p : params)
            if (p.name.compare(tr.columnParams[c], Qt::CaseInsensitive) == 0) {
                const int type = p.value.typeId();
                if (type == QMetaType::QDateTime || type == QMetaType::QDate)
                    k = ExprKind::Date;
                else if (type == QMetaType::QString)
                    k = ExprKind::Text;
            }
        declKinds[size_t(c)] = k;
        rs.columns[size_t(c)].kind = k == ExprKind::Unknown ? FieldKind::Other : fieldKindOf(k);
    }
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail();
        if (!cols)
            continue;
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            FieldDef& def = rs.columns[size_t(c)];
            if (declKinds[size_t(c)] == ExprKind::Unknown && def.kind == FieldKind::Other) {
                // Typed by the first value that is not NULL.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT: def.kind = FieldKind::Number; break;
                case SQLITE_TEXT: def.kind = FieldKind::Text; break;
                case SQLITE_BLOB: def.kind = FieldKind::Other; declKinds[size_t(c)] = ExprKind::Text; break;
                default: break;
                }
            }
            row[size_t(c)] = columnValue(stmt, c, def.kind);
        }
        rs.rows.push_back(std::move(row));
    }
    for (int c = 0; c < cols; ++c) {
        // A column that only held NULLs: Oracle types a NULL expression as text.
        if (declKinds[size_t(c)] == ExprKind::Unknown && rs.columns[size_t(c)].kind == FieldKind::Other)
            rs.columns[size_t(c)].kind = FieldKind::Text;
    }
    rs.rowsAffected = sqlite3_stmt_readonly(stmt) ? 0 : int(sqlite3_changes(db_));
    return rs;
}

ResultSet SqliteBackend::execute(const QString& sql, const QVector<Param>& params)
{
    return executeAs(sql, params, false);
}

ResultSet SqliteBackend::executeInternal(const QString& sql, const QVector<Param>& params)
{
    return executeAs(sql, params, true);
}

void SqliteBackend::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = std::max(0, milliseconds);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

ResultSet SqliteBackend::executeAs(const QString& sql, const QVector<Param>& params, bool internal)
{
    checkNesting(sql);
    const std::shared_ptr<const Translation> shared = translate(sql); // held: running may clear the cache
    const Translation& tr = *shared;
    switch (tr.kind) {
    case Translation::Kind::Noop:
        return {};
    case Translation::Kind::Commit:
        commit();
        return {};
    case Translation::Kind::Rollback:
        rollback();
        return {};
    case Translation::Kind::CreateSequence:
        sequences_->create(tr.sequence);
        return {};
    case Translation::Kind::DropSequence:
        sequences_->drop(tr.sequence.schema, tr.sequence.name);
        currentValues_.remove(tr.sequence.schema.isEmpty() ? tr.sequence.name
                                                           : tr.sequence.schema + QLatin1Char('.') + tr.sequence.name);
        return {};
    case Translation::Kind::Statement:
        break;
    }
    if (!tr.createSchema.isEmpty())
        ensureSchema(tr.createSchema, true);
    for (const QString& q : tr.qualifiers)
        if (q != tr.createSchema)
            ensureSchema(q, false);
    ResultSet rs;
    try {
        for (int i = 0; i < tr.statements.size(); ++i) {
            if (!internal)
                refuseAdministrative(tr.statements[i]);
            rs = run(tr.statements[i], shared, params, i == tr.statements.size() - 1, internal);
        }
    } catch (...) {
        if (tr.isDdl)
            schemaChanged();
        throw;
    }
    if (tr.isDdl)
        schemaChanged();
    return rs;
}

bool SqliteBackend::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

// Transactions start as writers: a transaction that began as a reader and later wants to
// write cannot wait for another station's write to end (its snapshot would be stale), so
// it would fail at once. Taking the write lock first makes it wait, up to the busy timeout.
void SqliteBackend::beginWriting()
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

[[noreturn]] void SqliteBackend::failBusy() const
{
    throw DbError(QStringLiteral("ORA-00054: resource busy: waited %1 ms for the write lock of the database %2, "
                                 "which another session holds; try again")
                      .arg(busyTimeoutMs_)
                      .arg(location_));
}

void SqliteBackend::startTransaction()
{
    if (inTransaction())
        throw DbError(QStringLiteral("A transaction is already active"));
    beginWriting();
}

void SqliteBackend::commit()
{
    owningSavepoint_.clear();
    if (inTransaction())
        exec(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback()
{
    owningSavepoint_.clear();
    if (inTransaction())
        exec(QStringLiteral("ROLLBACK"));
}

void SqliteBackend::savepoint(const QString& name)
{
    if (!inTransaction()) {
        beginWriting();
        owningSavepoint_ = name;
    }
    try {
        exec(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name));
    } catch (const DbError&) {
        if (name == owningSavepoint_)
            rollback();
        throw;
    }
}

void SqliteBackend::releaseSavepoint(const QString& name)
{
    exec(QStringLiteral("RELEASE ") + quoteIdentifier(name));
    if (name == owningSavepoint_)
        commit();
}

void SqliteBackend::rollbackToSavepoint(const QString& name)
{
    exec(QStringLiteral("ROLLBACK TO ") + quoteIdentifier(name));
    exec(QStringLiteral("RELEASE ") + quoteIdentifier(name));
    if (name == owningSavepoint_)
        rollback();
}

// ------------------------------------------------------------ sequences

qint64 SqliteBackend::nextValue(const QString& qualifiedName)
{
    const int dot = int(qualifiedName.lastIndexOf(u'.'));
    const qint64 value = sequences_->next(dot < 0 ? QString() : qualifiedName.left(dot), qualifiedName.mid(dot + 1));
    currentValues_.insert(qualifiedName, value);
    return value;
}

qint64 SqliteBackend::currentValue(const QString& qualifiedName) const
{
    auto it = currentValues_.find(qualifiedName);
    if (it == currentValues_.end())
        throw DbError(QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session")
                          .arg(qualifiedName));
    return *it;
}

} // namespace etq::db
