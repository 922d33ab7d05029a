// Expressions: operands, Oracle's operator precedence and semantics for arithmetic,
// "||" and "/", and text literals compared with dates.
#include "db/rewriter/Rewriter.h"

#include <QRegularExpression>

namespace etq::db::rewrite {

namespace {

// A literal the database would keep only approximately is refused: a whole number beyond
// 64 bits, or a fraction with more significant digits than a double holds exactly.
void checkNumberLiteral(const QString& text)
{
    // A literal counts as whole only when it has no decimal point and no exponent, so "1e3" is
    // checked below as a fraction even though its value is whole.
    const bool whole = !text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E');
    if (whole) {
        // Any run of up to 18 digits fits a signed 64-bit integer, so only longer texts are
        // parsed: "9223372036854775807" (19 digits) parses and passes, while a 20-digit literal
        // makes toLongLong fail and is refused.
        if (text.size() > 18) {
            bool ok = false;
            text.toLongLong(&ok);
            if (!ok)
                throw DbError(QStringLiteral("ORA-01426: numeric overflow (%1 has more digits than are kept exactly)")
                                  .arg(text));
        }
        return;
    }
    // Only the part before the exponent carries significant digits: "1.25e10" gives the mantissa
    // "1.25", and removing the point leaves "125".
    QString mantissa = text.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
    mantissa.remove(u'.');
    // Leading and trailing zeros are not significant: for "0.00120" the mantissa is "000120", b
    // stops at 3 and e at 5, leaving 2 digits.
    int b = 0;
    while (b < mantissa.size() && mantissa[b] == u'0')
        ++b;
    int e = int(mantissa.size());
    while (e > b && mantissa[e - 1] == u'0')
        --e;
    // More than 15 significant digits are refused: "0.1234567890123456" keeps 16 and throws
    // ORA-01426.
    if (e - b > 15)
        throw DbError(QStringLiteral("ORA-01426: numeric overflow (%1 has more digits than are kept exactly)").arg(text));
}

} // namespace

// One translated unit of the expression, with the half-open token range [tb, te) it came from;
// later passes use that range to ask kindOf about the untranslated tokens, and only Operator
// pieces take part in the arithmetic regrouping.
struct Piece {
    enum Cls { Operand, Operator, Keyword, Other };
    QString text;
    Cls cls;
    int tb;
    int te;
};

// Works in three passes over the tokens b..e: the tokens are turned into pieces, text literals
// compared with dates are wrapped, and then runs of operands joined by arithmetic operators are
// rebuilt with Oracle's precedence; every other piece is copied through in order.
QString Rewriter::expr(int b, int e, const Scope* scope)
{
    std::vector<Piece> pieces;
    int i = b;
    while (i < e) {
        const Token& tk = t_[i];
        // substitutions_ maps a start token to the token after its end and to ready-made SQL; the
        // substitution is used only when it ends inside this range, and all its tokens become one
        // operand.
        if (!substitutions_.isEmpty()) {
            const auto sub = substitutions_.constFind(i);
            if (sub != substitutions_.cend() && sub->first <= e) {
                pieces.push_back({sub->second, Piece::Operand, i, sub->first});
                i = sub->first;
                continue;
            }
        }
        // An ORDER BY inside an expression runs up to the first frame or limit keyword (ROWS,
        // RANGE, LIMIT, OFFSET, FETCH) or the range end, whichever comes first, so that its clause
        // is translated by orderBy and not here.
        if (word(i, "ORDER") && word(i + 1, "BY")) {
            int end = e;
            for (int k : splitAt(i + 2, e, [this](int k) {
                     return word(k, "ROWS") || word(k, "RANGE") || word(k, "LIMIT") || word(k, "OFFSET") ||
                            word(k, "FETCH");
                 }))
                end = std::min(end, k);
            pieces.push_back({orderBy(i, end, scope), Piece::Other, i, end});
            i = end;
            continue;
        }
        // A parenthesised group becomes a single operand, so the arithmetic pass treats it as one
        // term; a subquery goes through select, anything else recurses, and "()" stays empty
        // parentheses.
        if (tk.isOp(u"(")) {
            const int c = close(i);
            QString inner;
            if (word(i + 1, "SELECT") || word(i + 1, "WITH"))
                inner = select(i + 1, c, false, scope);
            else
                inner = c > i + 1 ? expr(i + 1, c, scope) : QString();
            pieces.push_back({QLatin1Char('(') + inner + QLatin1Char(')'), Piece::Operand, i, c + 1});
            i = c + 1;
            continue;
        }
        // caseEnd gives the index of the matching END; the inside of the CASE is translated as an
        // expression and the whole CASE ... END becomes one operand.
        if (word(i, "CASE")) {
            const int end = caseEnd(i, e);
            pieces.push_back({QStringLiteral("CASE ") + expr(i + 1, end, scope) + QStringLiteral(" END"),
                              Piece::Operand, i, end + 1});
            i = end + 1;
            continue;
        }
        // A bare SELECT takes the rest of the range, so nothing after it is read as part of this
        // expression.
        if (word(i, "SELECT")) {
            pieces.push_back({select(i, e, false, scope), Piece::Other, i, e});
            break;
        }
        switch (tk.type) {
        // Oracle treats an empty text literal as NULL, so '' is written as NULL, and isText below
        // skips it.
        case TokenType::String:
            pieces.push_back({tk.text.isEmpty() ? QStringLiteral("NULL") : quoteLiteral(tk.text),
                              Piece::Operand, i, i + 1});
            ++i;
            continue;
        case TokenType::Number:
            // This may throw before any SQL is built, so an inexact number literal stops the whole
            // translation.
            checkNumberLiteral(tk.text);
            pieces.push_back({tk.text, Piece::Operand, i, i + 1});
            ++i;
            continue;
        case TokenType::Param:
            pieces.push_back({param(tk.text), Piece::Operand, i, i + 1});
            ++i;
            continue;
        // Colons and assignment marks are passed through unchanged as Other pieces.
        case TokenType::Colon:
        case TokenType::Assign:
            pieces.push_back({tk.text, Piece::Other, i, i + 1});
            ++i;
            continue;
        case TokenType::Op: {
            QString o = tk.text;
            // "^=" is Oracle's spelling of not-equal; only + - * / and || become Operator pieces,
            // so comparisons stay Other and end an arithmetic run.
            if (o == QLatin1String("^="))
                o = QStringLiteral("<>");
            const bool arith = o == QLatin1String("+") || o == QLatin1String("-") ||
                               o == QLatin1String("*") || o == QLatin1String("/") ||
                               o == QLatin1String("||");
            pieces.push_back({o, arith ? Piece::Operator : Piece::Other, i, i + 1});
            ++i;
            continue;
        }
        default:
            break;
        }
        // Words and quoted names.
        if (word(i, "DATE") && i + 1 < e && t_[i + 1].type == TokenType::String) {
            // A DATE 'yyyy-mm-dd' literal becomes a TO_DATE call with that fixed format and counts
            // as one operand covering both tokens.
            pieces.push_back({QStringLiteral("TO_DATE(") + quoteLiteral(t_[i + 1].text) +
                                  QStringLiteral(", 'YYYY-MM-DD')"),
                              Piece::Operand, i, i + 2});
            i += 2;
            continue;
        }
        if (isKeyword(tk)) {
            const QString up = tk.text.toUpper();
            // A keyword followed by "(" is a call unless nonFunctionKeywords lists it; the i + 1 <
            // e test keeps the parenthesis inside the range.
            if (op(i + 1, "(") && i + 1 < e && !nonFunctionKeywords().contains(up)) {
                const int c = close(i + 1);
                pieces.push_back({functionCall(i, i + 1, i + 1, c, scope), Piece::Operand, i, c + 1});
                i = c + 1;
                continue;
            }
            QString text = tk.text;
            // MINUS is Oracle's set difference; SQLite spells it EXCEPT.
            if (up == QLatin1String("MINUS"))
                text = QStringLiteral("EXCEPT");
            pieces.push_back({text, Piece::Keyword, i, i + 1});
            ++i;
            continue;
        }
        // A name, possibly qualified, possibly a call.
        const int end = chainEnd(i, e);
        // A name chain alternates names and dots, so "s.t.c" spans 5 tokens and gives (5 + 1) / 2
        // = 3 parts.
        const int parts = (end - i + 1) / 2;
        // For "t.*" the chain is "t" alone and gives one part, so no qualifier is noted; for
        // "s.t.*" the first part "s" is noted.
        if (end + 1 < e && t_[end].isOp(u".") && t_[end + 1].isOp(u"*")) {
            if (parts >= 2)
                noteQualifier(namePartUpper(t_[i]));
            pieces.push_back({chainSql(i, end) + QStringLiteral(".*"), Piece::Other, i, end + 2});
            i = end + 2;
            continue;
        }
        const Token& last = t_[end - 1];
        // seq.NEXTVAL: the sequence name is the chain without its last dot and word; with three
        // parts, as in s.seq.NEXTVAL, the first part is also noted as a qualifier.
        if (parts >= 2 && (last.isWord(u"NEXTVAL") || last.isWord(u"CURRVAL"))) {
            const QString seq = chainUpper(i, end - 2);
            if (parts >= 3)
                noteQualifier(namePartUpper(t_[i]));
            const QString fn = last.isWord(u"NEXTVAL") ? QStringLiteral("ETQ_NEXTVAL(")
                                                       : QStringLiteral("ETQ_CURRVAL(");
            pieces.push_back({fn + quoteLiteral(seq) + QLatin1Char(')'), Piece::Operand, i, end});
            i = end;
            continue;
        }
        // A name followed by "(" is a call and covers tokens up to and including the closing
        // parenthesis.
        if (end < e && t_[end].isOp(u"(")) {
            const int c = close(end);
            pieces.push_back({functionCall(i, end, end, c, scope), Piece::Operand, i, c + 1});
            i = c + 1;
            continue;
        }
        const QString upper = chainUpper(i, end);
        QString text;
        // Only a bare, unquoted word matches these pseudo-columns; a quoted name with the same
        // text stays a column.
        if (parts == 1 && tk.type == TokenType::Word &&
            (upper == QLatin1String("SYSDATE") || upper == QLatin1String("SYSTIMESTAMP") ||
             upper == QLatin1String("CURRENT_DATE") || upper == QLatin1String("CURRENT_TIMESTAMP")))
            text = QStringLiteral("ETQ_SYSDATE()");
        else if (parts == 1 && tk.type == TokenType::Word && upper == QLatin1String("ROWNUM"))
            text = rownumSql();
        else if (parts == 1 && tk.type == TokenType::Word && upper == QLatin1String("USER"))
            text = QStringLiteral("ETQ_USER()");
        else if (ctx_.isHostFunction(upper))
            text = QStringLiteral("ETQ_HOST(") + quoteLiteral(upper) + QLatin1Char(')');
        else if (parts >= 2 && ctx_.isPackageVariable(upper))
            text = QStringLiteral("ETQ_PKGVAR(") + quoteLiteral(upper) + QLatin1Char(')');
        else
            text = chainSql(i, end);
        // The first part of any qualified name is noted as a possible schema or alias qualifier.
        if (parts >= 2)
            noteQualifier(namePartUpper(t_[i]));
        pieces.push_back({text, Piece::Operand, i, end});
        i = end;
    }

    // A date compared with a text literal: Oracle converts the text with the session's
    // date format.
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        const QString& o = pieces[k].text;
        // Only a comparison with an operand on each side is looked at; the first and last pieces
        // can never be the operator.
        if (pieces[k].cls != Piece::Other ||
            !(o == QLatin1String("=") || o == QLatin1String("<") || o == QLatin1String(">") ||
              o == QLatin1String("<=") || o == QLatin1String(">=") || o == QLatin1String("<>") ||
              o == QLatin1String("!=")))
            continue;
        Piece& left = pieces[k - 1];
        Piece& right = pieces[k + 1];
        // A text literal is a piece made from exactly one non-empty string token; an empty string
        // has already become NULL.
        auto isText = [this](const Piece& p) {
            return p.cls == Piece::Operand && p.te == p.tb + 1 && t_[p.tb].type == TokenType::String &&
                   !t_[p.tb].text.isEmpty();
        };
        // In hire_date > '01-JAN-20' the left side is a date column, so the right side becomes
        // ETQ_TEXT_TO_DATE('01-JAN-20'); when both sides are text, neither is wrapped.
        if (isText(right) && left.cls == Piece::Operand && kindOf(left.tb, left.te, scope) == ExprKind::Date)
            right.text = QStringLiteral("ETQ_TEXT_TO_DATE(") + right.text + QLatin1Char(')');
        else if (isText(left) && right.cls == Piece::Operand && kindOf(right.tb, right.te, scope) == ExprKind::Date)
            left.text = QStringLiteral("ETQ_TEXT_TO_DATE(") + left.text + QLatin1Char(')');
    }

    // Arithmetic runs get Oracle's precedence ("||" ranks with "+" and "-") and semantics.
    QString result;
    // A space goes between pieces except before "," and ")", so call arguments keep their usual
    // spacing.
    auto append = [&result](const QString& s) {
        if (!result.isEmpty() && !s.startsWith(QLatin1Char(',')) && !s.startsWith(QLatin1Char(')')))
            result += QLatin1Char(' ');
        result += s;
    };
    const int np = int(pieces.size());
    // True when k starts an operand, possibly after unary signs: for "- - x", k at the first "-"
    // gives true.
    auto startsOperand = [&](int k) {
        int j = k;
        while (j < np && pieces[j].cls == Piece::Operator &&
               (pieces[j].text == QLatin1String("-") || pieces[j].text == QLatin1String("+")))
            ++j;
        return j < np && pieces[j].cls == Piece::Operand;
    };
    int k = 0;
    while (k < np) {
        // A piece is copied as is when no operand starts at k, or when it is an operator right
        // after an operand, that is an operator left over at the end of a run.
        if (!startsOperand(k) || (pieces[k].cls == Piece::Operator && k > 0 &&
                                  pieces[k - 1].cls == Piece::Operand)) {
            append(pieces[k].text);
            ++k;
            continue;
        }
        struct Term {
            QString text;
            int tb;
            int te;
        };
        std::vector<Term> terms;
        std::vector<QString> ops;
        // Leading signs are glued to the operand text, and the term's token range starts at the
        // first sign.
        auto readOperand = [&]() {
            QString prefix;
            const int tb = pieces[k].tb;
            while (pieces[k].cls == Piece::Operator) {
                prefix += pieces[k].text;
                ++k;
            }
            terms.push_back({prefix + pieces[k].text, tb, pieces[k].te});
            ++k;
        };
        readOperand();
        // The run goes on while an operator is followed by something that starts an operand.
        while (k + 1 < np && pieces[k].cls == Piece::Operator && startsOperand(k + 1)) {
            ops.push_back(pieces[k].text);
            ++k;
            readOperand();
        }
        // A single operand with no operator needs no regrouping.
        if (ops.empty()) {
            append(terms[0].text);
            continue;
        }
        // Multiplicative level first.
        std::vector<Term> additive;
        std::vector<QString> addOps;
        Term acc = terms[0];
        for (size_t j = 0; j < ops.size(); ++j) {
            const Term& next = terms[j + 1];
            if (ops[j] == QLatin1String("*") || ops[j] == QLatin1String("/")) {
                if (ops[j] == QLatin1String("/"))
                    acc.text = QStringLiteral("ETQ_DIV(") + acc.text + QStringLiteral(", ") + next.text + QLatin1Char(')');
                else
                    acc.text = acc.text + QStringLiteral(" * ") + next.text;
                acc.te = next.te;
            } else {
                additive.push_back(acc);
                addOps.push_back(ops[j]);
                acc = next;
            }
        }
        additive.push_back(acc);
        // Without "||" the terms are joined in order, since SQLite already gives + and - the same
        // precedence, left to right.
        const bool hasConcat = std::find(addOps.begin(), addOps.end(), QStringLiteral("||")) != addOps.end();
        auto concatOperand = [&](const Term& term) {
            // A date operand of "||" is first turned to text by ETQ_TO_CHAR_DATE, judged on its
            // original tokens.
            if (kindOf(term.tb, term.te, scope) == ExprKind::Date)
                return QStringLiteral("ETQ_TO_CHAR_DATE(") + term.text + QLatin1Char(')');
            return term.text;
        };
        QString text;
        if (!hasConcat) {
            text = additive[0].text;
            for (size_t j = 0; j < addOps.size(); ++j)
                text += QLatin1Char(' ') + addOps[j] + QLatin1Char(' ') + additive[j + 1].text;
        } else {
            // With "||" present, + - and || rank equal and group left to right: "a + b || c" gives
            // ETQ_CONCAT((a + b), c), and "a || b + c" gives (ETQ_CONCAT(a, b) + c).
            QStringList concatArgs;
            text = additive[0].text;
            bool inConcat = false;
            int accBegin = additive[0].tb;
            for (size_t j = 0; j < addOps.size(); ++j) {
                const Term& next = additive[j + 1];
                if (addOps[j] == QLatin1String("||")) {
                    if (!inConcat) {
                        // The left operand of the first "||" covers every term so far, from
                        // accBegin to the end of the current term, so kindOf judges the whole
                        // prefix.
                        concatArgs = {concatOperand(Term{text, accBegin, additive[j].te})};
                        inConcat = true;
                    }
                    concatArgs << concatOperand(next);
                } else {
                    if (inConcat) {
                        text = QStringLiteral("ETQ_CONCAT(") + concatArgs.join(QStringLiteral(", ")) + QLatin1Char(')');
                        inConcat = false;
                    }
                    text = QLatin1Char('(') + text + QLatin1Char(' ') + addOps[j] + QLatin1Char(' ') + next.text + QLatin1Char(')');
                }
            }
            if (inConcat)
                text = QStringLiteral("ETQ_CONCAT(") + concatArgs.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        append(text);
    }
    return result;
}

} // namespace etq::db::rewrite
