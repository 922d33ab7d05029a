// What session SQL may not do on the embedded database. Sessions run the SQL of the module
// and of support staff (etiquetas-sql); the layer itself (the login check, the users
// table) runs its statements unrestricted through executeInternal().
//
// Refused to session SQL:
// - the users table ORBIS.USUARIO_SENHA: reading, writing, dropping, altering or putting a
//   trigger on it (its hashes are the layer's alone; an index reveals nothing);
// - ATTACH and DETACH (also what VACUUM INTO does inside), PRAGMA statements, VACUUM, and
//   load_extension (also switched off in the connection).
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlToken.h"
#include "db/SqliteBackend.h"

#include <sqlite3.h>

namespace etq::db {

namespace {

bool same(const char* a, const char* b)
{
    return a && b && sqlite3_stricmp(a, b) == 0;
}

// kUsersTable is "SCHEMA.TABLE".
bool isUsersTable(const char* database, const char* table)
{
    static const QByteArray full(kUsersTable);
    static const QByteArray schema = full.left(full.indexOf('.'));
    static const QByteArray name = full.mid(full.indexOf('.') + 1);
    return same(table, name.constData()) && (database == nullptr || same(database, schema.constData()));
}

[[noreturn]] void insufficientPrivileges(const QString& what)
{
    throw DbError(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(what));
}

} // namespace

int SqliteBackend::authorize(void* self, int action, const char* a1, const char* a2, const char* database,
                             const char* trigger)
{
    (void)trigger;
    const auto* backend = static_cast<const SqliteBackend*>(self);
    if (!backend->restricted_)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    // A PRAGMA statement is refused by its first word (refuseAdministrative). What reaches
    // the authorizer here are the read-only pragma functions (pragma_table_info(...)), which
    // SQLite itself uses while it alters a table; they have no side effects.
    case SQLITE_FUNCTION:
        return same(a2, "load_extension") ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_UPDATE:
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        return isUsersTable(database, a1) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_ALTER_TABLE:
        return isUsersTable(a1, a2) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
        return isUsersTable(database, a2) ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

QString SqliteBackend::administrativeWord(const QString& sqliteSql)
{
    const std::vector<Token> t = significantTokens(sqliteSql);
    if (t.empty())
        return {};
    for (const char* word : {"ATTACH", "DETACH", "VACUUM", "PRAGMA"})
        if (t.front().isWord(QString::fromLatin1(word)))
            return QString::fromLatin1(word);
    return {};
}

void SqliteBackend::refuseAdministrative(const QString& sqliteSql)
{
    const QString word = administrativeWord(sqliteSql);
    if (!word.isEmpty())
        insufficientPrivileges(word);
}

void SqliteBackend::checkNesting(const QString& sql)
{
    int depth = 0;
    for (const Token& t : tokenize(sql)) {
        if (t.isOp(u"(") || t.isWord(u"CASE")) {
            if (++depth > kMaxNesting)
                throw DbError(QStringLiteral("ORA-00900: invalid SQL statement: nested more than %1 levels deep")
                                  .arg(kMaxNesting));
        } else if ((t.isOp(u")") || t.isWord(u"END")) && depth > 0) {
            --depth;
        }
    }
}

} // namespace etq::db
