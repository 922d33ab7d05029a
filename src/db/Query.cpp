/*
 * Implements Query: SQL text with its parameter list, running a statement, and a cursor over the
 * fetched rows. A query reaches a connection in one of three ways: a Connection given directly, a
 * Database given at construction, or a database name that is looked up and attached on the first
 * run. open() and execSQL() hold the connection's lock only around execute. open() keeps the whole
 * result in columns_ and rows_, and the cursor methods then move current_ and the eof/bof flags
 * over that copy without touching the connection again.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "db/SqlToken.h"

#include <QDateTime>

namespace etq::db {

Query::Query(const QString& databaseName) : databaseName_(databaseName) {}

Query::Query(Database& database) : databaseName_(database.name()), database_(&database)
{
    database.attach(this);
}

Query::Query(Connection& connection) : connection_(&connection) {}

Query::~Query()
{
    close();
    // Only a query bound to a Database, either at construction or by resolveConnection, was
    // attached, so only such a query detaches.
    if (database_)
        database_->detach(this);
}

// ------------------------------------------------------------ SQL text

void Query::setSql(const QStringList& lines)
{
    // Changing the text makes any open result stale, so the rows are dropped before the new text
    // is stored.
    close();
    sql_ = lines;
    rebuildParams();
}

void Query::setSql(const QString& text)
{
    // Splits on line feeds only, so a "\r" stays at the end of its line.
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString& line)
{
    close();
    sql_ << line;
    rebuildParams();
}

void Query::clearSql()
{
    setSql(QStringList{});
}

void Query::rebuildParams()
{
    // text_ is rebuilt here, so sqlText() matches sql_ after every setter.
    text_ = sql_.join(QLatin1Char('\n'));
    QVector<Param> rebuilt;
    // Example: with ":A" bound to 5 and the text changed to use ":b" then ":a", the list becomes b
    // (invalid QVariant), then a (5). Order follows the new text, values carry over by name
    // ignoring case, and names gone from the text lose their values.
    for (const QString& name : parameterNames(sqlText())) {
        Param p{name, {}};
        for (const Param& old : std::as_const(params_))
            if (old.name.compare(name, Qt::CaseInsensitive) == 0)
                p.value = old.value;
        rebuilt.push_back(p);
    }
    params_ = rebuilt;
}

// ------------------------------------------------------------ parameters

bool Query::hasParam(const QString& name) const
{
    for (const Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    for (Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::setText(const QString& name, const QString& value)
{
    // An empty string is bound as NULL; setParam binds a value as given.
    setParam(name, value.isEmpty() ? QVariant() : QVariant(value));
}

void Query::setInteger(const QString& name, qint64 value)
{
    setParam(name, QVariant(qlonglong(value)));
}

void Query::setFloat(const QString& name, double value)
{
    setParam(name, QVariant(value));
}

void Query::setDateTime(const QString& name, const QDateTime& value)
{
    // A missing date stays a date: a NULL of no type is ambiguous where Oracle's functions
    // take either a date or a number (TRUNC, ROUND) on a server.
    setParam(name, value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>()));
}

void Query::setNull(const QString& name)
{
    setParam(name, QVariant());
}

QVariant Query::paramValue(const QString& name) const
{
    for (const Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// ------------------------------------------------------------ running

Database* Query::database() const
{
    // A query with only a name just looks the name up here and does not attach; only
    // resolveConnection binds the query.
    if (database_)
        return database_;
    if (connection_)
        return nullptr;
    return Database::find(databaseName_);
}

Connection& Query::resolveConnection() const
{
    if (connection_)
        return *connection_;
    if (!database_) {
        Database* found = Database::find(databaseName_);
        if (!found)
            throw DbError(QStringLiteral("Database '%1' not found").arg(databaseName_));
        // The first successful lookup is cached, even from a const method. The query then stays on
        // that Database and attaches, so the destructor detaches it.
        auto* self = const_cast<Query*>(this);
        self->database_ = found;
        found->attach(self);
    }
    return database_->connection();
}

void Query::open()
{
    close();
    Connection& connection = resolveConnection();
    ResultSet rs;
    {
        // The lock covers only the execute call; rs is complete before the lock is released.
        std::lock_guard lock(connection.lock());
        rs = connection.execute(sqlText(), params_);
    }
    // A statement with no result columns, such as an UPDATE, fails here and the query stays
    // closed; execSQL runs such statements.
    if (rs.columns.empty())
        throw DbError(QStringLiteral("Error creating cursor handle: the statement returns no rows"));
    columns_ = std::move(rs.columns);
    rows_ = std::move(rs.rows);
    rowsAffected_ = rs.rowsAffected;
    open_ = true;
    // With rows, the cursor starts on row 0 with bof true and eof false. With none, current_ is -1
    // and both flags are true.
    current_ = rows_.empty() ? -1 : 0;
    eofFlag_ = rows_.empty();
    bofFlag_ = true;
}

void Query::execSQL()
{
    close();
    Connection& connection = resolveConnection();
    ResultSet rs;
    {
        std::lock_guard lock(connection.lock());
        rs = connection.execute(sqlText(), params_);
    }
    // The query stays closed with no rows; only rowsAffected() reports the statement.
    rowsAffected_ = rs.rowsAffected;
}

void Query::close()
{
    open_ = false;
    columns_.clear();
    rows_.clear();
    current_ = -1;
    eofFlag_ = true;
    bofFlag_ = true;
}

// ------------------------------------------------------------ cursor

void Query::first()
{
    current_ = rows_.empty() ? -1 : 0;
    bofFlag_ = true;
    eofFlag_ = rows_.empty();
}

void Query::next()
{
    // From the last row, next() sets eof but leaves current_ on that row. Example: with 3 rows at
    // row 2, next() keeps current_ at 2 and sets eof.
    if (eofFlag_)
        return;
    if (current_ + 1 < int(rows_.size())) {
        ++current_;
        bofFlag_ = false;
    } else {
        eofFlag_ = true;
    }
}

void Query::prior()
{
    // At row 0 or -1, prior() only sets bof and does not move. eof is cleared only by an actual
    // move back.
    if (current_ > 0) {
        --current_;
        eofFlag_ = false;
    } else {
        bofFlag_ = true;
    }
}

void Query::last()
{
    // With no rows, current_ becomes -1 and bof is true.
    current_ = int(rows_.size()) - 1;
    eofFlag_ = true;
    bofFlag_ = rows_.empty();
}

bool Query::eof() const
{
    return eofFlag_;
}

bool Query::bof() const
{
    return bofFlag_;
}

void Query::setRecNo(int row)
{
    // An out-of-range row throws instead of setting a flag; a valid row clears both flags.
    if (row < 0 || row >= int(rows_.size()))
        throw DbError(QStringLiteral("Record %1 out of range").arg(row));
    current_ = row;
    eofFlag_ = false;
    bofFlag_ = false;
}

namespace {

bool locateMatch(const QVariant& field, const QVariant& wanted, int options)
{
    // An invalid variant, a null value and an empty wanted string all count as NULL. Two NULLs
    // match, and a NULL never matches a value. Example: locating "" finds a row whose field is
    // NULL.
    const bool fieldNull = !field.isValid() || field.isNull();
    const bool wantedNull = !wanted.isValid() || wanted.isNull() ||
                            (wanted.typeId() == QMetaType::QString && wanted.toString().isEmpty());
    if (fieldNull || wantedNull)
        return fieldNull && wantedNull;
    // If either side is a date, both sides are converted with toDateTime and compared as dates.
    if (field.typeId() == QMetaType::QDateTime || wanted.typeId() == QMetaType::QDateTime)
        return field.toDateTime() == wanted.toDateTime();
    const bool numericField = field.typeId() == QMetaType::LongLong || field.typeId() == QMetaType::Double ||
                              field.typeId() == QMetaType::Int;
    const bool numericWanted = wanted.typeId() == QMetaType::LongLong || wanted.typeId() == QMetaType::Double ||
                               wanted.typeId() == QMetaType::Int || wanted.typeId() == QMetaType::UInt ||
                               wanted.typeId() == QMetaType::ULongLong;
    // Numbers compare as doubles when both sides convert, so int 5 matches double 5.0. When either
    // side fails to convert, such as "abc" against 5, the comparison falls through to text, and
    // the options apply only to that text comparison.
    if (numericField || numericWanted) {
        bool ok1 = false, ok2 = false;
        const double a = field.toDouble(&ok1), b = wanted.toDouble(&ok2);
        if (ok1 && ok2)
            return a == b;
    }
    const QString a = field.toString(), b = wanted.toString();
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options & LocatePartialKey)
        return a.startsWith(b, cs);
    return a.compare(b, cs) == 0;
}

} // namespace

bool Query::locate(const QString& fieldNames, const QVariantList& values, int options)
{
    // Empty pieces are dropped, so "A;;B" names two fields; each name is trimmed before lookup.
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DbError(QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    std::vector<int> idx;
    for (const QString& n : names) {
        const int i = fieldIndex(n.trimmed());
        if (i < 0)
            throw DbError(QStringLiteral("Field '%1' not found").arg(n.trimmed()));
        idx.push_back(i);
    }
    // Scans from the first row, not from the current one. When nothing matches, the cursor and
    // flags stay as they were.
    for (int r = 0; r < int(rows_.size()); ++r) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k)
            all = locateMatch(rows_[size_t(r)][size_t(idx[k])], values[int(k)], options);
        if (all) {
            current_ = r;
            eofFlag_ = false;
            bofFlag_ = false;
            return true;
        }
    }
    return false;
}

bool Query::locate(const QString& fieldName, const QVariant& value, int options)
{
    return locate(fieldName, QVariantList{value}, options);
}

// ------------------------------------------------------------ fields

int Query::fieldIndex(const QString& name) const
{
    // The first column with the name wins.
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::fieldByName(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(*this, i);
}

Field Query::field(int index) const
{
    if (index < 0 || index >= int(columns_.size()))
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return Field(*this, index);
}

// An out-of-range row or column gives an invalid QVariant instead of throwing as field() does.
QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(columns_.size()))
        return {};
    return rows_[size_t(row)][size_t(column)];
}

} // namespace etq::db
