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
    bool between = false;
    std::vector<int> ands = splitAt(w + 1, we, [&](int k) {
        if (word(k, "BETWEEN"))
            between = true;
        if (!word(k, "AND"))
            return false;
        if (between) {
            between = false;
            return false;
        }
        return true;
    });
    ands.push_back(we);
    QStringList kept;
    QString limit;
    int start = w + 1;
    for (int a : ands) {
        const int len = a - start;
        const bool rownum = len == 3 && word(start, "ROWNUM") && t_[start + 1].type == TokenType::Op &&
                            (t_[start + 2].type == TokenType::Number || t_[start + 2].type == TokenType::Param);
        if (rownum) {
            const QString o = t_[start + 1].text;
            const Token& v = t_[start + 2];
            const QString value = v.type == TokenType::Param ? param(v.text) : v.text;
            QString lim;
            if (o == QLatin1String("="))
                lim = QStringLiteral("(CASE WHEN %1 = 1 THEN 1 ELSE 0 END)").arg(value);
            else if (o == QLatin1String("<="))
                lim = value;
            else if (o == QLatin1String("<"))
                lim = QStringLiteral("(%1 - 1)").arg(value);
            else
                return expr(b, e, scope); // ROWNUM > n and the like: left to the database
            limit = limit.isEmpty() ? lim : QStringLiteral("MIN(%1, %2)").arg(limit, lim);
        } else {
            kept << QLatin1Char('(') + expr(start, a, scope) + QLatin1Char(')');
        }
        start = a + 1;
    }
    QString out = expr(b, w, scope);
    if (!kept.isEmpty())
        out += QStringLiteral(" WHERE ") + kept.join(QStringLiteral(" AND "));
    if (we < e)
        out += QLatin1Char(' ') + expr(we, e, scope);
    return out.trimmed() + QStringLiteral(" LIMIT ") + limit;
}

} // namespace etq::db::rewrite
