/*
 * Rewrites Oracle "(+)" outer joins into LEFT JOINs over a statement's significant tokens.
 * Converter::render walks a token range, hands each SELECT up to the next set operator to
 * convertSelect, recurses into parentheses and re-emits other tokens joined by single spaces.
 * convertSelect splits FROM into comma items with aliases and WHERE into AND conjuncts, moves each
 * conjunct holding markers into the ON of its table's LEFT JOIN and keeps the others as WHERE
 * filters. When a query has a shape it does not handle it is re-rendered as it stands, with nested
 * selects still converted; at() and close() give the depth-0 scanning every step relies on.
 */
#include "db/OuterJoins.h"

#include "db/SqlToken.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace etq::db {

namespace {

// The bound check means a statement ending in "(+" is not taken as a marker.
bool isMarker(const std::vector<Token>& t, int i)
{
    return i + 2 < int(t.size()) && t[i].isOp(u"(") && t[i + 1].isOp(u"+") && t[i + 2].isOp(u")");
}

// Colon tokens come back as "::" and bind parameters as ":name", so the rebuilt text still carries
// them for the Rewriter.
QString sourceText(const Token& t)
{
    switch (t.type) {
    case TokenType::Colon: return QStringLiteral("::");
    case TokenType::Param: return QLatin1Char(':') + t.text;
    default: return tokenSql(t);
    }
}

class Converter {
public:
    explicit Converter(const QString& sql) : t_(significantTokens(sql)) {}

    QString run() { return render(0, n()); }

private:
    std::vector<Token> t_;

    int n() const { return int(t_.size()); }
    bool word(int i, const char* w) const
    {
        return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w));
    }

    // An unbalanced "(" yields the last token's index, so callers stop at the end of the
    // statement.
    int close(int open) const
    {
        int depth = 0;
        for (int i = open; i < n(); ++i) {
            if (t_[i].isOp(u"("))
                ++depth;
            else if (t_[i].isOp(u")") && --depth == 0)
                return i;
        }
        return n() - 1;
    }

    // Depth-0 positions in [b, e) where pred holds.
    template <typename P>
    std::vector<int> at(int b, int e, P pred) const
    {
        std::vector<int> out;
        for (int i = b; i < e; ++i) {
            if (t_[i].isOp(u"(") && !isMarker(t_, i)) {
                i = close(i);
                continue;
            }
            if (pred(i))
                out.push_back(i);
        }
        return out;
    }

    // skipMarkers holds marker positions to drop, each removing its three tokens.
    QString render(int b, int e, const std::vector<int>& skipMarkers = {})
    {
        QStringList out;
        int i = b;
        while (i < e) {
            // Each SELECT runs up to the next depth-0 UNION, INTERSECT, MINUS or EXCEPT, so the
            // branches of a compound query are converted separately.
            if (word(i, "SELECT")) {
                auto ends = at(i + 1, e, [this](int k) {
                    return word(k, "UNION") || word(k, "INTERSECT") || word(k, "MINUS") || word(k, "EXCEPT");
                });
                const int end = ends.empty() ? e : ends.front();
                out << convertSelect(i, end);
                i = end;
                continue;
            }
            if (isMarker(t_, i) && std::find(skipMarkers.begin(), skipMarkers.end(), i) != skipMarkers.end()) {
                i += 3;
                continue;
            }
            // Non-marker parentheses are rendered recursively, so subqueries anywhere in the
            // statement are converted too.
            if (t_[i].isOp(u"(") && !isMarker(t_, i)) {
                const int c = close(i);
                out << QLatin1Char('(') + render(i + 1, c) + QLatin1Char(')');
                i = c + 1;
                continue;
            }
            out << sourceText(t_[i]);
            ++i;
        }
        return out.join(QLatin1Char(' '));
    }

    QString convertSelect(int b, int e)
    {
        auto plain = [&] {
            // No rearranging here; nested selects still get converted.
            QStringList out{sourceText(t_[b])};
            out << render(b + 1, e);
            return out.join(QLatin1Char(' '));
        };
        const auto froms = at(b + 1, e, [this](int k) { return word(k, "FROM"); });
        const auto wheres = at(b + 1, e, [this](int k) { return word(k, "WHERE"); });
        // Conversion needs a depth-0 FROM followed by a WHERE.
        if (froms.empty() || wheres.empty() || wheres.front() < froms.front())
            return plain();
        const int fromIdx = froms.front();
        const int whereIdx = wheres.front();
        const auto clauseEnds = at(whereIdx + 1, e, [this](int k) {
            return word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") || word(k, "CONNECT") ||
                   word(k, "START") || (word(k, "FOR") && word(k + 1, "UPDATE"));
        });
        // The WHERE ends at GROUP, ORDER, HAVING, CONNECT, START or FOR UPDATE; that tail is
        // appended untouched at the end.
        const int whereEnd = clauseEnds.empty() ? e : clauseEnds.front();
        const auto markers = at(whereIdx + 1, whereEnd, [this](int k) { return isMarker(t_, k); });
        if (markers.empty())
            return plain();
        // An explicit JOIN, or an OR that cannot be split into ON and WHERE parts, leaves the
        // query as it is.
        if (!at(fromIdx + 1, whereIdx, [this](int k) { return word(k, "JOIN"); }).empty() ||
            !at(whereIdx + 1, whereEnd, [this](int k) { return word(k, "OR"); }).empty())
            return plain();

        // FROM items and their aliases.
        struct Item {
            int b, e;
            QString alias;
        };
        std::vector<Item> items;
        // The last token of each FROM item is its alias: "FROM emp e, dept" gives E and DEPT;
        // quoted names keep their case, words are upper-cased, and an empty item or one not ending
        // in a name falls back.
        int start = fromIdx + 1;
        auto commas = at(fromIdx + 1, whereIdx, [this](int k) { return t_[k].isOp(u","); });
        commas.push_back(whereIdx);
        for (int c : commas) {
            if (c <= start)
                return plain();
            const Token& last = t_[c - 1];
            if (!(last.type == TokenType::Word || last.type == TokenType::QuotedName))
                return plain();
            const QString alias = last.type == TokenType::QuotedName ? last.text : last.text.toUpper();
            items.push_back({start, c, alias});
            start = c + 1;
        }

        // WHERE conjuncts (an AND inside BETWEEN ... AND ... does not split).
        struct Conjunct {
            int b, e;
            QString optional; // alias of the outer-joined table, empty for a filter
            std::vector<int> markers;
        };
        std::vector<Conjunct> conjuncts;
        start = whereIdx + 1;
        bool pendingBetween = false;
        // The first AND after BETWEEN belongs to it: "a BETWEEN 1 AND 5 AND d.id(+) = e.d" splits
        // only at the second AND.
        auto ands = at(whereIdx + 1, whereEnd, [&](int k) {
            if (word(k, "BETWEEN"))
                pendingBetween = true;
            if (word(k, "AND")) {
                if (pendingBetween) {
                    pendingBetween = false;
                    return false;
                }
                return true;
            }
            return false;
        });
        ands.push_back(whereEnd);
        // Each marker must follow "alias . column", so its table is token m-3 (m < 3 keeps that in
        // range); a conjunct naming two different outer-joined aliases falls back.
        for (int a : ands) {
            Conjunct c{start, a, {}, {}};
            for (int m : markers) {
                if (m < start || m >= a)
                    continue;
                if (m < 3 || !t_[m - 2].isOp(u"."))
                    return plain();
                const Token& q = t_[m - 3];
                const QString alias = q.type == TokenType::QuotedName ? q.text : q.text.toUpper();
                if (!c.optional.isEmpty() && c.optional != alias)
                    return plain();
                c.optional = alias;
                c.markers.push_back(m);
            }
            conjuncts.push_back(c);
            start = a + 1;
        }

        // Required tables first, then each outer-joined one after the tables its
        // conditions name.
        QHash<QString, QStringList> conditions;
        QStringList filters;
        QHash<QString, QStringList> dependsOn;
        for (const Conjunct& c : conjuncts) {
            // A conjunct is rendered without its own markers; one without markers becomes a
            // parenthesised WHERE filter.
            const QString text = render(c.b, c.e, c.markers);
            if (c.optional.isEmpty()) {
                filters << QLatin1Char('(') + text + QLatin1Char(')');
                continue;
            }
            conditions[c.optional] << QLatin1Char('(') + text + QLatin1Char(')');
            // Every other "name ." qualifier in the conjunct becomes a dependency: "d.id(+) =
            // e.dept" makes D depend on E.
            for (int k = c.b; k + 1 < c.e; ++k)
                if ((t_[k].type == TokenType::Word || t_[k].type == TokenType::QuotedName) && t_[k + 1].isOp(u".")) {
                    const QString a = t_[k].type == TokenType::QuotedName ? t_[k].text : t_[k].text.toUpper();
                    if (a != c.optional)
                        dependsOn[c.optional] << a;
                }
        }
        QStringList required;
        std::vector<const Item*> pending;
        QStringList placed;
        // Tables with join conditions wait; the others stay in FROM in their order.
        for (const Item& it : items) {
            if (conditions.contains(it.alias)) {
                pending.push_back(&it);
            } else {
                required << render(it.b, it.e);
                placed << it.alias;
            }
        }
        // When every table is outer-joined there is nothing to join onto, so the query stays as
        // written.
        if (required.isEmpty())
            return plain();
        QString from = QStringLiteral("FROM ") + required.join(QStringLiteral(", "));
        // Each round places the first waiting table whose dependencies that are FROM aliases are
        // placed; names that are not aliases are ignored, and with a cycle the first waiting table
        // is taken so the loop still ends.
        while (!pending.empty()) {
            auto ready = pending.begin();
            for (; ready != pending.end(); ++ready) {
                bool ok = true;
                for (const QString& d : dependsOn.value((*ready)->alias))
                    if (!placed.contains(d) && std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.alias == d; }))
                        ok = false;
                if (ok)
                    break;
            }
            if (ready == pending.end())
                ready = pending.begin();
            const Item* it = *ready;
            from += QStringLiteral(" LEFT JOIN ") + render(it->b, it->e) + QStringLiteral(" ON ") +
                    conditions.value(it->alias).join(QStringLiteral(" AND "));
            placed << it->alias;
            pending.erase(ready);
        }
        // The result is the SELECT word, the select list, the new FROM, the remaining filters as
        // WHERE, and the clause tail.
        QString sql = sourceText(t_[b]) + QLatin1Char(' ') + render(b + 1, fromIdx) + QLatin1Char(' ') + from;
        if (!filters.isEmpty())
            sql += QStringLiteral(" WHERE ") + filters.join(QStringLiteral(" AND "));
        if (whereEnd < e)
            sql += QLatin1Char(' ') + render(whereEnd, e);
        return sql;
    }
};

} // namespace

bool hasOracleOuterJoin(const QString& sql)
{
    // Tokenising happens only when the raw text holds a '+' at all.
    if (!sql.contains(u'+'))
        return false;
    const std::vector<Token> t = significantTokens(sql);
    for (int i = 0; i + 2 < int(t.size()); ++i)
        if (isMarker(t, i))
            return true;
    return false;
}

QString oracleOuterJoinsToAnsi(const QString& sql)
{
    return Converter(sql).run();
}

} // namespace etq::db
