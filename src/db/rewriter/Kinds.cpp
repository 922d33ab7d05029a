// Result kinds: what an expression gives (number, text, date) where SQLite cannot tell.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

// The name chain alternates parts and dots, so stepping by 2 collects the parts; scopes are
// searched from the innermost outward and the first source that knows the column decides.
ExprKind Rewriter::columnKind(int b, int e, const Scope* scope) const
{
    QStringList parts;
    for (int i = b; i < e; i += 2)
        parts << namePartUpper(t_[i]);
    for (const Scope* s = scope; s; s = s->parent) {
        for (const Source& src : s->sources) {
            QString column;
            if (parts.size() == 1) {
                column = parts[0];
            } else if (parts.size() == 2) {
                // For two parts the first must be the source's alias or its table name.
                if (src.alias != parts[0] && !(src.alias.isEmpty() && src.table == parts[0]) &&
                    src.table != parts[0])
                    continue;
                column = parts[1];
            } else {
                // Three or more parts are read from the end as schema.table.column.
                if (src.schema != parts[parts.size() - 3] || src.table != parts[parts.size() - 2])
                    continue;
                column = parts.last();
            }
            // A subquery source carries the kinds of its own result columns; a table gives its
            // declared column type from ctx_.
            if (src.isSubquery) {
                for (const auto& c : src.columns)
                    if (c.first == column)
                        return c.second;
                continue;
            }
            const QString type = ctx_.columnType(src.schema, src.table, column);
            if (!type.isEmpty())
                return kindOfDeclType(type);
        }
    }
    return ExprKind::Unknown;
}

// The kind is decided by the shape of the tokens, in this order: a fully parenthesised group,
// comparisons and logic, arithmetic, a leading sign, literals, CASE, DATE literals, calls,
// pseudo-columns, and finally column lookups.
ExprKind Rewriter::kindOf(int b, int e, const Scope* scope)
{
    if (b >= e)
        return ExprKind::Unknown;
    // Only when the first "(" closes at the last token is the whole range one group; "(a) + (b)"
    // is not.
    if (t_[b].isOp(u"(") && close(b) == e - 1) {
        if (word(b + 1, "SELECT")) {
            const auto cols = selectColumns(b + 1, e - 1, scope);
            return cols.empty() ? ExprKind::Unknown : cols.front().second;
        }
        return kindOf(b + 1, e - 1, scope);
    }
    // Binary operators at depth 0.
    const std::vector<int> binOps = splitAt(b, e, [this, b](int i) {
        if (i == b || t_[i].type != TokenType::Op)
            return false;
        const QString& o = t_[i].text;
        if (o != QLatin1String("+") && o != QLatin1String("-") && o != QLatin1String("*") &&
            o != QLatin1String("/") && o != QLatin1String("||"))
            return false;
        const Token& prev = t_[i - 1];
        return prev.type == TokenType::Number || prev.type == TokenType::String ||
               prev.type == TokenType::Param || prev.type == TokenType::QuotedName ||
               prev.isOp(u")") || prev.isWord(u"END") || isNamePart(prev);
    });
    const std::vector<int> logic = splitAt(b, e, [this](int i) {
        return word(i, "AND") || word(i, "OR") || word(i, "NOT") || word(i, "IS") ||
               word(i, "LIKE") || word(i, "IN") || word(i, "BETWEEN") ||
               (t_[i].type == TokenType::Op &&
                (t_[i].text == QLatin1String("=") || t_[i].text == QLatin1String("<") ||
                 t_[i].text == QLatin1String(">") || t_[i].text == QLatin1String("<=") ||
                 t_[i].text == QLatin1String(">=") || t_[i].text == QLatin1String("<>") ||
                 t_[i].text == QLatin1String("!=")));
    });
    // Any comparison or logical word makes the range a condition, which is treated as a number.
    if (!logic.empty())
        return ExprKind::Number;
    if (!binOps.empty()) {
        bool additive = false;
        for (int i : binOps) {
            // A single "||" anywhere makes the whole range text, whatever else it holds.
            if (t_[i].text == QLatin1String("||"))
                return ExprKind::Text;
            if (t_[i].text == QLatin1String("+") || t_[i].text == QLatin1String("-"))
                additive = true;
        }
        // Only "*" and "/" at this depth give a number.
        if (!additive)
            return ExprKind::Number;
        // Oracle: date ± number is a date, date − date a number of days.
        std::vector<int> addOps;
        for (int i : binOps)
            if (t_[i].text == QLatin1String("+") || t_[i].text == QLatin1String("-"))
                addOps.push_back(i);
        // The kinds of the segments between + and - are folded left to right: for "d + 1 - d",
        // with d a date, the result is a date after "+ 1", then a number after "- d".
        ExprKind acc = kindOf(b, addOps[0], scope);
        for (size_t j = 0; j < addOps.size(); ++j) {
            const int from = addOps[j] + 1;
            const int to = j + 1 < addOps.size() ? addOps[j + 1] : e;
            const ExprKind k = kindOf(from, to, scope);
            if (t_[addOps[j]].text == QLatin1String("+"))
                acc = (acc == ExprKind::Date || k == ExprKind::Date) ? ExprKind::Date : ExprKind::Number;
            else
                acc = (acc == ExprKind::Date && k != ExprKind::Date) ? ExprKind::Date : ExprKind::Number;
        }
        return acc;
    }
    const Token& tk = t_[b];
    // A leading sign keeps the kind of what follows it.
    if (tk.isOp(u"-") || tk.isOp(u"+"))
        return kindOf(b + 1, e, scope);
    switch (tk.type) {
    // An empty text literal is NULL in Oracle, so its kind is unknown.
    case TokenType::String: return tk.text.isEmpty() ? ExprKind::Unknown : ExprKind::Text;
    case TokenType::Number: return ExprKind::Number;
    case TokenType::Param: return ExprKind::Unknown;
    default: break;
    }
    // A CASE takes the kind of its first THEN or ELSE result whose kind is known; the WHEN
    // conditions are skipped.
    if (word(b, "CASE")) {
        const int end = caseEnd(b, e);
        const std::vector<int> branches = splitAt(b + 1, end, [this](int i) {
            return word(i, "THEN") || word(i, "ELSE") || word(i, "WHEN");
        });
        for (size_t j = 0; j < branches.size(); ++j) {
            if (word(branches[j], "WHEN"))
                continue;
            const int to = j + 1 < branches.size() ? branches[j + 1] : end;
            const ExprKind k = kindOf(branches[j] + 1, to, scope);
            if (k != ExprKind::Unknown)
                return k;
        }
        return ExprKind::Unknown;
    }
    if (word(b, "DATE") && b + 1 < e && t_[b + 1].type == TokenType::String)
        return ExprKind::Date;
    if (word(b, "NULL"))
        return ExprKind::Unknown;
    // Only a name, or a word followed by "(", can still give a kind.
    if (!isNamePart(tk) && !(tk.type == TokenType::Word && op(b + 1, "(")))
        return ExprKind::Unknown;
    // A keyword is a single token, while a name may be a dotted chain.
    const int end = tk.type == TokenType::Word && isKeyword(tk) ? b + 1 : chainEnd(b, e);
    const QString upper = chainUpper(b, end);
    if (end < e && t_[end].isOp(u"(")) {
        const int c = close(end);
        const auto args = splitCommas(end + 1, c);
        auto argKind = [&](size_t k) {
            return k < args.size() ? kindOf(args[k].b, args[k].e, scope) : ExprKind::Unknown;
        };
        auto firstKnown = [&](std::initializer_list<size_t> which) {
            for (size_t k : which) {
                const ExprKind kind = argKind(k);
                if (kind != ExprKind::Unknown)
                    return kind;
            }
            return ExprKind::Unknown;
        };
        static const QSet<QString> dates = {QStringLiteral("TO_DATE"), QStringLiteral("ADD_MONTHS"),
                                            QStringLiteral("LAST_DAY"), QStringLiteral("NEXT_DAY")};
        static const QSet<QString> texts = {
            QStringLiteral("TO_CHAR"), QStringLiteral("SUBSTR"),  QStringLiteral("RPAD"),
            QStringLiteral("LPAD"),    QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),
            QStringLiteral("RTRIM"),   QStringLiteral("UPPER"),   QStringLiteral("LOWER"),
            QStringLiteral("REPLACE"), QStringLiteral("INITCAP"), QStringLiteral("CHR"),
            QStringLiteral("CONCAT"),  QStringLiteral("TRANSLATE"), QStringLiteral("LISTAGG")};
        static const QSet<QString> numbers = {
            QStringLiteral("TO_NUMBER"), QStringLiteral("LENGTH"), QStringLiteral("INSTR"),
            QStringLiteral("MOD"),       QStringLiteral("ABS"),    QStringLiteral("SUM"),
            QStringLiteral("COUNT"),     QStringLiteral("AVG"),    QStringLiteral("FLOOR"),
            QStringLiteral("CEIL"),      QStringLiteral("SIGN"),   QStringLiteral("POWER"),
            QStringLiteral("SQRT"),      QStringLiteral("MONTHS_BETWEEN"),
            QStringLiteral("ROW_NUMBER"), QStringLiteral("RANK"), QStringLiteral("DENSE_RANK"),
            QStringLiteral("EXTRACT"),   QStringLiteral("ASCII")};
        if (dates.contains(upper))
            return ExprKind::Date;
        if (texts.contains(upper))
            return ExprKind::Text;
        if (numbers.contains(upper))
            return ExprKind::Number;
        // TRUNC and ROUND keep a date when their first argument is one, and otherwise give a
        // number.
        if (upper == QLatin1String("TRUNC") || upper == QLatin1String("ROUND"))
            return argKind(0) == ExprKind::Date ? ExprKind::Date : ExprKind::Number;
        // These calls give the kind of their first argument whose kind is known.
        if (upper == QLatin1String("NVL") || upper == QLatin1String("COALESCE") ||
            upper == QLatin1String("GREATEST") || upper == QLatin1String("LEAST") ||
            upper == QLatin1String("MAX") || upper == QLatin1String("MIN") ||
            upper == QLatin1String("NULLIF")) {
            for (size_t k = 0; k < args.size(); ++k) {
                const ExprKind kind = argKind(k);
                if (kind != ExprKind::Unknown)
                    return kind;
            }
            return ExprKind::Unknown;
        }
        // NVL2 returns its second or third argument, so only those are looked at.
        if (upper == QLatin1String("NVL2"))
            return firstKnown({1, 2});
        if (upper == QLatin1String("DECODE")) {
            // DECODE(expr, search, result, ..., default) has its results at even indexes from 2;
            // an even argument count means a trailing default, as in DECODE(x, 1, 'a', 0), whose
            // default at index 3 is used only when no result has a known kind.
            for (size_t k = 2; k < args.size(); k += 2) {
                const ExprKind kind = argKind(k);
                if (kind != ExprKind::Unknown)
                    return kind;
            }
            if (args.size() % 2 == 0)
                return argKind(args.size() - 1);
            return ExprKind::Unknown;
        }
        return ExprKind::Unknown;
    }
    // Same part count as in expr: a single word gives 1.
    const int parts = (end - b + 1) / 2;
    if (parts == 1 && tk.type == TokenType::Word) {
        if (upper == QLatin1String("SYSDATE") || upper == QLatin1String("SYSTIMESTAMP") ||
            upper == QLatin1String("CURRENT_DATE") || upper == QLatin1String("CURRENT_TIMESTAMP"))
            return ExprKind::Date;
        if (upper == QLatin1String("USER"))
            return ExprKind::Text;
        if (upper == QLatin1String("ROWNUM") || upper == QLatin1String("LEVEL"))
            return ExprKind::Number;
    }
    // seq.NEXTVAL and seq.CURRVAL give numbers.
    if (parts >= 2 && (t_[end - 1].isWord(u"NEXTVAL") || t_[end - 1].isWord(u"CURRVAL")))
        return ExprKind::Number;
    // Host functions and package variables have no kind known here.
    if (ctx_.isHostFunction(upper) || ctx_.isPackageVariable(upper))
        return ExprKind::Unknown;
    return columnKind(b, end, scope);
}

} // namespace etq::db::rewrite
