// Aggregates of aggregates. Oracle reads "SELECT MAX(SUM(x)) FROM t GROUP BY g" as one row:
// the inner aggregates per group, the outer one over the groups. PostgreSQL does not nest
// aggregates, so the block becomes a query over a query of its groups:
//   SELECT MAX(etq_agg_1) FROM (SELECT SUM(x) AS etq_agg_1 FROM t GROUP BY g) etq_groups_1
// The outer query has no GROUP BY, so it gives one row and its ORDER BY has nothing to sort.
#include "db/postgres/PgRewriterCore.h"

namespace etq::db::pgrewrite {

const QSet<QString>& aggregateNames()
{
    static const QSet<QString> names = {QStringLiteral("COUNT"),    QStringLiteral("SUM"),
                                        QStringLiteral("AVG"),      QStringLiteral("MAX"),
                                        QStringLiteral("MIN"),      QStringLiteral("STDDEV"),
                                        QStringLiteral("VARIANCE"), QStringLiteral("MEDIAN"),
                                        QStringLiteral("LISTAGG")};
    return names;
}

bool Rewriter::isAggregateCall(int i, int e) const
{
    if (i < 0 || i + 1 >= e || t_[i].type != TokenType::Word || !t_[i + 1].isOp(u"(") ||
        (i > 0 && t_[i - 1].isOp(u".")) || !aggregateNames().contains(t_[i].text.toUpper()))
        return false;
    return !word(closeParen(i + 1, e) + 1, "OVER"); // an analytic function is no aggregate
}

QString Rewriter::nestedAggregateBlock(int select, int end)
{
    // A block written twice (a condition kept beside the ROWNUM counter) is rewritten once.
    if (const auto done = nestedBlocks_.constFind(select); done != nestedBlocks_.constEnd())
        return *done;
    const QString out = groupsQuery(select, end);
    nestedBlocks_.insert(select, out);
    return out;
}

QString Rewriter::groupsQuery(int select, int end)
{
    int listB = select + 1;
    if (word(listB, "DISTINCT") || word(listB, "UNIQUE") || word(listB, "ALL"))
        ++listB;
    const auto froms = atTopLevel(listB, end, [this](int k) { return word(k, "FROM"); });
    if (froms.empty())
        return {};
    const int from = froms.front();
    const auto groups = atTopLevel(from, end, [this](int k) { return word(k, "GROUP") && word(k + 1, "BY"); });
    if (groups.empty())
        return {};
    // The inner aggregates: the arguments of the select list's aggregates that hold one.
    struct Inner {
        int b;
        int e;
    };
    std::vector<Inner> inner;
    for (int i = listB; i < from; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = closeParen(i, from);
            continue;
        }
        if (!isAggregateCall(i, from))
            continue;
        const int close = closeParen(i + 1, from);
        for (int k = i + 2; k < close; ++k) {
            if (t_[k].isOp(u"(") && (word(k + 1, "SELECT") || word(k + 1, "WITH"))) {
                k = closeParen(k, close);
                continue;
            }
            if (isAggregateCall(k, close)) {
                const int innerClose = closeParen(k + 1, close);
                inner.push_back({k, innerClose + 1});
                k = innerClose;
            }
        }
        i = close;
    }
    if (inner.empty())
        return {};
    const auto orders = atTopLevel(from, end, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); });
    const int groupedEnd = orders.empty() ? end : orders.front();
    QStringList columns;
    for (const Inner& r : inner) {
        const QString name = QStringLiteral("etq_agg_%1").arg(columns.size() + 1);
        columns << sqlOf(r.b, r.e) + QStringLiteral(" AS ") + name;
        substituted_.insert(r.b, name);
        for (int k = r.b + 1; k < r.e; ++k)
            dropped_.insert(k);
    }
    return QStringLiteral("%1 FROM (SELECT %2 %3) etq_groups_%4")
        .arg(sqlOf(select, from), columns.join(QStringLiteral(", ")), sqlOf(from, groupedEnd))
        .arg(++nestedGroups_);
}

} // namespace etq::db::pgrewrite
