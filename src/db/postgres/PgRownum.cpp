// ROWNUM on PostgreSQL. Oracle numbers the rows of a query block as they pass its WHERE,
// before its ORDER BY. Where it is read (select list, ORDER BY) that is ROW_NUMBER() OVER (),
// which PostgreSQL computes after the WHERE and before the ORDER BY. A condition
// "ROWNUM op v" of the WHERE's top-level AND holds for the first candidate row (number 1)
// or for none, and then for the rows up to a bound: it becomes the constant "1 op v" and
// the bound a LIMIT taken before the block's ORDER BY, DISTINCT and grouping (on its only
// source, or at the end of a block that has none of them). Each block, each branch of a
// compound query and each run of a correlated subquery is limited on its own, as in Oracle.
// A ROWNUM condition that is no such bound (inside OR, against a column or with <>) needs
// Oracle's own order of events: a candidate row is tested with the number it would get, and
// gets it only if it passes. The block then counts its rows in a session counter
// (oracle_compat.sql): the WHERE becomes etq.rownum_pass(k, <condition>), ROWNUM in it
// etq.rownum_next(k), and the block's LIMIT etq.rownum_start(k), which sets the counter to
// zero each time the block starts (for every run of a correlated subquery) and limits
// nothing. Over several sources the call also takes every source's whole row, so that the
// server tests it on the joined rows and never at one table's scan, and the WHERE's other
// conditions stay beside it for the joins.
#include "db/postgres/PgRewriterCore.h"

#include <algorithm>
#include <cmath>

namespace etq::db::pgrewrite {

namespace {

bool isSetOperator(const Token& t)
{
    return t.isWord(QStringLiteral("UNION")) || t.isWord(QStringLiteral("INTERSECT")) ||
           t.isWord(QStringLiteral("MINUS")) || t.isWord(QStringLiteral("EXCEPT"));
}

} // namespace

int Rewriter::queryBlockEnd(int select, int e) const
{
    // The block ends at a set operator, at the parenthesis around it, or at the end; the
    // ORDER BY after the last branch of a compound query sorts the whole compound.
    int depth = 0;
    int end = e;
    for (int i = select; i < e; ++i) {
        if (t_[i].isOp(u"(")) {
            ++depth;
        } else if (t_[i].isOp(u")")) {
            if (depth-- == 0) {
                end = i;
                break;
            }
        } else if (depth == 0 && isSetOperator(t_[i])) {
            end = i;
            break;
        }
    }
    const bool lastOfCompound = select > 0 && (isSetOperator(t_[select - 1]) ||
                                               (word(select - 1, "ALL") && select > 1 && isSetOperator(t_[select - 2])));
    if (lastOfCompound) {
        const auto orders = atTopLevel(select, end, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); });
        if (!orders.empty())
            end = orders.front();
    }
    return end;
}

std::vector<int> Rewriter::atTopLevel(int b, int e, const std::function<bool(int)>& is) const
{
    std::vector<int> at;
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(")) {
            i = closeParen(i, e);
            continue;
        }
        if (is(i))
            at.push_back(i);
    }
    return at;
}

bool Rewriter::usesOwnRownum(int b, int e) const
{
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = closeParen(i, e);
            continue;
        }
        if (word(i, "ROWNUM") && !(i > 0 && t_[i - 1].isOp(u".")))
            return true;
    }
    return false;
}

bool Rewriter::rownumOutsideAggregates(int b, int e) const
{
    for (int i = b; i < e; ++i) {
        const bool aggregate = t_[i].type == TokenType::Word && i + 1 < e && t_[i + 1].isOp(u"(") &&
                               aggregateNames().contains(t_[i].text.toUpper());
        if (aggregate || (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH")))) {
            i = closeParen(aggregate ? i + 1 : i, e);
            continue;
        }
        if (word(i, "ROWNUM") && !(i > 0 && t_[i - 1].isOp(u".")))
            return true;
    }
    return false;
}

QString Rewriter::orderedByOutput(int listB, int listE, int keysB, int keysE)
{
    // ORDER BY keys as the result's own columns: a position, an alias of the select list,
    // or a column the select list gives as it is written; any other key cannot be sorted on
    // outside the limited rows.
    const auto items = [this](int b, int e) {
        std::vector<std::pair<int, int>> parts;
        int start = b;
        for (int k : atTopLevel(b, e, [this](int i) { return t_[i].isOp(u","); })) {
            parts.emplace_back(start, k);
            start = k + 1;
        }
        parts.emplace_back(start, e);
        return parts;
    };
    const auto isName = [this](int i) {
        return t_[i].type == TokenType::Word || t_[i].type == TokenType::QuotedName;
    };
    struct Output {
        QString chain; // the item as a column name, when it is one
        QString name;  // the name the result gives it
    };
    std::vector<Output> outputs;
    for (const auto& [b, e] : items(listB, listE)) {
        Output o;
        if (e > b && isName(b) && qualifiedNameEnd(t_, b, e) == e) {
            o.chain = qualifiedNameUpper(t_, b, e);
            o.name = qualifiedNameUpper(t_, e - 1, e);
        } else if (e > b + 1 && isName(e - 1) && !t_[e - 2].isOp(u".")) {
            o.name = qualifiedNameUpper(t_, e - 1, e);
        }
        outputs.push_back(o);
    }
    const QSet<QString> modifiers = {QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULLS"),
                                     QStringLiteral("FIRST"), QStringLiteral("LAST")};
    QStringList keys;
    for (const auto& [b, e] : items(keysB, keysE)) {
        const bool position = b < e && t_[b].type == TokenType::Number;
        const int keyEnd = position ? b + 1 : (b < e && isName(b) ? qualifiedNameEnd(t_, b, e) : b);
        bool known = position;
        if (!position && keyEnd > b) {
            const QString chain = qualifiedNameUpper(t_, b, keyEnd);
            for (const Output& o : outputs)
                known = known || chain == o.chain || (keyEnd == b + 1 && chain == o.name);
        }
        for (int k = keyEnd; k < e && known; ++k)
            known = t_[k].type == TokenType::Word && modifiers.contains(t_[k].text.toUpper());
        if (!known)
            refuseRownum(QStringLiteral("with ORDER BY on what the select list does not give, over several "
                                        "tables"));
        keys << (position ? t_[b].text : nameSql(t_[keyEnd - 1])) +
                    (keyEnd < e ? QLatin1Char(' ') + sqlOf(keyEnd, e) : QString());
    }
    return keys.join(QStringLiteral(", "));
}

void Rewriter::refuseRownum(const QString& where)
{
    throw DbError(QStringLiteral("ORA-00904: \"ROWNUM\": not carried on the PostgreSQL database %1; "
                                 "write ROW_NUMBER() OVER (...) or FETCH FIRST n ROWS ONLY")
                      .arg(where));
}

bool Rewriter::isRownumBound(int b, int e) const
{
    // "ROWNUM op v" or "v op ROWNUM", v a number or a parameter, op a comparison other than <>.
    const bool left = e - b == 3 && word(b, "ROWNUM");
    const bool right = e - b == 3 && word(b + 2, "ROWNUM");
    if (!left && !right)
        return false;
    const int v = left ? b + 2 : b;
    if (t_[b + 1].type != TokenType::Op || (t_[v].type != TokenType::Number && t_[v].type != TokenType::Param))
        return false;
    const QString& o = t_[b + 1].text;
    return o == QLatin1String("=") || o == QLatin1String("<") || o == QLatin1String("<=") || o == QLatin1String(">") ||
           o == QLatin1String(">=");
}

QString Rewriter::rownumLimit(int b, int e)
{
    // "ROWNUM op v" or "v op ROWNUM", v a number or a parameter: ROWNUM is written as 1
    // (the candidate of the first row) and the bound on the rows comes back, or "" for none.
    const bool left = e - b == 3 && word(b, "ROWNUM");
    const bool right = e - b == 3 && word(b + 2, "ROWNUM");
    const int v = left ? b + 2 : b;
    if ((!left && !right) || t_[b + 1].type != TokenType::Op ||
        (t_[v].type != TokenType::Number && t_[v].type != TokenType::Param))
        refuseRownum(QStringLiteral("in this condition (only ROWNUM compared with a number, "
                                    "joined to the WHERE by AND)"));
    QString o = t_[b + 1].text;
    if (right)
        o = o == QLatin1String("<") ? QStringLiteral(">") : o == QLatin1String(">") ? QStringLiteral("<")
          : o == QLatin1String("<=") ? QStringLiteral(">=") : o == QLatin1String(">=") ? QStringLiteral("<=") : o;
    if (o != QLatin1String("=") && o != QLatin1String("<") && o != QLatin1String("<=") && o != QLatin1String(">") &&
        o != QLatin1String(">="))
        refuseRownum(QStringLiteral("compared with %1").arg(t_[b + 1].text));
    substituted_.insert(left ? b : b + 2, QStringLiteral("1"));
    // A bound given as text is compared as Oracle does, as a number.
    if (t_[v].type == TokenType::Param)
        substituted_.insert(v, QStringLiteral("CAST(%1 AS NUMERIC)").arg(param(t_[v].text)));
    if (o == QLatin1String("=")) // holds for the first row only when v is 1
        return QStringLiteral("1");
    if (o == QLatin1String(">") || o == QLatin1String(">="))
        return QString(); // holds for the first row, then for every row, or for none
    if (t_[v].type == TokenType::Number) {
        bool ok = false;
        const double d = t_[v].text.toDouble(&ok);
        if (!ok)
            refuseRownum(QStringLiteral("compared with %1").arg(t_[v].text));
        const double bound = o == QLatin1String("<=") ? std::floor(d) : std::ceil(d) - 1;
        return QString::number(qint64(std::max(0.0, std::min(bound, 9.0e18))));
    }
    const QString value = QStringLiteral("CAST(%1 AS NUMERIC)").arg(param(t_[v].text));
    return o == QLatin1String("<=") ? QStringLiteral("FLOOR(%1)").arg(value)
                                    : QStringLiteral("(CEIL(%1) - 1)").arg(value);
}

QStringList Rewriter::fromSourceRows(int b, int e) const
{
    // Each source of a FROM list (tables, subqueries, joined ones) as "name.*", its whole
    // row; empty when one of them has no name this can tell.
    QStringList rows;
    bool expect = true;
    for (int i = b; i < e; ++i) {
        const Token& t = t_[i];
        if (expect) {
            expect = false;
            int sourceEnd = -1;
            QString name;
            if (t.isOp(u"(")) {
                sourceEnd = closeParen(i, e) + 1;
                name = subqueryNames_.value(sourceEnd - 1);
            } else if (t.type == TokenType::Word || t.type == TokenType::QuotedName) {
                sourceEnd = qualifiedNameEnd(t_, i, e);
                name = nameSql(t_[sourceEnd - 1]);
            } else {
                return {};
            }
            int next = sourceEnd;
            if (word(next, "AS"))
                ++next;
            if (next < e && (t_[next].type == TokenType::QuotedName ||
                             (t_[next].type == TokenType::Word && !endsFromItem(t_[next]))))
                name = nameSql(t_[next]), sourceEnd = next + 1;
            if (name.isEmpty())
                return {};
            rows << name + QStringLiteral(".*");
            i = sourceEnd - 1;
            continue;
        }
        if (t.isOp(u"(")) {
            i = closeParen(i, e);
        } else if (t.isOp(u",") || word(i, "JOIN")) {
            expect = true;
        }
    }
    return rows;
}

QString Rewriter::rownumBlock(int select, int end)
{
    const RownumMode savedMode = rownumMode_;
    const QString savedColumn = rownumColumn_;
    rownumColumn_.clear();
    const int savedStart = rownumBlockStart_;
    int listB = select + 1;
    const bool distinct = word(listB, "DISTINCT") || word(listB, "UNIQUE");
    if (distinct || word(listB, "ALL"))
        ++listB;
    const auto froms = atTopLevel(listB, end, [this](int k) { return word(k, "FROM"); });
    if (froms.empty())
        refuseRownum(QStringLiteral("in a query without FROM"));
    const int from = froms.front();
    const auto clauses = atTopLevel(from + 1, end, [this](int k) {
        return word(k, "WHERE") || word(k, "GROUP") || word(k, "HAVING") || word(k, "ORDER") || word(k, "CONNECT") ||
               word(k, "START") || word(k, "FOR");
    });
    const int fromEnd = clauses.empty() ? end : clauses.front();
    const bool hasWhere = !clauses.empty() && word(fromEnd, "WHERE");
    const int whereEnd = hasWhere ? (clauses.size() > 1 ? clauses[1] : end) : fromEnd;
    const int afterWhere = whereEnd;
    bool grouped = false, ordered = false;
    for (int k : clauses) {
        if (k < afterWhere)
            continue;
        if (word(k, "ORDER"))
            ordered = true;
        else
            grouped = true; // GROUP BY, HAVING, CONNECT BY, FOR UPDATE: refused below if ROWNUM is there
    }
    if (usesOwnRownum(from, fromEnd))
        refuseRownum(QStringLiteral("in FROM"));
    const int orderAt = ordered ? *std::find_if(clauses.begin(), clauses.end(), [this](int k) { return word(k, "ORDER"); })
                                : end;
    // In GROUP BY, or in HAVING outside an aggregate, ROWNUM is no group's value.
    if (rownumOutsideAggregates(afterWhere, orderAt))
        refuseRownum(QStringLiteral("in GROUP BY or HAVING"));
    // Aggregates of the select list make the block one group per result row.
    for (int k = listB; k < from; ++k) {
        if (t_[k].isOp(u"(") && (word(k + 1, "SELECT") || word(k + 1, "WITH"))) {
            k = closeParen(k, end);
            continue;
        }
        if (t_[k].type == TokenType::Word && k + 1 < from && t_[k + 1].isOp(u"(") &&
            aggregateNames().contains(t_[k].text.toUpper()))
            grouped = true;
    }
    // In a grouped block ROWNUM is read inside aggregates only (else it is no group's value):
    // the rows are numbered where they are read, before they are grouped.
    const bool numberInside = grouped && (usesOwnRownum(listB, from) || usesOwnRownum(afterWhere, orderAt) ||
                                          usesOwnRownum(orderAt, end));
    if (numberInside && (rownumOutsideAggregates(listB, from) || rownumOutsideAggregates(orderAt, end)))
        refuseRownum(QStringLiteral("read in a grouped query outside an aggregate"));

    // The WHERE's ROWNUM conditions: constants and one bound, or a counter when one of them
    // is no bound.
    QStringList bounds;
    bool counted = false;
    std::vector<std::pair<int, int>> plainConjuncts; // the WHERE's AND conditions without ROWNUM
    if (hasWhere) {
        const auto conjuncts = conjunctRanges(t_, fromEnd + 1, whereEnd);
        for (const auto& [b, e] : conjuncts) {
            if (usesOwnRownum(b, e) && !isRownumBound(b, e))
                counted = true;
            else if (!usesOwnRownum(b, e))
                plainConjuncts.emplace_back(b, e);
        }
        for (const auto& [b, e] : conjuncts) {
            if (!counted && usesOwnRownum(b, e)) {
                const QString bound = rownumLimit(b, e);
                if (!bound.isEmpty() && !bounds.contains(bound))
                    bounds << bound;
            }
        }
    }
    const int counter = counted ? rownumCounters_++ : -1;
    // The WHERE as written, or as the counter tests it.
    const auto whereSql = [&](const QString& rows = QString()) {
        if (!counted)
            return sqlOf(fromEnd + 1, whereEnd);
        const RownumMode mode = rownumMode_;
        const int savedCounter = rownumCounter_;
        rownumMode_ = RownumMode::Candidate;
        rownumCounter_ = counter;
        const QString condition = sqlOf(fromEnd + 1, whereEnd);
        rownumMode_ = mode;
        rownumCounter_ = savedCounter;
        if (rows.isEmpty())
            return QStringLiteral("etq.rownum_pass(%1, (%2))").arg(counter).arg(condition);
        // Over several sources: the conditions without ROWNUM stay outside as well, for the
        // joins and indexes; the counter names every source's row, so the server tests it
        // on joined rows only, never at one table's scan.
        QStringList kept;
        for (const auto& [b, e] : plainConjuncts)
            kept << QLatin1Char('(') + sqlOf(b, e) + QLatin1Char(')');
        kept << QStringLiteral("etq.rownum_pass(%1, (%2), num_nonnulls(%3))").arg(counter).arg(condition, rows);
        return kept.join(QStringLiteral(" AND "));
    };

    rownumMode_ = RownumMode::Window;
    rownumBlockStart_ = select;
    QString out;
    if (bounds.isEmpty() && !numberInside && !counted) {
        out = sqlOf(select, end);
    } else {
        QString limit = bounds.isEmpty() ? QString() : bounds.front();
        for (int k = 1; k < bounds.size(); ++k)
            limit = QStringLiteral("LEAST(%1, %2)").arg(limit, bounds[k]);
        if (bounds.size() > 1 || (!limit.isEmpty() && !limit.at(0).isDigit()))
            limit = QStringLiteral("GREATEST(0, %1)").arg(limit);
        if (counted)
            limit = QStringLiteral("etq.rownum_start(%1)").arg(counter); // NULL: no limit
        // One table or subquery: it is limited where it is read, under its own name, so the
        // select list, DISTINCT, grouping and ORDER BY work on the rows that got a number.
        int aliasAt = -1;
        int sourceEnd = fromEnd;
        bool single = false;
        if (t_[from + 1].isOp(u"(")) {
            sourceEnd = closeParen(from + 1, fromEnd) + 1;
            single = true;
        } else if (t_[from + 1].type == TokenType::Word || t_[from + 1].type == TokenType::QuotedName) {
            sourceEnd = qualifiedNameEnd(t_, from + 1, fromEnd);
            single = true;
        }
        if (single && sourceEnd < fromEnd && sourceEnd + 1 == fromEnd &&
            (t_[sourceEnd].type == TokenType::Word || t_[sourceEnd].type == TokenType::QuotedName))
            aliasAt = sourceEnd;
        else if (sourceEnd != fromEnd)
            single = false;
        if (single) {
            // A subquery without a name is given one where it is written (PgSubqueries.cpp).
            const bool named = subqueryNames_.contains(sourceEnd - 1);
            QString alias;
            if (aliasAt >= 0)
                alias = nameSql(t_[aliasAt]);
            else if (named)
                alias = subqueryNames_.value(sourceEnd - 1);
            else
                alias = nameSql(t_[sourceEnd - 1]);
            QString inner = QStringLiteral("SELECT %1 FROM %2")
                                .arg(numberInside ? alias + QStringLiteral(".*, ROW_NUMBER() OVER () AS etq_rownum")
                                                  : QStringLiteral("*"),
                                     sqlOf(from + 1, sourceEnd));
            if (!named)
                inner += QLatin1Char(' ') + alias;
            if (hasWhere)
                inner += QStringLiteral(" WHERE ") + whereSql();
            if (!limit.isEmpty())
                inner += QStringLiteral(" LIMIT ") + limit;
            if (numberInside)
                rownumColumn_ = alias + QStringLiteral(".etq_rownum");
            out = sqlOf(select, from + 1) + QStringLiteral(" (%1) %2").arg(inner, alias);
            if (whereEnd < end)
                out += QLatin1Char(' ') + sqlOf(whereEnd, end);
        } else if (counted) {
            if (numberInside)
                refuseRownum(QStringLiteral("inside an aggregate over several tables"));
            const QStringList rows = fromSourceRows(from + 1, fromEnd);
            if (rows.isEmpty())
                refuseRownum(QStringLiteral("in this condition over sources it cannot name"));
            // The counter numbers the rows as they pass the WHERE, before any grouping or
            // ORDER BY, wherever its LIMIT stands.
            out = sqlOf(select, fromEnd) + QStringLiteral(" WHERE ") + whereSql(rows.join(QStringLiteral(", ")));
            if (whereEnd < end)
                out += QLatin1Char(' ') + sqlOf(whereEnd, end);
            out += QStringLiteral(" LIMIT ") + limit;
        } else {
            if (numberInside)
                refuseRownum(QStringLiteral("inside an aggregate over several tables"));
            if (distinct || grouped)
                refuseRownum(QStringLiteral("with DISTINCT or grouping over several tables"));
            if (ordered) {
                // The limited rows are sorted outside, by the keys the select list gives them.
                const QString keys = orderedByOutput(listB, from, orderAt + 2, end);
                out = QStringLiteral("SELECT * FROM (%1 LIMIT %2) etq_rownum_rows ORDER BY %3")
                          .arg(sqlOf(select, orderAt), limit, keys);
            } else {
                out = sqlOf(select, end) + QStringLiteral(" LIMIT ") + limit;
            }
        }
        // A branch of a compound query keeps its LIMIT to itself (one source is limited
        // inside its own parentheses already).
        const bool compound = (end < n() && isSetOperator(t_[end])) ||
                              (select > 0 && (isSetOperator(t_[select - 1]) || word(select - 1, "ALL")));
        if (!single && compound)
            out = QLatin1Char('(') + out + QLatin1Char(')');
    }
    rownumMode_ = savedMode;
    rownumBlockStart_ = savedStart;
    rownumColumn_ = savedColumn;
    return out;
}

} // namespace etq::db::pgrewrite
