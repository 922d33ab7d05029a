// Function calls: host routines, TO_CHAR of a date, EXTRACT, aggregates with UNIQUE.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

QString Rewriter::functionCall(int nameB, int nameE, int open, int closeIdx, const Scope* scope)
{
    const QString upper = chainUpper(nameB, nameE);
    // Three or more tokens mean a dotted name such as pkg.fn (name, dot, name); every qualified
    // call goes to ETQ_HOST with the full upper-case name as its first argument.
    const bool qualified = nameE - nameB >= 3;
    // The arguments are translated once before the kind of call is chosen; the branches for
    // TO_CHAR and plain calls reuse this text.
    QString inner = closeIdx > open + 1 ? expr(open + 1, closeIdx, scope) : QString();
    if (qualified || ctx_.isHostFunction(upper)) {
        if (qualified)
            noteQualifier(namePartUpper(t_[nameB]));
        return QStringLiteral("ETQ_HOST(") + quoteLiteral(upper) +
               (inner.isEmpty() ? QString() : QStringLiteral(", ") + inner) + QLatin1Char(')');
    }
    if (upper == QLatin1String("TO_CHAR")) {
        const auto args = splitCommas(open + 1, closeIdx);
        // TO_CHAR is rewritten only when its first argument is a date; the whole translated
        // argument list is passed on.
        if (!args.empty() && kindOf(args[0].b, args[0].e, scope) == ExprKind::Date)
            return QStringLiteral("ETQ_TO_CHAR_DATE(") + inner + QLatin1Char(')');
    }
    if (upper == QLatin1String("EXTRACT")) {
        // EXTRACT(YEAR FROM d)
        if (closeIdx - open >= 4 && t_[open + 1].type == TokenType::Word && word(open + 2, "FROM"))
            return QStringLiteral("ETQ_EXTRACT(") + quoteLiteral(t_[open + 1].text.toUpper()) +
                   QStringLiteral(", ") + expr(open + 3, closeIdx, scope) + QLatin1Char(')');
    }
    if (upper == QLatin1String("COUNT") || upper == QLatin1String("SUM") ||
        upper == QLatin1String("AVG") || upper == QLatin1String("MAX") ||
        upper == QLatin1String("MIN")) {
        // UNIQUE is Oracle's synonym for DISTINCT inside an aggregate.
        if (word(open + 1, "UNIQUE"))
            inner = QStringLiteral("DISTINCT ") + expr(open + 2, closeIdx, scope);
    }
    return chainSql(nameB, nameE) + QLatin1Char('(') + inner + QLatin1Char(')');
}

} // namespace etq::db::rewrite
