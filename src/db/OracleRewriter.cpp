/*
 * Dispatches one tokenised Oracle statement on its first word. Rewriter::run sets the
 * Translation's kind and flags and appends SQLite text built by the rewriter's expr, select,
 * objectName, targetSql and create/alter helpers. translateOracle first turns any "(+)" outer
 * joins into ANSI joins and then runs a Rewriter over the result. isAnonymousBlock works on the
 * raw characters, reading only the first word.
 */
#include "db/OracleRewriter.h"

#include "db/OuterJoins.h"
#include "db/rewriter/Rewriter.h"

namespace etq::db {

namespace rewrite {

// Statements: the dispatch on the first word, and DML.
Translation Rewriter::run()
{
    // An empty token list has nothing to run, so it is reported as Noop.
    if (t_.empty()) {
        out_.kind = Translation::Kind::Noop;
        return out_;
    }
    // Only a leading Word is upper-cased; a leading operator such as "(" leaves this empty, and
    // the query branch below picks it up.
    const QString first = t_[0].type == TokenType::Word ? t_[0].text.toUpper() : QString();
    if (first == QLatin1String("CREATE")) {
        out_.isDdl = true;
        int i = 1;
        // OR REPLACE is consumed before the modifiers so the view, sequence and trigger creators
        // receive it as a flag.
        bool orReplace = false;
        if (word(i, "OR") && word(i + 1, "REPLACE")) {
            orReplace = true;
            i += 2;
        }
        // Modifiers are skipped in any order and number; "CREATE GLOBAL TEMPORARY TABLE t" leaves
        // i on TABLE, which each creator receives.
        while (word(i, "GLOBAL") || word(i, "TEMPORARY") || word(i, "TEMP") || word(i, "UNIQUE") || word(i, "BITMAP") ||
               word(i, "FORCE") || word(i, "NOFORCE") || word(i, "PUBLIC"))
            ++i;
        if (word(i, "TABLE"))
            createTable(i);
        else if (word(i, "INDEX"))
            createIndex(i);
        else if (word(i, "VIEW"))
            createView(i, orReplace);
        else if (word(i, "SEQUENCE"))
            createSequence(i, orReplace);
        else if (word(i, "TRIGGER"))
            createTrigger(i, orReplace);
        else if (word(i, "SYNONYM"))
            out_.kind = Translation::Kind::Noop; // unqualified names already reach every schema
        else {
            // For any other object, a name chain of three or more tokens after the object word, as
            // in "S . P", records its first part S as createSchema; std::min keeps the index
            // inside the tokens when the statement ends early.
            if (isNamePart(t_[std::min(i + 1, n() - 1)]) && chainEnd(i + 1, n()) - (i + 1) >= 3)
                out_.createSchema = namePartUpper(t_[i + 1]);
            out_.statements << expr(0, n(), nullptr);
        }
        return out_;
    }
    if (first == QLatin1String("DROP")) {
        out_.isDdl = true;
        if (word(1, "SEQUENCE")) {
            out_.kind = Translation::Kind::DropSequence;
            // "DROP SEQUENCE S.Q" spans tokens 2 to 4, so end is 5, the schema is S and the name
            // is Q; an unqualified name leaves the schema empty.
            const int end = chainEnd(2, n());
            if (end - 2 >= 3)
                out_.sequence.schema = namePartUpper(t_[2]);
            out_.sequence.name = namePartUpper(t_[end - 1]);
            return out_;
        }
        if (word(1, "SYNONYM") || (word(1, "PUBLIC") && word(2, "SYNONYM"))) {
            out_.kind = Translation::Kind::Noop;
            return out_;
        }
        if (word(1, "TABLE")) {
            QString schema;
            // The table name is rebuilt through objectName; the schema it reports is not used
            // here.
            out_.statements << QStringLiteral("DROP TABLE ") + objectName(2, n(), &schema);
            return out_;
        }
        out_.statements << expr(0, n(), nullptr);
        return out_;
    }
    if (first == QLatin1String("ALTER")) {
        out_.isDdl = true;
        if (word(1, "TABLE"))
            alterTable(1);
        else
            out_.kind = Translation::Kind::Noop; // ALTER SESSION and the like
        return out_;
    }
    if (first == QLatin1String("TRUNCATE")) {
        QString schema;
        // SQLite has no TRUNCATE, so it becomes DELETE FROM, with the TABLE word optional.
        out_.statements << QStringLiteral("DELETE FROM ") + objectName(word(1, "TABLE") ? 2 : 1, n(), &schema);
        return out_;
    }
    if (first == QLatin1String("COMMIT")) {
        out_.kind = Translation::Kind::Commit;
        return out_;
    }
    // ROLLBACK TO a savepoint is not a full rollback and falls through to the generic translation
    // at the end.
    if (first == QLatin1String("ROLLBACK") && !word(1, "TO")) {
        out_.kind = Translation::Kind::Rollback;
        return out_;
    }
    if (first == QLatin1String("MERGE"))
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement: MERGE is not supported"));
    if (first == QLatin1String("SET") || first == QLatin1String("GRANT") ||
        first == QLatin1String("REVOKE") || first == QLatin1String("COMMENT") ||
        first == QLatin1String("ANALYZE") || first == QLatin1String("LOCK")) {
        out_.kind = Translation::Kind::Noop; // roles, grants and comments mean nothing here
        return out_;
    }
    // A statement opening with "(" is a parenthesised query and goes through select like SELECT
    // and WITH.
    if (first == QLatin1String("SELECT") || first == QLatin1String("WITH") || t_[0].isOp(u"(")) {
        out_.isQuery = true;
        out_.statements << select(0, n(), true, nullptr);
        return out_;
    }
    // Without a name after INSERT INTO the statement takes the generic path at the end.
    if (first == QLatin1String("INSERT") && word(1, "INTO") && n() > 2 && isNamePart(t_[2])) {
        const int end = chainEnd(2, n());
        if (end - 2 >= 3)
            noteQualifier(namePartUpper(t_[2]));
        QString s = QStringLiteral("INSERT INTO ") + targetSql(2, end);
        int k = end;
        // A column list is copied token for token, but a "(" that opens "(SELECT" is the source
        // query and is left to expr.
        if (op(k, "(") && !word(k + 1, "SELECT")) {
            const int c = close(k);
            s += QStringLiteral(" (") + tokensSql(k + 1, c) + QLatin1Char(')');
            k = c + 1;
        }
        // The VALUES or SELECT part is translated with no scope.
        if (k < n())
            s += QLatin1Char(' ') + expr(k, n(), nullptr);
        out_.statements << s;
        return out_;
    }
    if (first == QLatin1String("DELETE") || first == QLatin1String("UPDATE")) {
        // DELETE [FROM] t [alias] WHERE ... / UPDATE t [alias] SET alias.c = ...: SQLite wants
        // FROM, "AS alias" and unqualified columns to set.
        const bool update = first == QLatin1String("UPDATE");
        // Oracle allows DELETE without FROM; k skips FROM when it is present.
        int k = 1;
        if (!update && word(k, "FROM"))
            ++k;
        if (k >= n() || !isNamePart(t_[k]))
            throw DbError(QStringLiteral("ORA-00903: invalid table name"));
        const int end = chainEnd(k, n());
        Scope scope;
        Source src;
        if (end - k >= 3) {
            src.schema = namePartUpper(t_[k]);
            noteQualifier(src.schema);
        }
        src.table = namePartUpper(t_[end - 1]);
        int next = end;
        if (word(next, "AS"))
            ++next;
        QString aliasSql;
        // A name after the table is its alias unless it is SET or WHERE, so "DELETE emp e WHERE
        // ..." gets " AS e" after the target.
        if (next < n() && isNamePart(t_[next]) && !word(next, "SET") && !word(next, "WHERE")) {
            src.alias = namePartUpper(t_[next]);
            aliasSql = QStringLiteral(" AS ") + namePartSql(t_[next]);
            ++next;
        }
        // The scope holds the single target so expr can resolve columns in SET and WHERE.
        scope.sources.push_back(src);
        QString sql = (update ? QStringLiteral("UPDATE ") : QStringLiteral("DELETE FROM ")) + targetSql(k, end) + aliasSql;
        if (update && word(next, "SET")) {
            // The SET list runs to the first WHERE or RETURNING, or to the end of the statement
            // when neither follows.
            const std::vector<int> ends = splitAt(next + 1, n(), [this](int i) { return word(i, "WHERE") || word(i, "RETURNING"); });
            const int setEnd = ends.empty() ? n() : ends.front();
            QStringList assignments;
            for (const Range& r : splitCommas(next + 1, setEnd)) {
                // For "e.sal = e.sal * 2" with alias E, the assignment starts at sal, giving "sal
                // = ..."; the prefix is dropped only when it matches the alias or the table name.
                int target = r.b;
                // alias.column or table.column -> column
                if (r.e - r.b >= 4 && isNamePart(t_[r.b]) && t_[r.b + 1].isOp(u".") && isNamePart(t_[r.b + 2]) &&
                    t_[r.b + 3].isOp(u"=") &&
                    (namePartUpper(t_[r.b]) == src.alias || namePartUpper(t_[r.b]) == src.table))
                    target = r.b + 2;
                assignments << expr(target, r.e, &scope);
            }
            sql += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
            next = setEnd;
        }
        // What follows SET, or the whole tail of a DELETE, is translated in the same scope.
        if (next < n())
            sql += QLatin1Char(' ') + expr(next, n(), &scope);
        out_.statements << sql;
        return out_;
    }
    // Any other statement passes through expr unchanged in form.
    out_.statements << expr(0, n(), nullptr);
    return out_;
}

} // namespace rewrite

using rewrite::Rewriter;

// Exposes the rewriter's mapping from declared column type to kind.
ExprKind kindOfDeclaredType(const QString& declType)
{
    return rewrite::kindOfDeclType(declType);
}

Translation translateOracle(const QString& sql, const RewriteContext& context)
{
    // Outer-join markers are converted on the text before the Rewriter tokenises it; text without
    // them is used as given.
    if (hasOracleOuterJoin(sql))
        return Rewriter(oracleOuterJoinsToAnsi(sql), context).run();
    return Rewriter(sql, context).run();
}

bool isAnonymousBlock(const QString& sql)
{
    // Looks at the first word only (after blanks and comments).
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    int e = i;
    // The word ends at the first character that is not a letter, digit or underscore, so "BEGIN;"
    // matches while "BEGINNING" does not.
    while (e < n && (sql[e].isLetterOrNumber() || sql[e] == u'_'))
        ++e;
    const QStringView first(sql.constData() + i, e - i);
    return first.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
           first.compare(QLatin1String("DECLARE"), Qt::CaseInsensitive) == 0;
}

} // namespace etq::db
