#pragma once
// The interface every database backend implements. The Connection above it serialises
// calls (its lock is held around each one), runs anonymous blocks and keeps the host
// routines; a backend runs single statements written in Oracle's dialect.
#include "db/DbError.h"
#include "db/OracleFormat.h"
#include "db/Param.h"
#include "db/ResultSet.h"

#include <QHash>

#include <QString>
#include <QVariant>
#include <QVector>

namespace etq::db {

class Connection;

class Backend {
public:
    virtual ~Backend() = default;

    // Called once by the Connection that owns the backend, before any statement.
    virtual void bind(Connection& connection) = 0;

    virtual QString location() const = 0;

    // Runs one statement (not a block). Parameters are matched by name ignoring case;
    // a name without a value binds NULL.
    virtual ResultSet execute(const QString& sql, const QVector<Param>& params) = 0;

    // Runs a statement of the layer itself (the login check, the users table), past the
    // restrictions that session SQL has. Never reached by SQL a session supplies.
    virtual ResultSet executeInternal(const QString& sql, const QVector<Param>& params) { return execute(sql, params); }

    // How long a statement waits for another session's lock before it fails (ORA-00054).
    virtual void setBusyTimeout(int milliseconds) { (void)milliseconds; }

    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // Savepoints around an anonymous block, so a failing block leaves nothing behind.
    virtual void savepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;

    // The host's routines or package variables changed (names the SQL may now use).
    virtual void routinesChanged() = 0;

    // A package variable got a value. A server backend hands it to the session, where the
    // database's own logic (a trigger) reads it; the embedded one needs nothing.
    virtual void packageVariableSet(const QString& qualifiedName, const QVariant& value) {}

    // Session NLS settings, as ALTER SESSION SET sets them ("NLS_NUMERIC_CHARACTERS" =
    // ",."). The numeric characters are what D and G of a TO_CHAR / TO_NUMBER mask stand
    // for when the call names none.
    void setNlsParameter(const QString& upperName, const QString& value)
    {
        if (upperName == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
            if (value.size() != 2 || value[0] == value[1] || value[0].isDigit() || value[1].isDigit() ||
                value[0] == u'+' || value[0] == u'-' || value[0] == u'<' || value[0] == u'>')
                throw DbError(QStringLiteral("ORA-12705: Cannot access NLS data files or invalid environment "
                                             "specified (NLS_NUMERIC_CHARACTERS '%1')")
                                  .arg(value));
            numericCharacters_ = {value[0], value[1]};
        }
        nls_.insert(upperName, value);
    }
    QString nlsParameter(const QString& upperName) const { return nls_.value(upperName); }
    NumericCharacters numericCharacters() const { return numericCharacters_; }

private:
    QHash<QString, QString> nls_;
    NumericCharacters numericCharacters_;
};

} // namespace etq::db
