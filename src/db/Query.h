#pragma once
// A query component: SQL text as lines, named parameters (":NAME"; "::" is one
// literal colon and starts no parameter), open/execute, and a cursor over the rows.
// open() fetches every row while holding the connection's lock, then releases it.
#include "db/Field.h"
#include "db/DbError.h"
#include "db/Param.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace etq::db {

class Database;
class Connection;

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

class Query {
public:
    // Runs on the database component of that name, looked up when a statement runs.
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    explicit Query(Database& database);
    // Runs directly on a connection (host routines, tools).
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // --- SQL text. Every change closes the query and rebuilds the parameter list,
    //     keeping the values of names still present.
    QStringList sql() const { return sql_; }
    QString sqlText() const { return text_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void addSql(const QString& line);
    void clearSql();

    // --- Parameters, in order of first appearance; names compare ignoring case.
    const QVector<Param>& params() const { return params_; }
    bool hasParam(const QString& name) const;
    // Throws DbError when the text has no such parameter.
    void setParam(const QString& name, const QVariant& value);
    void setText(const QString& name, const QString& value);
    void setInteger(const QString& name, qint64 value);
    void setFloat(const QString& name, double value);
    void setDateTime(const QString& name, const QDateTime& value);
    void setNull(const QString& name);
    QVariant paramValue(const QString& name) const;

    // --- Running.
    void open();      // a statement that returns rows
    void execSQL();   // anything else (DML, DDL, blocks)
    void close();
    bool isOpen() const { return open_; }
    int rowsAffected() const { return rowsAffected_; }

    // --- Cursor.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return rows_.empty(); }
    int recordCount() const { return int(rows_.size()); }
    int recNo() const { return current_; }        // 0-based; -1 when empty
    void setRecNo(int row);
    // Moves to the first row whose fields (names separated by ";") equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, int options = 0);
    bool locate(const QString& fieldName, const QVariant& value, int options = 0);

    // --- Fields of the current row.
    const std::vector<FieldDef>& fields() const { return columns_; }
    int fieldIndex(const QString& name) const;   // -1 when absent (case-insensitive)
    Field fieldByName(const QString& name) const; // throws DbError when absent
    Field field(int index) const;
    QVariant value(int row, int column) const;

    Database* database() const;

private:
    friend class Field;
    friend class Database;
    Connection& resolveConnection() const;
    void rebuildParams();

    QString databaseName_;
    Database* database_ = nullptr;
    Connection* connection_ = nullptr;
    QStringList sql_;
    QString text_; // sql_ joined by line breaks, kept as sql_ changes
    QVector<Param> params_;
    std::vector<FieldDef> columns_;
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    bool open_ = false;
    bool eofFlag_ = true;
    bool bofFlag_ = true;
    int rowsAffected_ = 0;
};

} // namespace etq::db
