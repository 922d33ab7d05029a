// Running a statement on SQLite: the translation cache, the prepared-statement cache, and a
// run (parameters bound, rows read with the kinds of their columns).
#include "db/SqliteBackend.h"

#include "db/DbError.h"
#include "db/SqliteBackendInternal.h"

#include <sqlite3.h>

#include <cstdlib>

namespace etq::db {

using namespace sqliteimpl;

// ------------------------------------------------------------ statements

SqliteBackend::CachedTranslation SqliteBackend::translate(const QString& sql)
{
    // The cache is keyed by the exact SQL text. An entry made under another version_ is translated
    // again.
    auto it = translations_.find(sql);
    if (it != translations_.end() && it->version == version_)
        return *it;
    // A text that was translated once passed this check already.
    checkNesting(sql);
    // Past 512 texts the whole cache is dropped. Translations already handed out stay alive
    // through their shared pointers.
    if (translations_.size() > 512)
        translations_.clear();
    CachedTranslation entry{std::make_shared<const Translation>(translateOracle(sql, *this)), version_};
    // This records the index of the first statement with an administrative word; executeAs refuses
    // session SQL at that index.
    for (int i = 0; i < entry.translation->statements.size(); ++i)
        if (!administrativeWord(entry.translation->statements[i]).isEmpty()) {
            entry.firstAdministrative = i;
            break;
        }
    translations_.insert(sql, entry);
    return entry;
}

sqlite3_stmt* SqliteBackend::prepare(const QString& sql, bool* cached)
{
    // The layer's own statements pass the authorizer unrestricted: they are never cached,
    // so session SQL of the same text cannot reuse one.
    const bool shareable = restricted_;
    // Only restricted (session) lookups consult the cache.
    auto it = shareable ? statements_.find(sql) : statements_.end();
    // A cached statement that is still stepping, because a nested call is running it, cannot be
    // reset underneath its caller. A new one is prepared instead.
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
        // On failure the statement may be null. fail throws with SQLite's message mapped to
        // Oracle's.
        fail();
    }
    // Anything after the first statement other than whitespace or one semicolon is refused.
    // "SELECT 1 ;" passes; "SELECT 1; SELECT 2" does not.
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("ORA-00911: invalid character (one statement at a time)"));
    }
    // Text with no statement in it (empty, or only a comment) prepares successfully to a null
    // statement.
    if (!stmt)
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement"));
    if (!shareable) {
        *cached = false;
    } else if (it == statements_.end()) {
        // At 128 entries, every idle statement is finalized and its shape dropped. Busy ones stay,
        // since a caller is still stepping them.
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
        // The reset and the cleared bindings leave no pointer to this run's ROWNUM counters bound
        // to the statement after the run.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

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
    // The layer's own statements run unrestricted. Restriction puts the previous value back on
    // every exit, including a throw.
    restricted_ = !internal;
    bool cached = false;
    sqlite3_stmt* stmt = prepare(sql, &cached);
    // Releaser resets or finalizes the statement on every exit, also when fail() throws mid-step.
    struct Releaser {
        SqliteBackend* self;
        sqlite3_stmt* stmt;
        bool cached;
        ~Releaser() { self->release(stmt, cached); }
    } releaser{this, stmt, cached};

    // There is one counter per ROWNUM block, all zero. They are bound by pointer below and live
    // only for this call.
    RownumCounters rownum(size_t(tr.rownumCounters), 0);
    const int count = sqlite3_bind_parameter_count(stmt);
    // Only the last statement of a translation returns rows; earlier ones run for their effect.
    const int cols = last ? sqlite3_column_count(stmt) : 0;
    // Where the statement's parameters come from and the names and kinds of its columns
    // depend on the statement only; they are worked out on its first run and kept while
    // the schema stays as it is.
    const StatementShape* shape = nullptr;
    if (cached) {
        const auto known = shapes_.constFind(stmt);
        // A stored shape is reused only if it was made for this very Translation object with the
        // same column count. A retranslated text gets a new object, so the shape is rebuilt.
        if (known != shapes_.cend() && known->translation.get() == &tr && int(known->columns.size()) == cols)
            shape = &*known;
    }
    StatementShape fresh;
    if (!shape) {
        // For SQLite's parameter i, places[i-1] holds the index into tr.paramNames, kRownum, or
        // kUnbound.
        fresh.places.assign(size_t(std::max(count, 0)), StatementShape::kUnbound);
        for (int i = 1; i <= count; ++i) {
            // The rewriter names its parameters ?1..?N.
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            // A name "?3" gives atoi("3") = 3, which is paramNames[2]. An unnamed or out-of-range
            // parameter stays unbound and so is NULL.
            const int index = name ? std::atoi(name + 1) : 0;
            if (index < 1 || index > tr.paramNames.size())
                continue;
            fresh.places[size_t(i - 1)] =
                tr.paramNames[index - 1] == QLatin1String(kRownumParam) ? StatementShape::kRownum : index - 1;
        }
        fresh.columns.resize(size_t(std::max(cols, 0)));
        fresh.kinds.assign(size_t(std::max(cols, 0)), ExprKind::Unknown);
        for (int c = 0; c < cols; ++c) {
            fresh.columns[size_t(c)].name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            const char* decl = sqlite3_column_decltype(stmt, c);
            // Only a plain table column has a declared type. Other expressions fall back to the
            // rewriter's column kinds when those cover every column.
            ExprKind k = decl ? kindOfDeclaredType(QString::fromUtf8(decl)) : ExprKind::Unknown;
            if (k == ExprKind::Unknown && int(tr.columnKinds.size()) == cols)
                k = tr.columnKinds[size_t(c)];
            fresh.kinds[size_t(c)] = k;
            fresh.columns[size_t(c)].kind = k == ExprKind::Unknown ? FieldKind::Other : fieldKindOf(k);
        }
        makeColumnNamesUnique(fresh.columns);
        // An uncached statement's shape lives in fresh for this call only.
        if (cached) {
            fresh.translation = translation;
            shape = &*shapes_.insert(stmt, std::move(fresh));
        } else {
            shape = &fresh;
        }
    }
    for (int i = 1; i <= count; ++i) {
        const int place = shape->places[size_t(i - 1)];
        if (place == StatementShape::kUnbound)
            continue;
        if (place == StatementShape::kRownum) {
            sqlite3_bind_pointer(stmt, i, &rownum, kRownumPointerType, nullptr);
            continue;
        }
        const QString& pname = tr.paramNames[place];
        // Callers mostly pass the parameters in the order of the text: try that place first.
        const Param* found = nullptr;
        // With params [A, B] and pname "B" at place 1, the first test finds it without a search. A
        // name not passed at all binds NULL.
        if (place < params.size() && params[place].name.compare(pname, Qt::CaseInsensitive) == 0)
            found = &params[place];
        else
            for (const Param& p : params)
                if (p.name.compare(pname, Qt::CaseInsensitive) == 0) {
                    found = &p;
                    break;
                }
        bindValue(stmt, i, found ? found->value : QVariant());
    }

    ResultSet rs;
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
        // Statements without columns are stepped to completion for their effect.
        if (!cols)
            continue;
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            FieldDef& def = rs.columns[size_t(c)];
            // An untyped column takes its kind from its first non-NULL value. Integers and reals
            // make it Number, text makes it Text, and a blob stays Other but is marked Text in
            // declKinds so later rows do not retype it. A NULL leaves the decision to the next
            // row.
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
    // Read-only statements report 0, because sqlite3_changes still counts the last write.
    rs.rowsAffected = sqlite3_stmt_readonly(stmt) ? 0 : int(sqlite3_changes(db_));
    return rs;
}

ResultSet SqliteBackend::execute(const QString& sql, const QVector<Param>& params)
{
    // Session SQL runs restricted, and its administrative statements are refused.
    return executeAs(sql, params, false);
}

ResultSet SqliteBackend::executeInternal(const QString& sql, const QVector<Param>& params)
{
    return executeAs(sql, params, true);
}

ResultSet SqliteBackend::executeAs(const QString& sql, const QVector<Param>& params, bool internal)
{
    const CachedTranslation translated = translate(sql);
    const std::shared_ptr<const Translation>& shared = translated.translation; // held: running may clear the cache
    const Translation& tr = *shared;
    // Kinds other than Statement are carried out by the backend itself, with no SQLite statement.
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
        // The key must match the form nextValue stores: "S" without a schema, "HR.S" with one.
        currentValues_.remove(tr.sequence.schema.isEmpty() ? tr.sequence.name
                                                           : tr.sequence.schema + QLatin1Char('.') + tr.sequence.name);
        return {};
    case Translation::Kind::Statement:
        break;
    }
    // Only the schema the statement creates is ensured with true; other referenced schemas are
    // ensured with false.
    if (!tr.createSchema.isEmpty())
        ensureSchema(tr.createSchema, true);
    for (const QString& q : tr.qualifiers)
        if (q != tr.createSchema)
            ensureSchema(q, false);
    ResultSet rs;
    try {
        for (int i = 0; i < tr.statements.size(); ++i) {
            // The refusal comes only at firstAdministrative, so statements before it have already
            // run by then.
            if (!internal && i == translated.firstAdministrative)
                refuseAdministrative(tr.statements[i]);
            // Each run overwrites rs; the caller gets the last statement's result.
            rs = run(tr.statements[i], shared, params, i == tr.statements.size() - 1, internal);
        }
    } catch (...) {
        // The schema is marked changed on failure too, since a DDL batch may have partly applied.
        if (tr.isDdl)
            schemaChanged();
        throw;
    }
    if (tr.isDdl)
        schemaChanged();
    return rs;
}

} // namespace etq::db
