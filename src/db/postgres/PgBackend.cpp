/*
 * Runs the program's SQL on PostgreSQL through libpq and reports it the way Oracle would. execute
 * takes each statement through a translation cached per text and version_, pushes pending session
 * settings, creates missing schemas, and wraps the run in a savepoint when a transaction is open.
 * Data statements use a cache of prepared statements and everything else uses PQexecParams; both
 * read text-format results into QVariant rows. Server errors become DbError messages with ORA-
 * codes. version_ rises on DDL, native scripts and reconnection, which invalidates cached
 * translations and prepared statements.
 */
#include "db/postgres/PgBackend.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlToken.h"
#include "db/postgres/PgValues.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>

namespace etq::db {

using pg::bindValue;
using pg::Bound;
using pg::kindOfType;
using pg::textValue;

namespace {

// Clears the result when its scope ends, so results are freed on the paths where fail throws too.
struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

// For example "PKG.COUNTER" becomes "etq.pkg.counter".
QString settingName(const QString& qualifiedName)
{
    return QStringLiteral("etq.") + qualifiedName.toLower();
}

// The cause of a failed connection in the words the station's error texts use.
DbError connectError(const QString& location, const QString& message)
{
    // Chooses the error by substrings of libpq's message: failed authentication or an unknown
    // role, a missing database, or refused permission on the database. Anything else is reported
    // as an unreachable server with the message attached.
    const QString m = message.trimmed();
    if (m.contains(QLatin1String("password authentication failed")) ||
        m.contains(QLatin1String("no password supplied")) || m.contains(QLatin1String("role \"")) ||
        m.contains(QLatin1String("authentication failed")))
        return DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    if (m.contains(QLatin1String("database \"")) && m.contains(QLatin1String("does not exist")))
        return DbError(QStringLiteral("ORA-12514: the database named in %1 does not exist on the server (%2)")
                           .arg(location, m));
    if (m.contains(QLatin1String("permission denied for database")))
        return DbError(QStringLiteral("ORA-01045: the user may not connect to the database (%1)").arg(m));
    return DbError(QStringLiteral("ORA-12541: the database server of %1 does not answer (%2)").arg(location, m));
}

// Maps a SQLSTATE to an Oracle-style prefix. A message that already starts with ORA- gets none, so
// its code is not doubled. State 55000 is mapped only for currval messages, every class 08 state
// maps to ORA-03113, and unknown states give an empty string.
QString oracleCode(const QByteArray& state, const QString& message)
{
    if (message.startsWith(QLatin1String("ORA-")))
        return {};
    static const struct {
        const char* state;
        const char* ora;
    } map[] = {
        {"22012", "ORA-01476: divisor is equal to zero"},
        {"22P02", "ORA-01722: invalid number"},
        {"42P01", "ORA-00942: table or view does not exist"},
        {"3F000", "ORA-00942: table or view does not exist"},
        {"42703", "ORA-00904: invalid identifier"},
        {"42883", "ORA-00904: invalid identifier"},
        {"23505", "ORA-00001: unique constraint violated"},
        {"23502", "ORA-01400: cannot insert NULL"},
        {"23503", "ORA-02291: integrity constraint violated"},
        {"42501", "ORA-01031: insufficient privileges"},
        {"42P07", "ORA-00955: name is already used by an existing object"},
        {"42710", "ORA-01920: name conflicts with another user or role name"},
        {"42601", "ORA-00900: invalid SQL statement"},
        {"22003", "ORA-01438: value larger than specified precision allowed for this column"},
        {"22001", "ORA-12899: value too large for column"},
        {"22008", "ORA-01847: invalid date"},
        {"22007", "ORA-01841: invalid date"},
        {"40P01", "ORA-00060: deadlock detected while waiting for resource"},
        {"40001", "ORA-08177: can't serialize access for this transaction"},
        {"55P03", "ORA-00054: resource busy"},
        {"57014", "ORA-01013: user requested cancel of current operation"},
        {"57P01", "ORA-03113: end-of-file on communication channel"},
    };
    for (const auto& m : map)
        if (state == m.state)
            return QString::fromLatin1(m.ora);
    if (state == "55000" && message.contains(QLatin1String("currval")))
        return QStringLiteral("ORA-08002: sequence CURRVAL is not yet defined in this session");
    if (state.startsWith("08"))
        return QStringLiteral("ORA-03113: end-of-file on communication channel");
    return {};
}

} // namespace

// The location without a password, whichever way it was written.
QString locationWithoutPassword(const QString& location)
{
    QString s = location;
    if (s.startsWith(QLatin1String("postgresql://")) || s.startsWith(QLatin1String("postgres://"))) {
        // user:password@ before the host, which may be a socket folder written as %2F... (no
        // host a URL parser accepts, so the text is cut as it stands).
        static const QRegularExpression userInfo(QStringLiteral("^(postgres(?:ql)?://[^:@/?#]*):[^@/?#]*@"));
        s.replace(userInfo, QStringLiteral("\\1@"));
        static const QRegularExpression query(QStringLiteral("([?&])password=[^&]*&?"));
        s.replace(query, QStringLiteral("\\1"));
        if (s.endsWith(u'?') || s.endsWith(u'&'))
            s.chop(1);
        return s;
    }
    // In keyword form the password pair, whether quoted with backslash escapes or bare, is removed
    // and simplified() closes the gap: "host=h password='a b' dbname=d" becomes "host=h dbname=d".
    static const QRegularExpression keyword(QStringLiteral("\\bpassword\\s*=\\s*('([^'\\\\]|\\\\.)*'|\\S*)"));
    return s.replace(keyword, QString()).simplified();
}

bool isPostgresLocation(const QString& location)
{
    // A URL prefix, or a host, dbname or service keyword at the start or after whitespace, marks
    // the text as a PostgreSQL location.
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://")) ||
           location.contains(QRegularExpression(QStringLiteral("(^|\\s)(host|dbname|service)\\s*=")));
}

// The user name is trimmed and upper-cased, and that form is both kept in user_ and sent as the
// login.
PgBackend::PgBackend(const QString& location, const QString& user, const QString& password)
    : location_(locationWithoutPassword(location)), user_(user.trimmed().toUpper())
{
    // The options set the schema path, date style, numeric locale, float digits and message level
    // for the session before any statement runs.
    QString options = QStringLiteral("-c search_path=etq,pg_catalog,public -c DateStyle=ISO -c lc_numeric=C "
                                     "-c extra_float_digits=3 -c client_min_messages=warning");
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // The zone id is appended to the space-separated options only when it is a single word of
    // letters, digits, "_", "/", "+" or "-"; otherwise the server's zone stays.
    if (!zone.isEmpty() && QRegularExpression(QStringLiteral("^[A-Za-z0-9_/+-]+$")).match(QString::fromLatin1(zone)).hasMatch())
        options += QStringLiteral(" -c TimeZone=") + QString::fromLatin1(zone);
    // The full location, password included, goes to libpq as dbname with expand_dbname set, so
    // libpq reads it as a connection string; location_ keeps only the password-free form for
    // messages. These arrays must stay alive through PQconnectdbParams because keys and values
    // point into them.
    const QByteArray dbname = location.toUtf8();
    const QByteArray userBytes = user_.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    const QByteArray optionBytes = options.toUtf8();
    std::vector<const char*> keys{"dbname", "application_name", "connect_timeout", "options"};
    std::vector<const char*> values{dbname.constData(), "etiquetas", "10", optionBytes.constData()};
    // user and password are passed only for a non-empty user; otherwise the location or libpq's
    // defaults decide, and user_ is read back from the session below.
    if (!user_.isEmpty()) {
        keys.push_back("user");
        values.push_back(userBytes.constData());
        keys.push_back("password");
        values.push_back(passwordBytes.constData());
    }
    // libpq finds the end of both arrays by these null entries.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_)
        throw DbError(QStringLiteral("ORA-12541: out of memory connecting to %1").arg(location_));
    // On failure the half-open handle is finished and conn_ nulled before the mapped error is
    // thrown.
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw connectError(location_, message);
    }
    PQsetClientEncoding(conn_, "UTF8");
    if (user_.isEmpty())
        user_ = QString::fromUtf8(PQuser(conn_));
    refreshSearchPath();
}

// Rebuilds the session's search_path from the schemas present now: etq, pg_catalog and public
// first, then every other schema by name, leaving out schemas starting with "pg_",
// information_schema and the listed ones. With false, set_config keeps the value for the session.
// It runs after connecting, after reconnecting and after execute creates a schema.
void PgBackend::refreshSearchPath()
{
    // Unqualified names reach every schema of the database, as the host's public synonyms do;
    // the compatibility schema comes first.
    ResultGuard guard{exec(QStringLiteral(
        "SELECT set_config('search_path', string_agg(quote_ident(nspname), ', ' ORDER BY o, nspname), false) FROM ("
        "SELECT 'etq' nspname, 0 o UNION ALL SELECT 'pg_catalog', 1 UNION ALL SELECT 'public', 2 UNION ALL "
        "SELECT nspname, 3 FROM pg_namespace WHERE nspname NOT IN ('etq', 'public', 'information_schema') "
        "AND nspname NOT LIKE 'pg\\_%' AND nspname NOT IN (SELECT unnest(ARRAY['oracle','dbms_alert','dbms_assert',"
        "'dbms_output','dbms_pipe','dbms_random','dbms_sql','dbms_utility','plunit','plvchr','plvdate','plvlex',"
        "'plvstr','plvsubst','utl_file']))) s"))};
}

PgBackend::~PgBackend()
{
    if (conn_)
        PQfinish(conn_);
}

// translate and run use this connection for package variables and host functions; until bind is
// called those lookups answer false or an empty value.
void PgBackend::bind(Connection& connection)
{
    connection_ = &connection;
}

// Never returns. The message loses libpq's "ERROR:" prefix and everything after its first line. A
// lost connection takes precedence over any SQLSTATE, and 55P03 gets the lock wording. Otherwise a
// mapped code is put in front: state 22012 with "division by zero" becomes "ORA-01476: divisor is
// equal to zero (division by zero)".
[[noreturn]] void PgBackend::fail(PGresult* result, const QString& sql) const
{
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)).trimmed();
    if (message.startsWith(QLatin1String("ERROR:")))
        message = message.mid(6).trimmed();
    const int newline = int(message.indexOf(u'\n'));
    if (newline > 0)
        message = message.left(newline).trimmed();
    QByteArray state = result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    if (PQstatus(conn_) == CONNECTION_BAD) {
        throw DbError(QStringLiteral("ORA-03113: end-of-file on communication channel: the connection to the "
                                     "database server was lost; the statement was not applied (%1)")
                          .arg(message.isEmpty() ? QStringLiteral("server closed the connection") : message));
    }
    if (state == "55P03")
        throw lockNotAvailable(message);
    const QString ora = oracleCode(state, message);
    if (ora.isEmpty())
        throw DbError(message);
    throw DbError(QStringLiteral("%1 (%2)").arg(ora, message));
}

// A timeout message reports the configured wait, such as "waited 500 ms for a lock"; when
// lockTimeoutMs_ is negative the wait is left out. Other 55P03 messages keep the server's text.
DbError PgBackend::lockNotAvailable(const QString& message) const
{
    if (message.contains(QLatin1String("lock timeout")))
        return DbError(QStringLiteral("ORA-00054: resource busy: waited %1for a lock on the database %2, "
                                      "which another session holds; try again")
                           .arg(lockTimeoutMs_ >= 0 ? QStringLiteral("%1 ms ").arg(lockTimeoutMs_) : QString())
                           .arg(location_));
    return DbError(QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified (%1)").arg(message));
}

void PgBackend::ensureConnected()
{
    if (PQstatus(conn_) == CONNECTION_OK)
        return;
    // The server went away (restart, network): reopen the session once; what it held
    // (an open transaction) is gone, and the statement that found out has failed already.
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DbError(QStringLiteral("ORA-03114: not connected: the database server at %1 cannot be reached (%2)")
                          .arg(location_, QString::fromUtf8(PQerrorMessage(conn_)).trimmed()));
    PQsetClientEncoding(conn_, "UTF8");
    // Transactions opened by savepoint, pushed settings and prepared statements belonged to the
    // old session. So the list is emptied, the settings are marked for pushing, and version_ is
    // raised so cached translations and prepared statements are not reused.
    implicitTransactions_.clear();
    settingsDirty_ = true;
    ++version_;
    refreshSearchPath();
}

// Runs one statement through PQexecParams with text results; when values is given, the four
// vectors must be equally long. A null QByteArray is sent as SQL NULL, while an empty non-null one
// is sent as an empty string. The caller owns the returned result; on any status other than
// command or tuples OK the result is cleared and fail throws.
PGresult* PgBackend::exec(const QString& sql, const QVector<QByteArray>* values, const QVector<unsigned>* types,
                          const QVector<int>* lengths, const QVector<int>* formats)
{
    const QByteArray text = sql.toUtf8();
    const int n = values ? int(values->size()) : 0;
    std::vector<const char*> pointers(size_t(n), nullptr);
    for (int i = 0; i < n; ++i)
        pointers[size_t(i)] = (*values)[i].isNull() ? nullptr : (*values)[i].constData();
    PGresult* r = PQexecParams(conn_, text.constData(), n, n ? reinterpret_cast<const Oid*>(types->constData()) : nullptr,
                               n ? pointers.data() : nullptr, n ? lengths->constData() : nullptr,
                               n ? formats->constData() : nullptr, 0);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ResultGuard guard{r};
        fail(r, sql);
    }
    return r;
}

// Only text starting with SELECT, INSERT, UPDATE, DELETE or WITH, in any case, is counted; run
// sends these through the prepared-statement cache.
static bool isDataStatement(const QString& sql)
{
    static const QRegularExpression first(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return first.match(sql).hasMatch();
}

// Outside a transaction a single DEALLOCATE ALL drops every prepared statement. Inside one, each
// name is deallocated on its own and the results are not checked. On a bad connection the map is
// only emptied.
void PgBackend::forgetPrepared()
{
    if (!prepared_.isEmpty() && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE)
        PQclear(PQexec(conn_, "DEALLOCATE ALL"));
    else if (!prepared_.isEmpty() && PQstatus(conn_) == CONNECTION_OK)
        for (const QByteArray& name : std::as_const(prepared_))
            PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
    prepared_.clear();
}

// Keeps one server-side prepared statement per SQL text and parameter type list. The key is the
// UTF-8 text, a NUL, and the raw bytes of the type OIDs, so the same text bound with other types
// is prepared separately. Names run etq_1, etq_2 and so on, and the whole cache is dropped when
// version_ has moved or 256 statements are held.
PGresult* PgBackend::execPrepared(const QString& sql, const QVector<QByteArray>& values,
                                  const QVector<unsigned>& types, const QVector<int>& lengths,
                                  const QVector<int>& formats)
{
    // A change of the session's schema or routines (or a reopened session) starts afresh.
    if (preparedVersion_ != version_ || prepared_.size() >= 256) {
        forgetPrepared();
        preparedVersion_ = version_;
    }
    const QByteArray text = sql.toUtf8();
    const int n = int(values.size());
    QByteArray key = text;
    key.append('\0').append(reinterpret_cast<const char*>(types.constData()), n * qsizetype(sizeof(unsigned)));
    std::vector<const char*> pointers(size_t(n), nullptr);
    for (int i = 0; i < n; ++i)
        pointers[size_t(i)] = values[i].isNull() ? nullptr : values[i].constData();
    for (int attempt = 0;; ++attempt) {
        auto it = prepared_.constFind(key);
        QByteArray name;
        if (it != prepared_.cend()) {
            name = it.value();
        } else {
            name = "etq_" + QByteArray::number(++preparedCount_);
            PGresult* p = PQprepare(conn_, name.constData(), text.constData(), n,
                                    n ? reinterpret_cast<const Oid*>(types.constData()) : nullptr);
            ResultGuard prepared{p};
            if (!p || PQresultStatus(p) != PGRES_COMMAND_OK)
                fail(p, sql);
            prepared_.insert(key, name);
        }
        PGresult* r = PQexecPrepared(conn_, name.constData(), n, n ? pointers.data() : nullptr,
                                     n ? lengths.constData() : nullptr, n ? formats.constData() : nullptr, 0);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return r;
        ResultGuard guard{r};
        // A table changed under the statement by another session ("cached plan must not change
        // result type"): prepared again, once, where no transaction was spoilt by the failure.
        const QByteArray state = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
        if (state == "0A000" || state == "26000") {
            prepared_.remove(key);
            // Outside a transaction the stale statement is deallocated and the loop prepares the
            // text again under a new name. A second failure, or one inside a transaction, reaches
            // fail.
            if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE) {
                PQclear(PQexec(conn_, ("DEALLOCATE " + name).constData()));
                if (attempt == 0)
                    continue;
            }
        }
        fail(r, sql);
    }
}

// Runs sql and frees the result at once; only a failure, thrown by exec, matters here.
void PgBackend::execSimple(const QString& sql)
{
    ResultGuard guard{exec(sql)};
}

// Sends the text as it stands, without translation or parameters, through PQexec, which accepts
// several statements in one string and an empty string. version_ rises afterwards because the text
// may have changed schemas or routines.
void PgBackend::executeNative(const QString& sql)
{
    ensureConnected();
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    ResultGuard guard{r};
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        fail(r, sql);
    ++version_;
}

// Every parameter is sent as text with type 0, so the server infers its type. NULL cells become
// invalid QVariants, and other cells are converted from text by textValue according to their
// column type.
std::vector<std::vector<QVariant>> PgBackend::queryNative(const QString& sql, const QStringList& params)
{
    ensureConnected();
    QVector<QByteArray> values;
    QVector<unsigned> types;
    QVector<int> lengths;
    QVector<int> formats;
    for (const QString& p : params) {
        values << p.toUtf8();
        types << 0;
        lengths << int(values.last().size());
        formats << 0;
    }
    ResultGuard guard{exec(sql, &values, &types, &lengths, &formats)};
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < PQntuples(guard.r); ++r) {
        std::vector<QVariant> row;
        for (int c = 0; c < PQnfields(guard.r); ++c) {
            FieldKind kind;
            row.push_back(PQgetisnull(guard.r, r, c)
                              ? QVariant()
                              : textValue(PQgetvalue(guard.r, r, c), PQgetlength(guard.r, r, c),
                                          PQftype(guard.r, c), &kind));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns the SCRAM-SHA-256 verifier that libpq computes for role and password; the buffer libpq
// allocated is freed after it has been copied.
QString PgBackend::encryptPassword(const QString& role, const QString& password)
{
    char* verifier = PQencryptPasswordConn(conn_, password.toUtf8().constData(), role.toUtf8().constData(),
                                           "scram-sha-256");
    if (!verifier)
        throw DbError(QStringLiteral("Cannot encrypt the password of %1: %2")
                          .arg(role, QString::fromUtf8(PQerrorMessage(conn_)).trimmed()));
    const QString out = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return out;
}

// PQescapeLiteral returns the text already wrapped in quotes and escaped; it is copied into a
// QString and the libpq buffer is freed.
QString PgBackend::quoteLiteral(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    char* quoted = PQescapeLiteral(conn_, bytes.constData(), size_t(bytes.size()));
    if (!quoted)
        throw DbError(QString::fromUtf8(PQerrorMessage(conn_)));
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

// Only stored here; pushSettings sends every stored value to the server before the next translated
// statement.
void PgBackend::packageVariableSet(const QString& qualifiedName, const QVariant& value)
{
    settings_.insert(qualifiedName, value);
    settingsDirty_ = true;
}

// Negative values count as 0, which pushSettings sends as 1 ms. The new timeout is pushed at once
// rather than with the next statement.
void PgBackend::setBusyTimeout(int milliseconds)
{
    lockTimeoutMs_ = std::max(0, milliseconds);
    settingsDirty_ = true;
    ensureConnected();
    pushSettings();
}

// Does nothing unless a change, a rollback or a reconnection marked the settings dirty. The lock
// timeout goes first in its own call, then all package values go in one SELECT: two values give
// "SELECT set_config($1, $2, false), set_config($3, $4, false)", with name and text bound in
// pairs. A null value is sent as an empty string and a double in its shortest round-trip form.
void PgBackend::pushSettings()
{
    if (!settingsDirty_)
        return;
    if (lockTimeoutMs_ >= 0) {
        // lock_timeout 0 would wait for ever: the shortest wait there is stands for "none".
        const QByteArray ms = QByteArray::number(std::max(1, lockTimeoutMs_));
        const QVector<QByteArray> values{ms};
        const QVector<unsigned> types{0};
        const QVector<int> lengths{int(ms.size())};
        const QVector<int> formats{0};
        ResultGuard guard{exec(QStringLiteral("SELECT set_config('lock_timeout', $1, false)"), &values, &types,
                               &lengths, &formats)};
    }
    if (settings_.isEmpty()) {
        settingsDirty_ = false;
        return;
    }
    // Outside a transaction the values stay; inside one they are pushed again after a rollback.
    QStringList calls;
    QVector<QByteArray> values;
    QVector<unsigned> types;
    QVector<int> lengths;
    QVector<int> formats;
    for (auto it = settings_.cbegin(); it != settings_.cend(); ++it) {
        const QVariant& v = it.value();
        QString text;
        if (v.isValid() && !v.isNull())
            text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                                                    : v.toString();
        calls << QStringLiteral("set_config($%1, $%2, false)").arg(values.size() + 1).arg(values.size() + 2);
        values << settingName(it.key()).toUtf8() << text.toUtf8();
        types << 0 << 0;
        lengths << int(values[values.size() - 2].size()) << int(values.last().size());
        formats << 0 << 0;
    }
    ResultGuard guard{exec(QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), &values, &types, &lengths,
                           &formats)};
    settingsDirty_ = false;
}

// Translations are cached by exact SQL text and reused only while version_ is unchanged; once
// there are more than 512 entries, the cache is emptied whole. The name callbacks consult the
// bound connection when translating, so a cached translation reflects the package variables and
// functions that existed then.
std::shared_ptr<const PgTranslation> PgBackend::translate(const QString& sql)
{
    auto it = translations_.find(sql);
    if (it != translations_.end() && it->version == version_)
        return it->translation;
    if (translations_.size() > 512)
        translations_.clear();
    PgRewriteNames names;
    names.isPackageVariable = [this](const QString& n) { return connection_ && connection_->hasPackageVariable(n); };
    names.isHostFunction = [this](const QString& n) { return connection_ && connection_->hasFunction(n); };
    auto tr = std::make_shared<const PgTranslation>(translateForPostgres(sql, names));
    translations_.insert(sql, Cached{tr, version_});
    return tr;
}

// Binds parameters in the order of tr.params. A name starting with "@" reads that package variable
// from the connection, any other name takes the first caller parameter with the same name ignoring
// case, and an unmatched name binds NULL.
ResultSet PgBackend::run(const PgTranslation& tr, const QVector<Param>& params)
{
    QVector<QByteArray> values;
    QVector<unsigned> types;
    QVector<int> lengths;
    QVector<int> formats;
    for (const QString& name : tr.params) {
        QVariant value;
        if (name.startsWith(u'@')) {
            value = connection_ ? connection_->packageVariable(name.mid(1)) : QVariant();
        } else {
            for (const Param& p : params)
                if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                    value = p.value;
                    break;
                }
        }
        const Bound b = bindValue(value);
        values << (b.null ? QByteArray() : b.value);
        types << b.type;
        lengths << int(b.value.size());
        formats << b.format;
    }
    // Non-DDL data statements use the prepared-statement cache; DDL and every other statement run
    // unprepared.
    ResultGuard guard{!tr.isDdl && isDataStatement(tr.sql) ? execPrepared(tr.sql, values, types, lengths, formats)
                                                           : exec(tr.sql, &values, &types, &lengths, &formats)};
    PGresult* r = guard.r;
    ResultSet rs;
    const int cols = PQnfields(r);
    rs.columns.resize(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        // For example "total" is reported as "TOTAL", while a quoted "Total" keeps its case.
        QString name = QString::fromUtf8(PQfname(r, c));
        // Unquoted names come back folded to lower case; Oracle reports them in upper case.
        if (name == name.toLower())
            name = name.toUpper();
        rs.columns[size_t(c)].name = name;
        rs.columns[size_t(c)].kind = kindOfType(PQftype(r, c));
        if (PQftype(r, c) == 705) // unknown: a NULL or a literal selected as it is
            rs.columns[size_t(c)].kind = FieldKind::Text;
    }
    const int rows = PQntuples(r);
    rs.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        // NULL cells keep the default QVariant that the row starts with.
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, i, c))
                continue;
            FieldKind kind;
            row[size_t(c)] = textValue(PQgetvalue(r, i, c), PQgetlength(r, i, c), PQftype(r, c), &kind);
        }
        rs.rows.push_back(std::move(row));
    }
    // An empty count from PQcmdTuples reads as 0.
    rs.rowsAffected = QByteArray(PQcmdTuples(r)).toInt();
    makeColumnNamesUnique(rs.columns);
    return rs;
}

// Transaction-control translations are handed to commit and rollback, and no-ops give an empty
// result; only the Statement kind goes on to run.
ResultSet PgBackend::execute(const QString& sql, const QVector<Param>& params)
{
    ensureConnected();
    const std::shared_ptr<const PgTranslation> shared = translate(sql);
    const PgTranslation& tr = *shared;
    switch (tr.kind) {
    case PgTranslation::Kind::Noop:
        return {};
    case PgTranslation::Kind::Commit:
        commit();
        return {};
    case PgTranslation::Kind::Rollback:
        rollback();
        return {};
    case PgTranslation::Kind::Statement:
        break;
    }
    pushSettings();
    // Each schema a translation names is created at most once per backend and then added to the
    // search path; knownSchemas_ keeps the CREATE from being repeated.
    for (const QString& schema : tr.schemas) {
        if (knownSchemas_.contains(schema))
            continue;
        execSimple(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + quoteIdentifier(schema.toLower()));
        knownSchemas_.insert(schema);
        refreshSearchPath();
    }
    // Inside a transaction a failed statement undoes only itself, as in Oracle (PostgreSQL
    // would abort the whole transaction).
    const bool guarded = inTransaction();
    if (guarded)
        execSimple(QStringLiteral("SAVEPOINT etq_statement"));
    ResultSet rs;
    try {
        rs = run(tr, params);
    } catch (...) {
        // A lost session is left alone. A failure while undoing is swallowed, so the statement's
        // own error is the one rethrown.
        if (guarded && PQstatus(conn_) == CONNECTION_OK) {
            try {
                execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT etq_statement"));
                execSimple(QStringLiteral("RELEASE SAVEPOINT etq_statement"));
            } catch (const DbError&) {
            }
            settingsDirty_ = true;
        }
        // DDL raises version_ whether it succeeded or failed, so nothing cached before it is
        // reused.
        if (tr.isDdl)
            ++version_;
        throw;
    }
    if (guarded)
        execSimple(QStringLiteral("RELEASE SAVEPOINT etq_statement"));
    if (tr.isDdl)
        ++version_;
    return rs;
}

// An aborted transaction (INERROR) and a command in progress also count as open, so commit and
// rollback still end them.
bool PgBackend::inTransaction() const
{
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void PgBackend::startTransaction()
{
    ensureConnected();
    if (inTransaction())
        throw DbError(QStringLiteral("A transaction is already active"));
    execSimple(QStringLiteral("BEGIN"));
}

void PgBackend::commit()
{
    // Transactions opened by savepoint end with this commit, so their names are forgotten; with no
    // transaction open nothing is sent.
    implicitTransactions_.clear();
    if (inTransaction())
        execSimple(QStringLiteral("COMMIT"));
}

void PgBackend::rollback()
{
    implicitTransactions_.clear();
    if (inTransaction()) {
        execSimple(QStringLiteral("ROLLBACK"));
        settingsDirty_ = true;
    }
}

void PgBackend::savepoint(const QString& name)
{
    ensureConnected();
    if (!inTransaction()) {
        // PostgreSQL keeps savepoints only inside a transaction: the block gets one of its own,
        // which is all the savepoint it needs (undone by ROLLBACK, kept by COMMIT).
        execSimple(QStringLiteral("BEGIN"));
        implicitTransactions_ << name;
        return;
    }
    // The name is lower-cased and quoted here just as in the release and rollback calls, so all
    // three refer to the same savepoint.
    execSimple(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name.toLower()));
}

// For a name that opened an implicit transaction, releasing means committing, and every entry with
// that name is removed. Any other name releases a real savepoint.
void PgBackend::releaseSavepoint(const QString& name)
{
    if (implicitTransactions_.removeAll(name) > 0) {
        // A COMMIT of a failed transaction would roll it back and still answer success.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            execSimple(QStringLiteral("ROLLBACK"));
            settingsDirty_ = true;
            throw DbError(QStringLiteral("ORA-02091: transaction rolled back: a statement of the block failed"));
        }
        execSimple(QStringLiteral("COMMIT"));
        return;
    }
    execSimple(QStringLiteral("RELEASE SAVEPOINT ") + quoteIdentifier(name.toLower()));
}

// Rolling back to an implicit savepoint ends its whole transaction. Otherwise the savepoint is
// released after the rollback to it, so it does not stay open.
void PgBackend::rollbackToSavepoint(const QString& name)
{
    settingsDirty_ = true;
    if (implicitTransactions_.removeAll(name) > 0) {
        execSimple(QStringLiteral("ROLLBACK"));
        return;
    }
    execSimple(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quoteIdentifier(name.toLower()));
    execSimple(QStringLiteral("RELEASE SAVEPOINT ") + quoteIdentifier(name.toLower()));
}

// Does nothing for other backends. Runs the compatibility script, embedded as a Qt resource, as
// one native batch while holding the connection's lock and a server advisory lock. The same
// advisory key is unlocked on both the failing and the succeeding path, and routinesChanged is
// called afterwards.
void preparePostgresDatabase(Connection& connection)
{
    auto* pg = dynamic_cast<PgBackend*>(&connection.backend());
    if (!pg)
        return;
    QFile file(QStringLiteral(":/etq/db/postgres/oracle_compat.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("oracle_compat.sql is missing from the program"));
    std::lock_guard lock(connection.lock());
    // One session prepares a database at a time (extension and operators are created once).
    pg->executeNative(QStringLiteral("SELECT pg_advisory_lock(764301)"));
    try {
        pg->executeNative(QString::fromUtf8(file.readAll()));
    } catch (...) {
        pg->executeNative(QStringLiteral("SELECT pg_advisory_unlock(764301)"));
        throw;
    }
    pg->executeNative(QStringLiteral("SELECT pg_advisory_unlock(764301)"));
    connection.backend().routinesChanged();
}

} // namespace etq::db
