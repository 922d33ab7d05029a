// Query blocks: compound queries, select lists with Oracle's column names, FROM scopes.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

// Set operators are found at depth 0 only, so a UNION inside a subquery or CASE is left to that
// part's own rewrite. Each part goes through simpleSelect, and only the first part may be top, so
// result column kinds are recorded once, from the first part's list.
QString Rewriter::select(int b, int e, bool top, const Scope* parent)
{
    if (word(b, "WITH"))
        return expr(b, e, parent); // common table expressions: plain rewrite
    // Compound queries: each part is a query of its own.
    std::vector<int> setOps = splitAt(b, e, [this](int i) {
        return word(i, "UNION") || word(i, "INTERSECT") || word(i, "MINUS") || word(i, "EXCEPT");
    });
    if (setOps.empty())
        return simpleSelect(b, e, top, parent);
    // An ORDER BY after the last part orders the whole compound query.
    int lastStart = setOps.back() + 1;
    if (word(lastStart, "ALL"))
        ++lastStart;
    int partsEnd = e;
    // The earliest depth-0 ORDER BY in the last part ends the parts; it is rewritten once by expr,
    // after all of them.
    for (int k : splitAt(lastStart, e, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); }))
        partsEnd = std::min(partsEnd, k);
    // A part that numbers its rows is a query of its own, so its ROWNUM (or the LIMIT it
    // becomes) applies to that part only.
    auto part = [&](int pb, int pe, bool topPart) {
        const QString text = simpleSelect(pb, pe, topPart, parent);
        return usesRownum(pb, pe) ? QStringLiteral("SELECT * FROM (") + text + QLatin1Char(')') : text;
    };
    QString s;
    int start = b;
    bool first = true;
    for (int at : setOps) {
        s += part(start, at, top && first);
        first = false;
        // MINUS becomes SQLite's EXCEPT; other operators are written upper case, and a following
        // ALL is kept, so a union all b gives a UNION ALL b.
        s += word(at, "MINUS") ? QStringLiteral(" EXCEPT ") : QLatin1Char(' ') + t_[at].text.toUpper() + QLatin1Char(' ');
        start = at + 1;
        if (word(start, "ALL")) {
            s += QStringLiteral("ALL ");
            ++start;
        }
    }
    s += part(start, partsEnd, false);
    if (partsEnd < e)
        s += QLatin1Char(' ') + expr(partsEnd, e, parent);
    return s;
}

// Splits a trailing alias off a select item: returns the expression range and sets *aliasIdx to
// the alias token, or leaves it -1 and returns the whole range. x AS y drops two tokens; x y drops
// one only when the token before y can end an expression (a literal, parameter, name, ")" or END),
// so sal * 12 annual is named by ANNUAL while a + b has no alias. A one-token item never has one.
Range Rewriter::aliasOf(int b, int e, int* aliasIdx) const
{
    *aliasIdx = -1;
    if (e - b >= 2) {
        const Token& last = t_[e - 1];
        const bool aliasLike = last.type == TokenType::QuotedName || isNamePart(last);
        if (aliasLike) {
            if (t_[e - 2].isWord(u"AS")) {
                *aliasIdx = e - 1;
                return {b, e - 2};
            }
            const Token& prev = t_[e - 2];
            const bool prevEnds = prev.type == TokenType::String || prev.type == TokenType::Number ||
                                  prev.type == TokenType::Param || prev.type == TokenType::QuotedName ||
                                  prev.isOp(u")") || prev.isWord(u"END") || isNamePart(prev);
            if (prevEnds && !prev.isOp(u".")) {
                *aliasIdx = e - 1;
                return {b, e - 1};
            }
        }
    }
    return {b, e};
}

// A lone name or dotted chain is named after its last part, upper-cased: e.ename gives ENAME.
// Anything else is its tokens joined without spaces, upper-cased except string literals
// (re-quoted) and quoted names, with ":" before parameters: sal * 12 gives SAL*12.
QString Rewriter::oracleColumnName(int b, int e) const
{
    // A plain column reference is named after the column; an expression after its text.
    const int end = chainEnd(b, e);
    if (isNamePart(t_[b]) && end == e)
        return namePartUpper(t_[e - 1]);
    QString s;
    for (int i = b; i < e; ++i) {
        const Token& tk = t_[i];
        switch (tk.type) {
        case TokenType::String: s += quoteLiteral(tk.text); break;
        case TokenType::QuotedName: s += tk.text; break;
        case TokenType::Param: s += QLatin1Char(':') + tk.text.toUpper(); break;
        default: s += tk.text.toUpper(); break;
        }
    }
    return s;
}

// The FROM scope is built before the select list is rewritten, and the ROWNUM mode is set before
// any item or clause is rewritten.
QString Rewriter::simpleSelect(int b, int e, bool top, const Scope* parent)
{
    // Only a parenthesis that closes at the very last token wraps the whole block; it is kept, and
    // its content is rewritten as a query.
    if (b < e && t_[b].isOp(u"(")) {
        const int c = close(b);
        if (c == e - 1)
            return QLatin1Char('(') + select(b + 1, c, top, parent) + QLatin1Char(')');
    }
    if (!word(b, "SELECT"))
        return expr(b, e, parent);
    int i = b + 1;
    QString s = QStringLiteral("SELECT ");
    if (word(i, "DISTINCT") || word(i, "UNIQUE")) {
        s += QStringLiteral("DISTINCT ");
        ++i;
    } else if (word(i, "ALL")) {
        ++i;
    }
    const std::vector<int> ends = splitAt(i, e, [this](int k) {
        return word(k, "FROM") || word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") ||
               word(k, "HAVING") || word(k, "INTO") || word(k, "CONNECT") || word(k, "START");
    });
    const int listEnd = ends.empty() ? e : ends.front();
    Scope scope;
    scope.parent = parent;
    // Without a FROM the scope has no sources but still points at the parent scope.
    if (listEnd < e && word(listEnd, "FROM")) {
        const std::vector<int> fromEnds = splitAt(listEnd + 1, e, [this](int k) {
            return word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") ||
                   word(k, "CONNECT") || word(k, "START");
        });
        scope = buildScope(listEnd + 1, fromEnds.empty() ? e : fromEnds.front(), parent);
    }
    for (int k : ends)
        if (word(k, "CONNECT") || word(k, "START"))
            throw DbError(QStringLiteral("ORA-00900: invalid SQL statement: CONNECT BY / START WITH is not supported"));

    // SELECT ... FOR UPDATE: rows are not locked one by one here.
    int tail = e;
    // Everything from the first depth-0 FOR UPDATE on is left out of the output, since each clause
    // below stops at tail.
    for (int k : splitAt(listEnd, e, [this](int k) { return word(k, "FOR") && word(k + 1, "UPDATE"); }))
        tail = std::min(tail, k);

    // ROWNUM: a LIMIT where that gives Oracle's rows, else a counter of the rows that pass
    // the block's WHERE.
    struct RownumMode {
        Rewriter& r;
        RownumUse use;
        int block;
        ~RownumMode() { r.rownumUse_ = use, r.rownumBlock_ = block; }
    } savedMode{*this, rownumUse_, rownumBlock_};
    rownumUse_ = RownumUse::None;
    rownumBlock_ = -1;
    // A counter is needed when ROWNUM appears in the block and rownumFitsLimit rejects turning it
    // into a LIMIT.
    bool counted = usesRownum(i, tail) && !rownumFitsLimit(b, i, listEnd, tail);
    const std::vector<int> whereAt = splitAt(listEnd, tail, [this](int k) { return word(k, "WHERE"); });
    const std::vector<int> afterWhere = splitAt(listEnd, tail, [this](int k) {
        return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING");
    });
    const bool ordered =
        !splitAt(listEnd, tail, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); }).empty();
    // An aggregate of ROWNUM needs the counter too (a window function cannot be inside one).
    bool aggregated = false;
    // Subqueries in the list are jumped over, so only this block's own aggregate calls count.
    for (int k = i; k < listEnd && !aggregated; ++k) {
        if (t_[k].isOp(u"(") && (word(k + 1, "SELECT") || word(k + 1, "WITH")))
            k = close(k);
        else
            aggregated = isAggregateCall(k);
    }
    // Window mode needs each condition here: counted, no DISTINCT, no aggregate call in the list,
    // no GROUP BY or HAVING, and no ROWNUM in the WHERE. Otherwise a counted block takes the next
    // number from out_.rownumCounters, so each counted block of the statement gets a counter of
    // its own.
    if (counted && !word(i - 1, "DISTINCT") && !aggregated &&
        splitAt(listEnd, tail, [this](int k) { return word(k, "GROUP") || word(k, "HAVING"); }).empty() &&
        (whereAt.empty() || !usesRownum(whereAt.front(), afterWhere.empty() ? tail : afterWhere.front()))) {
        // ROWNUM only read, never tested: the rows' numbers in the order they pass, which a
        // window function gives afresh on every run of a (correlated) subquery.
        counted = false;
        rownumUse_ = RownumUse::Window;
    } else if (counted) {
        rownumBlock_ = out_.rownumCounters++;
        rownumUse_ = RownumUse::Current;
    }
    // Grouped rows are sorted before their aggregates read them, when the counter has moved
    // on: over one source, the rows carry their numbers from a query of their own.
    const bool groupedCount =
        counted && scope.sources.size() == 1 &&
        !splitAt(listEnd, tail, [this](int k) { return word(k, "GROUP") && word(k + 1, "BY"); }).empty();
    if (groupedCount)
        rownumUse_ = RownumUse::Grouped;

    // MAX(SUM(x)) ... GROUP BY: the inner aggregates come from a query of the groups.
    std::vector<Range> nested;
    if (!splitAt(listEnd, tail, [this](int k) { return word(k, "GROUP") && word(k + 1, "BY"); }).empty())
        nested = nestedAggregates(i, listEnd);
    QStringList innerAggregates;
    for (const Range& r : nested) {
        const QString name = QStringLiteral("ETQ_AGG_%1").arg(innerAggregates.size() + 1);
        innerAggregates << expr(r.b, r.e, &scope) + QStringLiteral(" AS ") + name;
        substitutions_.insert(r.b, {r.e, name});
    }

    QStringList items;
    for (const Range& item : splitCommas(i, listEnd)) {
        if (item.b >= item.e)
            throw DbError(QStringLiteral("ORA-00936: missing expression"));
        int aliasIdx = -1;
        const Range ex = aliasOf(item.b, item.e, &aliasIdx);
        // A star is a lone * or a qualified t.*; for t.* the qualifier sits three tokens before
        // the end and limits the expansion to sources whose alias or table is T.
        const bool star = t_[ex.e - 1].isOp(u"*") && (ex.e - ex.b == 1 || t_[ex.e - 2].isOp(u"."));
        if (star) {
            items << expr(item.b, item.e, &scope);
            // Only the top block records kinds; for a star they come from each matching source in
            // FROM order, with one empty parameter entry per column to keep columnParams aligned
            // with columnKinds.
            if (!top)
                continue;
            // Kinds of the expanded columns.
            QString only;
            if (ex.e - ex.b >= 3)
                only = namePartUpper(t_[ex.e - 3]);
            for (const Source& src : scope.sources) {
                if (!only.isEmpty() && src.alias != only && src.table != only)
                    continue;
                if (src.isSubquery) {
                    for (const auto& c : src.columns) {
                        out_.columnKinds.push_back(c.second);
                        out_.columnParams << QString();
                    }
                } else {
                    for (const QString& col : ctx_.tableColumns(src.schema, src.table)) {
                        out_.columnKinds.push_back(kindOfDeclType(ctx_.columnType(src.schema, src.table, col)));
                        out_.columnParams << QString();
                    }
                }
            }
            continue;
        }
        // Oracle names an unquoted alias or column in upper case, an expression by its text.
        const QString name = aliasIdx >= 0 ? namePartUpper(t_[aliasIdx]) : oracleColumnName(ex.b, ex.e);
        if (top) {
            out_.columnKinds.push_back(kindOf(ex.b, ex.e, &scope));
            out_.columnParams << (ex.e == ex.b + 1 && t_[ex.b].type == TokenType::Param ? t_[ex.b].text : QString());
        }
        items << expr(ex.b, ex.e, &scope) + QStringLiteral(" AS ") + quoteIdentifier(name);
    }
    s += items.join(QStringLiteral(", "));
    // Substitutions apply to the select list only, so they are dropped before the rest is
    // rewritten. The groups' clauses up to any ORDER BY go into a subquery that selects the inner
    // aggregates, and the outer list reads them from it.
    if (!nested.empty()) {
        substitutions_.clear();
        // One row over all groups: the ORDER BY of the groups means nothing.
        int groupsEnd = tail;
        for (int k : splitAt(listEnd, tail, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); }))
            groupsEnd = std::min(groupsEnd, k);
        s += QStringLiteral(" FROM (SELECT ") + innerAggregates.join(QStringLiteral(", ")) + QLatin1Char(' ') +
             rowLimitedRest(listEnd, groupsEnd, &scope) + QLatin1Char(')');
    } else if (listEnd < tail) {
        // The clauses after the list are rewritten by mode: grouped counter, plain counter, or
        // row-limited.
        const QString rest = groupedCount ? rownumGroupedRest(listEnd, tail, &scope, rownumBlock_)
                           : counted      ? rownumCountedRest(listEnd, tail, &scope, rownumBlock_)
                                          : rowLimitedRest(listEnd, tail, &scope);
        s += QLatin1Char(' ') + rest;
        // An ordered subquery stays a query of its own (a LIMIT keeps SQLite from merging
        // it into the outer one), so whoever numbers its rows sees them in its order.
        if (!top && ordered && !rest.contains(QLatin1String(" LIMIT ")))
            s += QStringLiteral(" LIMIT -1");
    }
    return s;
}

// A source is expected at the start and after each depth-0 comma or JOIN. It is either a
// parenthesized subquery, whose columns come from selectColumns when it starts with SELECT, or a
// dotted name whose last part is the table and the part three tokens earlier the schema. An
// optional alias, with or without AS, may follow. Other tokens, including ON conditions, are
// skipped, parenthesized ones whole: emp e LEFT JOIN dept d ON e.deptno = d.deptno gives EMP as E
// and DEPT as D.
Scope Rewriter::buildScope(int b, int e, const Scope* parent)
{
    Scope scope;
    scope.parent = parent;
    bool expect = true;
    int i = b;
    auto readAlias = [&](Source& src) {
        if (word(i, "AS"))
            ++i;
        if (i < e && isNamePart(t_[i]) && !word(i, "JOIN") && !word(i, "ON")) {
            src.alias = namePartUpper(t_[i]);
            ++i;
        }
    };
    while (i < e) {
        if (expect) {
            expect = false;
            if (t_[i].isOp(u"(")) {
                const int c = close(i);
                Source src;
                src.isSubquery = true;
                if (word(i + 1, "SELECT"))
                    src.columns = selectColumns(i + 1, c, parent);
                i = c + 1;
                readAlias(src);
                scope.sources.push_back(src);
                continue;
            }
            if (isNamePart(t_[i])) {
                const int end = chainEnd(i, e);
                Source src;
                if (end - i >= 3) {
                    src.schema = namePartUpper(t_[end - 3]);
                }
                src.table = namePartUpper(t_[end - 1]);
                i = end;
                readAlias(src);
                scope.sources.push_back(src);
                continue;
            }
        }
        if (t_[i].isOp(u",") || word(i, "JOIN"))
            expect = true;
        else if (t_[i].isOp(u"("))
            i = close(i);
        ++i;
    }
    return scope;
}

// Lists the name and kind of each column a subquery yields. A compound query reports its first
// part only; text that does not start with SELECT gives no columns, and empty items are skipped.
// Any item ending in * expands every source of its FROM, whatever its qualifier, with table column
// names upper-cased; other items are named as simpleSelect names them.
std::vector<std::pair<QString, ExprKind>> Rewriter::selectColumns(int b, int e, const Scope* parent)
{
    std::vector<std::pair<QString, ExprKind>> cols;
    std::vector<int> setOps = splitAt(b, e, [this](int i) {
        return word(i, "UNION") || word(i, "INTERSECT") || word(i, "MINUS") || word(i, "EXCEPT");
    });
    if (!setOps.empty())
        e = setOps.front();
    if (!word(b, "SELECT"))
        return cols;
    int i = b + 1;
    if (word(i, "DISTINCT") || word(i, "UNIQUE") || word(i, "ALL"))
        ++i;
    const std::vector<int> ends = splitAt(i, e, [this](int k) {
        return word(k, "FROM") || word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER");
    });
    const int listEnd = ends.empty() ? e : ends.front();
    Scope scope;
    scope.parent = parent;
    if (listEnd < e && word(listEnd, "FROM")) {
        const std::vector<int> fromEnds = splitAt(listEnd + 1, e, [this](int k) {
            return word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") ||
                   word(k, "CONNECT") || word(k, "START");
        });
        scope = buildScope(listEnd + 1, fromEnds.empty() ? e : fromEnds.front(), parent);
    }
    for (const Range& item : splitCommas(i, listEnd)) {
        if (item.b >= item.e)
            continue;
        int aliasIdx = -1;
        const Range ex = aliasOf(item.b, item.e, &aliasIdx);
        if (t_[ex.e - 1].isOp(u"*")) {
            for (const Source& src : scope.sources) {
                if (src.isSubquery) {
                    cols.insert(cols.end(), src.columns.begin(), src.columns.end());
                } else {
                    for (const QString& col : ctx_.tableColumns(src.schema, src.table))
                        cols.emplace_back(col.toUpper(), kindOfDeclType(ctx_.columnType(src.schema, src.table, col)));
                }
            }
            continue;
        }
        const QString name = aliasIdx >= 0 ? namePartUpper(t_[aliasIdx]) : oracleColumnName(ex.b, ex.e);
        cols.emplace_back(name, kindOf(ex.b, ex.e, &scope));
    }
    return cols;
}

} // namespace etq::db::rewrite
