// Subqueries in FROM without a name. Oracle reads "FROM (SELECT ...) WHERE ..." and lets
// the outer query name the subquery's columns alone; PostgreSQL 15 refuses a FROM item
// without a name. Each such subquery gets one of its own (etq_from_<n>), which no Oracle
// statement can refer to, so the statement means what it meant.
#include "db/postgres/PgRewriterCore.h"

namespace etq::db::pgrewrite {

// Words that end a FROM item or begin the next clause: after a subquery's ")" they mean the
// subquery has no name.
bool endsFromItem(const Token& t)
{
    static const QSet<QString> words = {
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),   QStringLiteral("ORDER"),  QStringLiteral("HAVING"),
        QStringLiteral("JOIN"),   QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),  QStringLiteral("INNER"),
        QStringLiteral("FULL"),   QStringLiteral("CROSS"),   QStringLiteral("NATURAL"), QStringLiteral("ON"),
        QStringLiteral("USING"),  QStringLiteral("UNION"),   QStringLiteral("INTERSECT"), QStringLiteral("MINUS"),
        QStringLiteral("EXCEPT"), QStringLiteral("CONNECT"), QStringLiteral("START"),  QStringLiteral("FOR"),
        QStringLiteral("FETCH"),  QStringLiteral("OFFSET"),  QStringLiteral("LIMIT"),  QStringLiteral("WINDOW"),
    };
    return t.type == TokenType::Word && words.contains(t.text.toUpper());
}

bool Rewriter::startsFromItem(int open) const
{
    if (open == 0)
        return false;
    if (word(open - 1, "FROM") || word(open - 1, "JOIN"))
        return true;
    if (!t_[open - 1].isOp(u","))
        return false;
    // A comma between FROM items: the nearest clause word before it, at its own depth, is FROM.
    int depth = 0;
    for (int k = open - 2; k >= 0; --k) {
        if (t_[k].isOp(u")")) {
            ++depth;
        } else if (t_[k].isOp(u"(")) {
            if (depth-- == 0)
                return false;
        } else if (depth == 0 && t_[k].type == TokenType::Word) {
            if (word(k, "FROM"))
                return true;
            if (word(k, "SELECT") || word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") ||
                word(k, "HAVING") || word(k, "SET") || word(k, "VALUES") || word(k, "INTO") || word(k, "BY"))
                return false;
        }
    }
    return false;
}

void Rewriter::nameUnnamedSubqueries()
{
    for (int i = 0; i + 1 < n(); ++i) {
        if (!t_[i].isOp(u"(") || !(word(i + 1, "SELECT") || word(i + 1, "WITH")) || !startsFromItem(i))
            continue;
        int close = -1;
        try {
            close = closeParen(i, n());
        } catch (const DbError&) {
            return; // the server reports the unbalanced text itself
        }
        const bool nameFollows = close + 1 < n() &&
                                 (t_[close + 1].type == TokenType::QuotedName ||
                                  (t_[close + 1].type == TokenType::Word && !endsFromItem(t_[close + 1])));
        if (!nameFollows)
            subqueryNames_.insert(close, QStringLiteral("etq_from_%1").arg(subqueryNames_.size() + 1));
    }
}

} // namespace etq::db::pgrewrite
