#pragma once
// What the parts of SqliteBackend (SqliteBackend.cpp, SqliteStatements.cpp, ...) share and
// nothing else needs: values crossing the C API, SQLite's messages in Oracle's words, and
// the guard under which the backend runs its own statements.
#include "db/Field.h"
#include "db/OracleRewriter.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace etq::db::sqliteimpl {

// SQLite's message as the Oracle error a caller expects (SqliteErrors.cpp).
QString oracleText(const QString& sqliteText);

// A parameter's value bound to a statement, and a column's value read back as the kind
// of its column (SqliteValues.cpp).
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v);
QVariant columnValue(sqlite3_stmt* stmt, int col, FieldKind kind);
FieldKind fieldKindOf(ExprKind k);

// The backend's own statements (pragmas, attaching a schema, savepoints, column lookups)
// run unrestricted, also when session SQL calls back into the layer (a host routine).
struct Unrestricted {
    bool& flag;
    bool saved;
    explicit Unrestricted(bool& f) : flag(f), saved(f) { flag = false; }
    ~Unrestricted() { flag = saved; }
};

} // namespace etq::db::sqliteimpl
