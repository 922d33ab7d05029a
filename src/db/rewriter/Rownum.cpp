// ROWNUM conditions of a WHERE clause.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

QString Rewriter::rowLimitedRest(int b, int e, const Scope* scope)
{
    // "WHERE ... AND ROWNUM <= n": the ROWNUM conditions become a LIMIT.
    const std::vector<int> wheres = splitAt(b, e, [this](int k) { return word(k, "WHERE"); });
    if (wheres.empty())
        return expr(b, e, scope);
    const int w = wheres.front();
    const std::vector<int> ends = splitAt(w + 1, e, [this](int k) {
        return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") || word(k, "CONNECT") || word(k, "START");
    });
    const int we = ends.empty() ? e : ends.front();
    if (splitAt(w + 1, we, [this](int k) { return word(k, "ROWNUM"); }).empty() ||
        !splitAt(w + 1, we, [this](int k) { return word(k, "OR"); }).empty())
        return expr(b, e, scope);
    QStringList kept;
    QString limit;
    for (const Range& c : conjuncts(w + 1, we)) {
        const int start = c.b;
        const int len = c.e - start;
        const bool rownum = len == 3 && word(start, "ROWNUM") && t_[start + 1].type == TokenType::Op &&
                            (t_[start + 2].type == TokenType::Number || t_[start + 2].type == TokenType::Param);
        if (rownum) {
            const QString o = t_[start + 1].text;
            const Token& v = t_[start + 2];
            const QString value = v.type == TokenType::Param ? param(v.text) : v.text;
            QString lim;
            if (o == QLatin1String("="))
                lim = QStringLiteral("(CASE WHEN %1 = 1 THEN 1 ELSE 0 END)").arg(value);
            // The count of whole numbers from 1 that pass; a LIMIT takes integers only and
            // reads a negative one as no limit at all.
            else if (o == QLatin1String("<="))
                lim = QStringLiteral("COALESCE(MAX(0, CAST(%1 AS INTEGER)), 0)").arg(value);
            else if (o == QLatin1String("<"))
                lim = QStringLiteral("COALESCE(MAX(0, CASE WHEN CAST(%1 AS INTEGER) = %1 THEN CAST(%1 AS INTEGER) - 1 "
                                     "ELSE CAST(%1 AS INTEGER) END), 0)")
                          .arg(value);
            else
                return expr(b, e, scope); // ROWNUM > n and the like: left to the database
            limit = limit.isEmpty() ? lim : QStringLiteral("MIN(%1, %2)").arg(limit, lim);
        } else {
            kept << QLatin1Char('(') + expr(start, c.e, scope) + QLatin1Char(')');
        }
    }
    QString out = expr(b, w, scope);
    if (!kept.isEmpty())
        out += QStringLiteral(" WHERE ") + kept.join(QStringLiteral(" AND "));
    if (we < e)
        out += QLatin1Char(' ') + expr(we, e, scope);
    return out.trimmed() + QStringLiteral(" LIMIT ") + limit;
}

} // namespace etq::db::rewrite

namespace etq::db::rewrite {

bool Rewriter::usesRownum(int b, int e) const
{
    // ROWNUM of this query block: subqueries number their own rows.
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = close(i);
            continue;
        }
        if (word(i, "ROWNUM") && !op(i - 1, "."))
            return true;
    }
    return false;
}

std::vector<Range> Rewriter::conjuncts(int b, int e) const
{
    std::vector<Range> out;
    for (const auto& [cb, ce] : conjunctRanges(t_, b, e))
        out.push_back({cb, ce});
    return out;
}

bool Rewriter::rownumFitsLimit(int selectB, int listB, int listE, int e) const
{
    // "WHERE ... AND ROWNUM <= n" is a LIMIT when nothing reorders, groups or merges the
    // rows after the WHERE and ROWNUM appears nowhere else.
    if (word(selectB + 1, "DISTINCT") || word(selectB + 1, "UNIQUE") || usesRownum(listB, listE))
        return false;
    for (int i = listB; i < listE; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = close(i);
            continue;
        }
        if (isAggregateCall(i))
            return false;
    }
    if (!splitAt(listE, e, [this](int k) { return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING"); })
             .empty())
        return false;
    const std::vector<int> wheres = splitAt(listE, e, [this](int k) { return word(k, "WHERE"); });
    if (wheres.empty() || usesRownum(listE, wheres.front()))
        return false;
    const int w = wheres.front();
    if (!splitAt(w + 1, e, [this](int k) { return word(k, "OR"); }).empty())
        return false;
    for (const Range& c : conjuncts(w + 1, e)) {
        if (!usesRownum(c.b, c.e))
            continue;
        const bool simple = c.e - c.b == 3 && word(c.b, "ROWNUM") &&
                            (op(c.b + 1, "=") || op(c.b + 1, "<=") || op(c.b + 1, "<")) &&
                            (t_[c.b + 2].type == TokenType::Number || t_[c.b + 2].type == TokenType::Param);
        if (!simple)
            return false;
    }
    return true;
}

QString Rewriter::rownumCountedRest(int b, int e, const Scope* scope, int block)
{
    // [b, e) starts at FROM. A row gets the next number when it passes the whole WHERE:
    // ETQ_ROWNUM_PASS checks the conditions again with the candidate number and counts
    // the row. The conditions without ROWNUM stay outside as well, for the indexes.
    const QString state = param(QString::fromLatin1(kRownumParam));
    const std::vector<int> wheres = splitAt(b, e, [this](int k) { return word(k, "WHERE"); });
    const std::vector<int> ends = splitAt(b, e, [this](int k) {
        return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING");
    });
    const int we = ends.empty() ? e : ends.front();
    const int fromEnd = wheres.empty() ? we : wheres.front();
    rownumUse_ = RownumUse::None;
    QString out = expr(b, fromEnd, scope);
    QStringList kept;
    QString all = QStringLiteral("1");
    if (!wheres.empty()) {
        for (const Range& c : conjuncts(fromEnd + 1, we))
            if (!usesRownum(c.b, c.e))
                kept << QLatin1Char('(') + expr(c.b, c.e, scope) + QLatin1Char(')');
        rownumUse_ = RownumUse::Candidate;
        all = QLatin1Char('(') + expr(fromEnd + 1, we, scope) + QLatin1Char(')');
    }
    // Over several sources the call also names a column of each (read, then ignored): SQLite
    // tests a condition in the innermost loop of the tables it names, so the rows counted
    // are the joined ones, not the rows of one table.
    QString rows;
    if (scope && scope->sources.size() > 1) {
        for (const Source& src : scope->sources) {
            const QString name = !src.alias.isEmpty() ? src.alias : src.table;
            QString column;
            if (src.isSubquery && !src.columns.empty())
                column = src.columns.front().first;
            else if (!src.isSubquery)
                column = ctx_.tableColumns(src.schema, src.table).value(0);
            if (name.isEmpty() || column.isEmpty()) {
                rows.clear();
                break;
            }
            rows += QStringLiteral(", ") + quoteIdentifier(name) + QLatin1Char('.') + quoteIdentifier(column);
        }
    }
    kept << QStringLiteral("ETQ_ROWNUM_PASS(%1, %2, %3%4)").arg(state).arg(block).arg(all, rows);
    out += QStringLiteral(" WHERE ") + kept.join(QStringLiteral(" AND "));
    rownumUse_ = RownumUse::Current;
    if (we < e)
        out += QLatin1Char(' ') + expr(we, e, scope);
    // A LIMIT keeps SQLite from merging this block into an outer query or pushing the
    // outer query's conditions into it, which would change which rows get numbers. SQLite
    // works out a query's LIMIT once at the start of each of its runs, before any row:
    // ETQ_ROWNUM_START there sets the block's counter back to zero (and means no limit),
    // so a correlated subquery numbers its rows afresh for every outer row.
    return out.trimmed() + QStringLiteral(" LIMIT ETQ_ROWNUM_START(%1, %2)").arg(state).arg(block);
}

QString Rewriter::rownumGroupedRest(int b, int e, const Scope* scope, int block)
{
    // [b, e) starts at FROM, over one source, and groups. The rows are numbered in a query of
    // their own, as they pass the WHERE, and carry the number as a column, which the groups'
    // aggregates read after SQLite has sorted them:
    //   FROM (SELECT *, <number> AS ETQ_ROWNUM_ FROM src WHERE ... LIMIT <start>) src GROUP BY ...
    const std::vector<int> ends = splitAt(b, e, [this](int k) {
        return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING");
    });
    const int we = ends.empty() ? e : ends.front();
    QString numbered = rownumCountedRest(b, we, scope, block);
    const QString state = param(QString::fromLatin1(kRownumParam));
    const Source& src = scope->sources.front();
    const QString name = !src.alias.isEmpty() ? src.alias : src.table;
    QString out = QStringLiteral("FROM (SELECT *, ETQ_ROWNUM(%1, %2) AS ETQ_ROWNUM_ %3)")
                      .arg(state)
                      .arg(block)
                      .arg(numbered);
    if (!name.isEmpty())
        out += QLatin1Char(' ') + quoteIdentifier(name);
    rownumUse_ = RownumUse::Grouped;
    if (we < e)
        out += QLatin1Char(' ') + expr(we, e, scope);
    return out;
}

QString Rewriter::rownumSql()
{
    if (rownumUse_ == RownumUse::None)
        throw DbError(QStringLiteral("ORA-00900: invalid SQL statement: ROWNUM is only supported in a query"));
    if (rownumUse_ == RownumUse::Window)
        return QStringLiteral("ROW_NUMBER() OVER ()");
    if (rownumUse_ == RownumUse::Grouped)
        return QStringLiteral("ETQ_ROWNUM_");
    const QString state = param(QString::fromLatin1(kRownumParam));
    return QStringLiteral("%1(%2, %3)")
        .arg(rownumUse_ == RownumUse::Candidate ? QStringLiteral("ETQ_ROWNUM_NEXT") : QStringLiteral("ETQ_ROWNUM"),
             state)
        .arg(rownumBlock_);
}

} // namespace etq::db::rewrite
