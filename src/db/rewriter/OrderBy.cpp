// ORDER BY with Oracle's place for NULLs: last in ascending order, first in descending
// order, unless NULLS FIRST / NULLS LAST says otherwise. SQLite's default is the opposite,
// so every sort key gets its NULLS clause written out.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

QString Rewriter::orderBy(int b, int e, const Scope* scope)
{
    // b: ORDER; [b, e) is the whole clause.
    QStringList keys;
    for (const Range& r : splitCommas(b + 2, e)) {
        int k = r.e;
        QString nulls;
        if (k - r.b >= 3 && word(k - 2, "NULLS") && (word(k - 1, "FIRST") || word(k - 1, "LAST"))) {
            nulls = t_[k - 1].text.toUpper();
            k -= 2;
        }
        bool desc = false;
        QString direction;
        if (k - r.b >= 2 && (word(k - 1, "ASC") || word(k - 1, "DESC"))) {
            desc = word(k - 1, "DESC");
            direction = desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            --k;
        }
        if (k <= r.b)
            throw DbError(QStringLiteral("ORA-00936: missing expression"));
        if (nulls.isEmpty())
            nulls = desc ? QStringLiteral("FIRST") : QStringLiteral("LAST");
        keys << expr(r.b, k, scope) + direction + QStringLiteral(" NULLS ") + nulls;
    }
    return QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", "));
}

} // namespace etq::db::rewrite
