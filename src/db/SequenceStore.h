#pragma once
// Sequences of an embedded database, kept in a file of their own (or an in-memory
// database of their own) and drawn through a handle of their own in autocommit: a NEXTVAL
// is committed at once, whatever the caller's transaction does afterwards, as Oracle's
// sequences are. A rolled-back box therefore never gives its number to the next box, and
// the caller's open transaction never blocks a number for another station.
#include "db/OracleRewriter.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace etq::db {

class SequenceStore {
public:
    // path: a file path or an SQLite URI (for the in-memory databases).
    explicit SequenceStore(const QString& path);
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    void create(const SequenceDef& def);
    // schema may be empty (an unqualified name finds the sequence in any schema).
    void drop(const QString& schema, const QString& name);
    qint64 next(const QString& schema, const QString& name);

private:
    sqlite3_stmt* statement(const char* sql);
    QString resolveSchema(const QString& schema, const QString& name);
    [[noreturn]] void fail() const;

    sqlite3* db_ = nullptr;
    QHash<const char*, sqlite3_stmt*> statements_;
};

} // namespace etq::db
