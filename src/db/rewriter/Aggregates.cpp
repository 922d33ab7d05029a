// Aggregates: which calls are aggregates, and aggregates of aggregates (MAX(SUM(x)) with
// GROUP BY), which SQLite does not nest: the inner ones become a query of the groups.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

bool Rewriter::isAggregateCall(int i) const
{
    static const QSet<QString> names = {
        QStringLiteral("COUNT"),  QStringLiteral("SUM"),      QStringLiteral("AVG"),
        QStringLiteral("MAX"),    QStringLiteral("MIN"),      QStringLiteral("STDDEV"),
        QStringLiteral("VARIANCE"), QStringLiteral("MEDIAN"), QStringLiteral("LISTAGG")};
    if (i < 0 || i >= n() || t_[i].type != TokenType::Word || !op(i + 1, "(") || op(i - 1, "."))
        return false;
    if (!names.contains(t_[i].text.toUpper()))
        return false;
    return !word(close(i + 1) + 1, "OVER"); // an analytic function is not an aggregate
}

std::vector<Range> Rewriter::nestedAggregates(int b, int e) const
{
    // The arguments of the aggregates in [b, e) that hold aggregates themselves.
    auto holdsAggregate = [this](int from, int to) {
        for (int k = from; k < to; ++k) {
            if (t_[k].isOp(u"(") && (word(k + 1, "SELECT") || word(k + 1, "WITH"))) {
                k = close(k);
                continue;
            }
            if (isAggregateCall(k))
                return true;
        }
        return false;
    };
    std::vector<Range> out;
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = close(i);
            continue;
        }
        if (!isAggregateCall(i))
            continue;
        const int c = close(i + 1);
        int argB = i + 2;
        if (word(argB, "DISTINCT") || word(argB, "UNIQUE") || word(argB, "ALL"))
            ++argB;
        if (holdsAggregate(argB, c))
            out.push_back({argB, c});
        i = c;
    }
    return out;
}

} // namespace etq::db::rewrite
