#include "db/OracleRewriter.h"

#include "db/DbError.h"
#include "db/OuterJoins.h"
#include "db/SqlToken.h"

#include <QSet>

#include <functional>
#include <memory>

namespace etq::db {

namespace {

const QSet<QString>& keywords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w :
             {"SELECT", "FROM",      "WHERE",  "AND",      "OR",        "NOT",     "IN",
              "IS",     "LIKE",      "BETWEEN", "EXISTS",  "CASE",      "WHEN",    "THEN",
              "ELSE",   "END",       "AS",     "ON",       "JOIN",      "LEFT",    "RIGHT",
              "INNER",  "OUTER",     "FULL",   "CROSS",    "NATURAL",   "USING",   "GROUP",
              "BY",     "ORDER",     "HAVING", "UNION",    "ALL",       "DISTINCT", "UNIQUE",
              "INTERSECT", "MINUS",  "EXCEPT", "INTO",     "VALUES",    "SET",     "UPDATE",
              "DELETE", "INSERT",    "ASC",    "DESC",     "NULLS",     "WITH",    "ESCAPE",
              "PRIOR",  "CONNECT",   "START",  "OVER",     "PARTITION", "FOR",     "TABLE",
              "CREATE", "DROP",      "ALTER",  "INDEX",    "VIEW",      "PRIMARY", "KEY",
              "FOREIGN", "REFERENCES", "CONSTRAINT", "DEFAULT", "CHECK", "BEGIN",  "COMMIT",
              "ROLLBACK", "RETURNING", "ANY",  "SOME",     "LIMIT",     "OFFSET",  "MERGE",
              "MATCHED", "COLLATE",  "TRIGGER", "EACH",    "ROW",       "AFTER",   "BEFORE",
              "INSTEAD", "OF",       "NOCOPY", "RAISE",    "EXCEPTION", "DECLARE", "GLOBAL",
              "TEMPORARY", "SEQUENCE", "TRUNCATE", "GRANT", "REVOKE",   "COMMENT", "LOCK"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

// Keywords that may be followed by "(" without being a function call.
const QSet<QString>& nonFunctionKeywords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w : {"IN",     "EXISTS", "VALUES", "OVER",    "AS",      "ON",
                              "USING",  "AND",    "OR",     "NOT",     "FROM",    "WHERE",
                              "SELECT", "ALL",    "ANY",    "SOME",    "THEN",    "ELSE",
                              "WHEN",   "INTO",   "TABLE",  "KEY",     "CHECK",   "UNIQUE",
                              "REFERENCES", "JOIN", "BY",   "HAVING",  "PRIMARY", "WITH",
                              "UNION",  "INTERSECT", "MINUS", "EXCEPT", "IS",     "LIKE",
                              "BETWEEN", "DEFAULT", "CONSTRAINT", "RETURNING", "SET", "INDEX",
                              "CASE",   "END",    "DISTINCT", "OF",    "ROW",     "BEGIN"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return set;
}

bool isKeyword(const Token& t)
{
    return t.type == TokenType::Word && keywords().contains(t.text.toUpper());
}

bool isNamePart(const Token& t)
{
    return t.type == TokenType::QuotedName || (t.type == TokenType::Word && !isKeyword(t));
}

QString namePartUpper(const Token& t)
{
    return t.type == TokenType::QuotedName ? t.text : t.text.toUpper();
}

QString namePartSql(const Token& t)
{
    return t.type == TokenType::QuotedName ? quoteIdentifier(t.text) : t.text;
}

ExprKind kindOfDeclType(const QString& declType)
{
    const QString t = declType.toUpper();
    if (t.isEmpty())
        return ExprKind::Unknown;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ExprKind::Date;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("LONG")))
        return ExprKind::Text;
    if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("INT")) ||
        t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("FLOAT")) ||
        t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")))
        return ExprKind::Number;
    return ExprKind::Unknown;
}

struct Source {
    QString alias;  // upper
    QString schema; // upper
    QString table;  // upper
    bool isSubquery = false;
    std::vector<std::pair<QString, ExprKind>> columns; // of a subquery
};

struct Scope {
    std::vector<Source> sources;
    const Scope* parent = nullptr;
};

struct Range {
    int b;
    int e;
};

class Rewriter {
public:
    Rewriter(const QString& sql, const RewriteContext& ctx) : ctx_(ctx), sql_(sql)
    {
        t_ = significantTokens(sql);
        while (!t_.empty() && (t_.back().isOp(u";") || t_.back().isOp(u"/")))
            t_.pop_back();
    }

    Translation run();

private:
    const RewriteContext& ctx_;
    QString sql_;
    std::vector<Token> t_;
    Translation out_;
    bool inTrigger_ = false; // DML targets must be unqualified in a SQLite trigger body

    // The target table of INSERT, UPDATE or DELETE.
    QString targetSql(int b, int e) const { return inTrigger_ ? namePartSql(t_[e - 1]) : chainSql(b, e); }

    int n() const { return int(t_.size()); }
    bool word(int i, const char* w) const
    {
        return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w));
    }
    bool op(int i, const char* o) const { return i >= 0 && i < n() && t_[i].isOp(QString::fromLatin1(o)); }

    int close(int open) const
    {
        int depth = 0;
        for (int i = open; i < n(); ++i) {
            if (t_[i].isOp(u"("))
                ++depth;
            else if (t_[i].isOp(u")") && --depth == 0)
                return i;
        }
        throw DbError(QStringLiteral("ORA-00907: missing right parenthesis"));
    }

    int caseEnd(int caseIdx, int e) const
    {
        int depth = 0;
        for (int i = caseIdx; i < e; ++i) {
            if (t_[i].isOp(u"(")) {
                i = close(i);
                continue;
            }
            if (word(i, "CASE"))
                ++depth;
            else if (word(i, "END") && --depth == 0)
                return i;
        }
        throw DbError(QStringLiteral("ORA-00905: missing keyword"));
    }

    // Depth-0 positions of a token in [b, e) (parentheses and CASE ... END skipped).
    std::vector<int> splitAt(int b, int e, const std::function<bool(int)>& is) const
    {
        std::vector<int> at;
        for (int i = b; i < e; ++i) {
            if (t_[i].isOp(u"(")) {
                i = close(i);
                continue;
            }
            if (word(i, "CASE")) {
                i = caseEnd(i, e);
                continue;
            }
            if (is(i))
                at.push_back(i);
        }
        return at;
    }

    std::vector<Range> splitCommas(int b, int e) const
    {
        std::vector<Range> parts;
        int start = b;
        for (int i : splitAt(b, e, [this](int i) { return t_[i].isOp(u","); })) {
            parts.push_back({start, i});
            start = i + 1;
        }
        if (start < e || !parts.empty())
            parts.push_back({start, e});
        return parts;
    }

    QString param(const QString& name)
    {
        for (int i = 0; i < out_.paramNames.size(); ++i)
            if (out_.paramNames[i].compare(name, Qt::CaseInsensitive) == 0)
                return QLatin1Char('?') + QString::number(i + 1);
        out_.paramNames << name;
        return QLatin1Char('?') + QString::number(out_.paramNames.size());
    }

    void noteQualifier(const QString& upper)
    {
        if (!out_.qualifiers.contains(upper))
            out_.qualifiers << upper;
    }

    // A qualified name a.b.c starting at i; returns the index after it.
    int chainEnd(int i, int e) const { return qualifiedNameEnd(t_, i, e); }

    QString chainSql(int b, int e) const
    {
        QString s;
        for (int i = b; i < e; i += 2) {
            if (i > b)
                s += QLatin1Char('.');
            s += namePartSql(t_[i]);
        }
        return s;
    }

    QString chainUpper(int b, int e) const { return qualifiedNameUpper(t_, b, e); }

    QString tokensSql(int b, int e)
    {
        QString s;
        for (int i = b; i < e; ++i) {
            if (i > b)
                s += QLatin1Char(' ');
            s += t_[i].type == TokenType::Param ? param(t_[i].text) : tokenSql(t_[i]);
        }
        return s;
    }

    QString expr(int b, int e, const Scope* scope);
    QString select(int b, int e, bool top, const Scope* parent);
    QString simpleSelect(int b, int e, bool top, const Scope* parent);
    QString rowLimitedRest(int b, int e, const Scope* scope);
    QString functionCall(int nameB, int nameE, int open, int closeIdx, const Scope* scope);
    Scope buildScope(int b, int e, const Scope* parent);
    std::vector<std::pair<QString, ExprKind>> selectColumns(int b, int e, const Scope* parent);
    ExprKind kindOf(int b, int e, const Scope* scope);
    ExprKind columnKind(int b, int e, const Scope* scope) const;
    Range aliasOf(int b, int e, int* aliasIdx) const;
    QString oracleColumnName(int b, int e) const;

    void createTable(int i);
    void createIndex(int i);
    void createView(int i, bool orReplace);
    void createSequence(int i, bool orReplace);
    void createTrigger(int i, bool orReplace);
    void alterTable(int i);
    QString columnDefinition(int b, int e);
    void dateTriggers(const QString& schema, int tableNameIdx, int columnIdx);
    QString objectName(int b, int e, QString* schema);
};

QString Rewriter::objectName(int b, int e, QString* schema)
{
    if (b >= e || !isNamePart(t_[b]))
        throw DbError(QStringLiteral("ORA-00903: invalid table name"));
    const int end = chainEnd(b, e);
    if (end - b >= 3) {
        *schema = namePartUpper(t_[b]);
        noteQualifier(*schema);
    }
    return chainSql(b, end);
}

// --------------------------------------------------------------- expressions

struct Piece {
    enum Cls { Operand, Operator, Keyword, Other };
    QString text;
    Cls cls;
    int tb;
    int te;
};

QString Rewriter::functionCall(int nameB, int nameE, int open, int closeIdx, const Scope* scope)
{
    const QString upper = chainUpper(nameB, nameE);
    const bool qualified = nameE - nameB >= 3;
    QString inner = closeIdx > open + 1 ? expr(open + 1, closeIdx, scope) : QString();
    if (qualified || ctx_.isHostFunction(upper)) {
        if (qualified)
            noteQualifier(namePartUpper(t_[nameB]));
        return QStringLiteral("ETQ_HOST(") + quoteLiteral(upper) +
               (inner.isEmpty() ? QString() : QStringLiteral(", ") + inner) + QLatin1Char(')');
    }
    if (upper == QLatin1String("TO_CHAR")) {
        const auto args = splitCommas(open + 1, closeIdx);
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
        if (word(open + 1, "UNIQUE"))
            inner = QStringLiteral("DISTINCT ") + expr(open + 2, closeIdx, scope);
    }
    return chainSql(nameB, nameE) + QLatin1Char('(') + inner + QLatin1Char(')');
}

QString Rewriter::expr(int b, int e, const Scope* scope)
{
    std::vector<Piece> pieces;
    int i = b;
    while (i < e) {
        const Token& tk = t_[i];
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
        if (word(i, "CASE")) {
            const int end = caseEnd(i, e);
            pieces.push_back({QStringLiteral("CASE ") + expr(i + 1, end, scope) + QStringLiteral(" END"),
                              Piece::Operand, i, end + 1});
            i = end + 1;
            continue;
        }
        if (word(i, "SELECT")) {
            pieces.push_back({select(i, e, false, scope), Piece::Other, i, e});
            break;
        }
        switch (tk.type) {
        case TokenType::String:
            pieces.push_back({tk.text.isEmpty() ? QStringLiteral("NULL") : quoteLiteral(tk.text),
                              Piece::Operand, i, i + 1});
            ++i;
            continue;
        case TokenType::Number:
            pieces.push_back({tk.text, Piece::Operand, i, i + 1});
            ++i;
            continue;
        case TokenType::Param:
            pieces.push_back({param(tk.text), Piece::Operand, i, i + 1});
            ++i;
            continue;
        case TokenType::Colon:
        case TokenType::Assign:
            pieces.push_back({tk.text, Piece::Other, i, i + 1});
            ++i;
            continue;
        case TokenType::Op: {
            QString o = tk.text;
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
            pieces.push_back({QStringLiteral("TO_DATE(") + quoteLiteral(t_[i + 1].text) +
                                  QStringLiteral(", 'YYYY-MM-DD')"),
                              Piece::Operand, i, i + 2});
            i += 2;
            continue;
        }
        if (isKeyword(tk)) {
            const QString up = tk.text.toUpper();
            if (op(i + 1, "(") && i + 1 < e && !nonFunctionKeywords().contains(up)) {
                const int c = close(i + 1);
                pieces.push_back({functionCall(i, i + 1, i + 1, c, scope), Piece::Operand, i, c + 1});
                i = c + 1;
                continue;
            }
            QString text = tk.text;
            if (up == QLatin1String("MINUS"))
                text = QStringLiteral("EXCEPT");
            pieces.push_back({text, Piece::Keyword, i, i + 1});
            ++i;
            continue;
        }
        // A name, possibly qualified, possibly a call.
        const int end = chainEnd(i, e);
        const int parts = (end - i + 1) / 2;
        if (end + 1 < e && t_[end].isOp(u".") && t_[end + 1].isOp(u"*")) {
            if (parts >= 2)
                noteQualifier(namePartUpper(t_[i]));
            pieces.push_back({chainSql(i, end) + QStringLiteral(".*"), Piece::Other, i, end + 2});
            i = end + 2;
            continue;
        }
        const Token& last = t_[end - 1];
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
        if (end < e && t_[end].isOp(u"(")) {
            const int c = close(end);
            pieces.push_back({functionCall(i, end, end, c, scope), Piece::Operand, i, c + 1});
            i = c + 1;
            continue;
        }
        const QString upper = chainUpper(i, end);
        QString text;
        if (parts == 1 && tk.type == TokenType::Word &&
            (upper == QLatin1String("SYSDATE") || upper == QLatin1String("SYSTIMESTAMP") ||
             upper == QLatin1String("CURRENT_DATE") || upper == QLatin1String("CURRENT_TIMESTAMP")))
            text = QStringLiteral("ETQ_SYSDATE()");
        else if (parts == 1 && tk.type == TokenType::Word && upper == QLatin1String("USER"))
            text = QStringLiteral("ETQ_USER()");
        else if (ctx_.isHostFunction(upper))
            text = QStringLiteral("ETQ_HOST(") + quoteLiteral(upper) + QLatin1Char(')');
        else if (parts >= 2 && ctx_.isPackageVariable(upper))
            text = QStringLiteral("ETQ_PKGVAR(") + quoteLiteral(upper) + QLatin1Char(')');
        else
            text = chainSql(i, end);
        if (parts >= 2)
            noteQualifier(namePartUpper(t_[i]));
        pieces.push_back({text, Piece::Operand, i, end});
        i = end;
    }

    // A date compared with a text literal: Oracle converts the text with the session's
    // date format.
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        const QString& o = pieces[k].text;
        if (pieces[k].cls != Piece::Other ||
            !(o == QLatin1String("=") || o == QLatin1String("<") || o == QLatin1String(">") ||
              o == QLatin1String("<=") || o == QLatin1String(">=") || o == QLatin1String("<>") ||
              o == QLatin1String("!=")))
            continue;
        Piece& left = pieces[k - 1];
        Piece& right = pieces[k + 1];
        auto isText = [this](const Piece& p) {
            return p.cls == Piece::Operand && p.te == p.tb + 1 && t_[p.tb].type == TokenType::String &&
                   !t_[p.tb].text.isEmpty();
        };
        if (isText(right) && left.cls == Piece::Operand && kindOf(left.tb, left.te, scope) == ExprKind::Date)
            right.text = QStringLiteral("ETQ_TEXT_TO_DATE(") + right.text + QLatin1Char(')');
        else if (isText(left) && right.cls == Piece::Operand && kindOf(right.tb, right.te, scope) == ExprKind::Date)
            left.text = QStringLiteral("ETQ_TEXT_TO_DATE(") + left.text + QLatin1Char(')');
    }

    // Arithmetic runs get Oracle's precedence ("||" ranks with "+" and "-") and semantics.
    QString result;
    auto append = [&result](const QString& s) {
        if (!result.isEmpty() && !s.startsWith(QLatin1Char(',')) && !s.startsWith(QLatin1Char(')')))
            result += QLatin1Char(' ');
        result += s;
    };
    const int np = int(pieces.size());
    auto startsOperand = [&](int k) {
        int j = k;
        while (j < np && pieces[j].cls == Piece::Operator &&
               (pieces[j].text == QLatin1String("-") || pieces[j].text == QLatin1String("+")))
            ++j;
        return j < np && pieces[j].cls == Piece::Operand;
    };
    int k = 0;
    while (k < np) {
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
        while (k + 1 < np && pieces[k].cls == Piece::Operator && startsOperand(k + 1)) {
            ops.push_back(pieces[k].text);
            ++k;
            readOperand();
        }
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
        const bool hasConcat = std::find(addOps.begin(), addOps.end(), QStringLiteral("||")) != addOps.end();
        auto concatOperand = [&](const Term& term) {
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
            QStringList concatArgs;
            text = additive[0].text;
            bool inConcat = false;
            int accBegin = additive[0].tb;
            for (size_t j = 0; j < addOps.size(); ++j) {
                const Term& next = additive[j + 1];
                if (addOps[j] == QLatin1String("||")) {
                    if (!inConcat) {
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

// --------------------------------------------------------------- queries

QString Rewriter::select(int b, int e, bool top, const Scope* parent)
{
    if (word(b, "WITH"))
        return expr(b, e, parent); // common table expressions: plain rewrite
    // Compound queries: each part is a query of its own.
    std::vector<int> setOps = splitAt(b, e, [this](int i) {
        return word(i, "UNION") || word(i, "INTERSECT") || word(i, "MINUS") || word(i, "EXCEPT");
    });
    if (setOps.empty())
        return simpleSelect(b, e, top, parent);
    QString s;
    int start = b;
    bool first = true;
    for (int at : setOps) {
        s += simpleSelect(start, at, top && first, parent);
        first = false;
        s += word(at, "MINUS") ? QStringLiteral(" EXCEPT ") : QLatin1Char(' ') + t_[at].text.toUpper() + QLatin1Char(' ');
        start = at + 1;
        if (word(start, "ALL")) {
            s += QStringLiteral("ALL ");
            ++start;
        }
    }
    // The last part may carry the ORDER BY of the whole query.
    s += simpleSelect(start, e, false, parent);
    return s;
}

Range Rewriter::aliasOf(int b, int e, int* aliasIdx) const
{
    *aliasIdx = -1;
    if (e - b >= 2) {
        const Token& last = t_[e - 1];
        const bool aliasLike = last.type == TokenType::QuotedName || isNamePart(last);
        if (aliasLike) {
            if (t_[e - 2].isWord(u"AS")) {
                *aliasIdx = e - 1;
                return {b, e - 2};
            }
            const Token& prev = t_[e - 2];
            const bool prevEnds = prev.type == TokenType::String || prev.type == TokenType::Number ||
                                  prev.type == TokenType::Param || prev.type == TokenType::QuotedName ||
                                  prev.isOp(u")") || prev.isWord(u"END") || isNamePart(prev);
            if (prevEnds && !prev.isOp(u".")) {
                *aliasIdx = e - 1;
                return {b, e - 1};
            }
        }
    }
    return {b, e};
}

QString Rewriter::oracleColumnName(int b, int e) const
{
    // A plain column reference is named after the column; an expression after its text.
    const int end = chainEnd(b, e);
    if (isNamePart(t_[b]) && end == e)
        return namePartUpper(t_[e - 1]);
    QString s;
    for (int i = b; i < e; ++i) {
        const Token& tk = t_[i];
        switch (tk.type) {
        case TokenType::String: s += quoteLiteral(tk.text); break;
        case TokenType::QuotedName: s += tk.text; break;
        case TokenType::Param: s += QLatin1Char(':') + tk.text.toUpper(); break;
        default: s += tk.text.toUpper(); break;
        }
    }
    return s;
}

QString Rewriter::simpleSelect(int b, int e, bool top, const Scope* parent)
{
    if (b < e && t_[b].isOp(u"(")) {
        const int c = close(b);
        if (c == e - 1)
            return QLatin1Char('(') + select(b + 1, c, top, parent) + QLatin1Char(')');
    }
    if (!word(b, "SELECT"))
        return expr(b, e, parent);
    int i = b + 1;
    QString s = QStringLiteral("SELECT ");
    if (word(i, "DISTINCT") || word(i, "UNIQUE")) {
        s += QStringLiteral("DISTINCT ");
        ++i;
    } else if (word(i, "ALL")) {
        ++i;
    }
    const std::vector<int> ends = splitAt(i, e, [this](int k) {
        return word(k, "FROM") || word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") ||
               word(k, "HAVING") || word(k, "INTO") || word(k, "CONNECT") || word(k, "START");
    });
    const int listEnd = ends.empty() ? e : ends.front();
    Scope scope;
    scope.parent = parent;
    if (listEnd < e && word(listEnd, "FROM")) {
        const std::vector<int> fromEnds = splitAt(listEnd + 1, e, [this](int k) {
            return word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") ||
                   word(k, "CONNECT") || word(k, "START");
        });
        scope = buildScope(listEnd + 1, fromEnds.empty() ? e : fromEnds.front(), parent);
    }
    QStringList items;
    for (const Range& item : splitCommas(i, listEnd)) {
        if (item.b >= item.e)
            throw DbError(QStringLiteral("ORA-00936: missing expression"));
        int aliasIdx = -1;
        const Range ex = aliasOf(item.b, item.e, &aliasIdx);
        const bool star = t_[ex.e - 1].isOp(u"*") && (ex.e - ex.b == 1 || t_[ex.e - 2].isOp(u"."));
        if (star) {
            items << expr(item.b, item.e, &scope);
            if (!top)
                continue;
            // Kinds of the expanded columns.
            QString only;
            if (ex.e - ex.b >= 3)
                only = namePartUpper(t_[ex.e - 3]);
            for (const Source& src : scope.sources) {
                if (!only.isEmpty() && src.alias != only && src.table != only)
                    continue;
                if (src.isSubquery) {
                    for (const auto& c : src.columns) {
                        out_.columnKinds.push_back(c.second);
                        out_.columnParams << QString();
                    }
                } else {
                    for (const QString& col : ctx_.tableColumns(src.schema, src.table)) {
                        out_.columnKinds.push_back(kindOfDeclType(ctx_.columnType(src.schema, src.table, col)));
                        out_.columnParams << QString();
                    }
                }
            }
            continue;
        }
        // Oracle names an unquoted alias or column in upper case, an expression by its text.
        const QString name = aliasIdx >= 0 ? namePartUpper(t_[aliasIdx]) : oracleColumnName(ex.b, ex.e);
        if (top) {
            out_.columnKinds.push_back(kindOf(ex.b, ex.e, &scope));
            out_.columnParams << (ex.e == ex.b + 1 && t_[ex.b].type == TokenType::Param ? t_[ex.b].text : QString());
        }
        items << expr(ex.b, ex.e, &scope) + QStringLiteral(" AS ") + quoteIdentifier(name);
    }
    s += items.join(QStringLiteral(", "));
    if (listEnd < e) {
        // SELECT ... FOR UPDATE: rows are not locked one by one here.
        int tail = e;
        for (int k : splitAt(listEnd, e, [this](int k) { return word(k, "FOR") && word(k + 1, "UPDATE"); }))
            tail = std::min(tail, k);
        s += QLatin1Char(' ') + rowLimitedRest(listEnd, tail, &scope);
    }
    return s;
}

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

Scope Rewriter::buildScope(int b, int e, const Scope* parent)
{
    Scope scope;
    scope.parent = parent;
    bool expect = true;
    int i = b;
    auto readAlias = [&](Source& src) {
        if (word(i, "AS"))
            ++i;
        if (i < e && isNamePart(t_[i]) && !word(i, "JOIN") && !word(i, "ON")) {
            src.alias = namePartUpper(t_[i]);
            ++i;
        }
    };
    while (i < e) {
        if (expect) {
            expect = false;
            if (t_[i].isOp(u"(")) {
                const int c = close(i);
                Source src;
                src.isSubquery = true;
                if (word(i + 1, "SELECT"))
                    src.columns = selectColumns(i + 1, c, parent);
                i = c + 1;
                readAlias(src);
                scope.sources.push_back(src);
                continue;
            }
            if (isNamePart(t_[i])) {
                const int end = chainEnd(i, e);
                Source src;
                if (end - i >= 3) {
                    src.schema = namePartUpper(t_[end - 3]);
                }
                src.table = namePartUpper(t_[end - 1]);
                i = end;
                readAlias(src);
                scope.sources.push_back(src);
                continue;
            }
        }
        if (t_[i].isOp(u",") || word(i, "JOIN"))
            expect = true;
        else if (t_[i].isOp(u"("))
            i = close(i);
        ++i;
    }
    return scope;
}

std::vector<std::pair<QString, ExprKind>> Rewriter::selectColumns(int b, int e, const Scope* parent)
{
    std::vector<std::pair<QString, ExprKind>> cols;
    std::vector<int> setOps = splitAt(b, e, [this](int i) {
        return word(i, "UNION") || word(i, "INTERSECT") || word(i, "MINUS") || word(i, "EXCEPT");
    });
    if (!setOps.empty())
        e = setOps.front();
    if (!word(b, "SELECT"))
        return cols;
    int i = b + 1;
    if (word(i, "DISTINCT") || word(i, "UNIQUE") || word(i, "ALL"))
        ++i;
    const std::vector<int> ends = splitAt(i, e, [this](int k) {
        return word(k, "FROM") || word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER");
    });
    const int listEnd = ends.empty() ? e : ends.front();
    Scope scope;
    scope.parent = parent;
    if (listEnd < e && word(listEnd, "FROM")) {
        const std::vector<int> fromEnds = splitAt(listEnd + 1, e, [this](int k) {
            return word(k, "WHERE") || word(k, "GROUP") || word(k, "ORDER") || word(k, "HAVING") ||
                   word(k, "CONNECT") || word(k, "START");
        });
        scope = buildScope(listEnd + 1, fromEnds.empty() ? e : fromEnds.front(), parent);
    }
    for (const Range& item : splitCommas(i, listEnd)) {
        if (item.b >= item.e)
            continue;
        int aliasIdx = -1;
        const Range ex = aliasOf(item.b, item.e, &aliasIdx);
        if (t_[ex.e - 1].isOp(u"*")) {
            for (const Source& src : scope.sources) {
                if (src.isSubquery) {
                    cols.insert(cols.end(), src.columns.begin(), src.columns.end());
                } else {
                    for (const QString& col : ctx_.tableColumns(src.schema, src.table))
                        cols.emplace_back(col.toUpper(), kindOfDeclType(ctx_.columnType(src.schema, src.table, col)));
                }
            }
            continue;
        }
        const QString name = aliasIdx >= 0 ? namePartUpper(t_[aliasIdx]) : oracleColumnName(ex.b, ex.e);
        cols.emplace_back(name, kindOf(ex.b, ex.e, &scope));
    }
    return cols;
}

// --------------------------------------------------------------- kinds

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
                if (src.alias != parts[0] && !(src.alias.isEmpty() && src.table == parts[0]) &&
                    src.table != parts[0])
                    continue;
                column = parts[1];
            } else {
                if (src.schema != parts[parts.size() - 3] || src.table != parts[parts.size() - 2])
                    continue;
                column = parts.last();
            }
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

ExprKind Rewriter::kindOf(int b, int e, const Scope* scope)
{
    if (b >= e)
        return ExprKind::Unknown;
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
    if (!logic.empty())
        return ExprKind::Number;
    if (!binOps.empty()) {
        bool additive = false;
        for (int i : binOps) {
            if (t_[i].text == QLatin1String("||"))
                return ExprKind::Text;
            if (t_[i].text == QLatin1String("+") || t_[i].text == QLatin1String("-"))
                additive = true;
        }
        if (!additive)
            return ExprKind::Number;
        // Oracle: date ± number is a date, date − date a number of days.
        std::vector<int> addOps;
        for (int i : binOps)
            if (t_[i].text == QLatin1String("+") || t_[i].text == QLatin1String("-"))
                addOps.push_back(i);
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
    if (tk.isOp(u"-") || tk.isOp(u"+"))
        return kindOf(b + 1, e, scope);
    switch (tk.type) {
    case TokenType::String: return tk.text.isEmpty() ? ExprKind::Unknown : ExprKind::Text;
    case TokenType::Number: return ExprKind::Number;
    case TokenType::Param: return ExprKind::Unknown;
    default: break;
    }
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
    if (!isNamePart(tk) && !(tk.type == TokenType::Word && op(b + 1, "(")))
        return ExprKind::Unknown;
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
        if (upper == QLatin1String("TRUNC") || upper == QLatin1String("ROUND"))
            return argKind(0) == ExprKind::Date ? ExprKind::Date : ExprKind::Number;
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
        if (upper == QLatin1String("NVL2"))
            return firstKnown({1, 2});
        if (upper == QLatin1String("DECODE")) {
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
    if (parts >= 2 && (t_[end - 1].isWord(u"NEXTVAL") || t_[end - 1].isWord(u"CURRVAL")))
        return ExprKind::Number;
    if (ctx_.isHostFunction(upper) || ctx_.isPackageVariable(upper))
        return ExprKind::Unknown;
    return columnKind(b, end, scope);
}

// --------------------------------------------------------------- DDL

QString Rewriter::columnDefinition(int b, int e)
{
    QStringList out;
    int i = b;
    // A number column refuses text that is not a number (Oracle's ORA-01722); SQLite would
    // keep it as text.
    static const QSet<QString> numberTypes = {
        QStringLiteral("NUMBER"), QStringLiteral("NUMERIC"), QStringLiteral("INTEGER"), QStringLiteral("INT"),
        QStringLiteral("DECIMAL"), QStringLiteral("FLOAT"), QStringLiteral("SMALLINT"), QStringLiteral("REAL"),
        QStringLiteral("DOUBLE")};
    QString numberCheck;
    if (e - b >= 2 && isNamePart(t_[b]) && t_[b + 1].type == TokenType::Word &&
        numberTypes.contains(t_[b + 1].text.toUpper()))
        numberCheck = QStringLiteral("CONSTRAINT %1 CHECK (typeof(%2) <> 'text')")
                          .arg(quoteIdentifier(QStringLiteral("ETQ_NUMBER:") + namePartUpper(t_[b])),
                               namePartSql(t_[b]));
    while (i < e) {
        if (word(i, "DEFAULT")) {
            int stop = i + 2;
            while (stop < e && !(word(stop, "NOT") || word(stop, "NULL") || word(stop, "CONSTRAINT") ||
                                 word(stop, "PRIMARY") || word(stop, "UNIQUE") || word(stop, "CHECK") ||
                                 word(stop, "REFERENCES"))) {
                if (t_[stop].isOp(u"("))
                    stop = close(stop);
                ++stop;
            }
            stop = std::min(stop, e);
            out << QStringLiteral("DEFAULT (") + expr(i + 1, stop, nullptr) + QLatin1Char(')');
            i = stop;
            continue;
        }
        if (word(i, "REFERENCES") && i + 1 < e && isNamePart(t_[i + 1])) {
            const int end = chainEnd(i + 1, e);
            out << QStringLiteral("REFERENCES ") + namePartSql(t_[end - 1]);
            i = end;
            continue;
        }
        if (word(i, "CHECK") && op(i + 1, "(")) {
            const int c = close(i + 1);
            out << QStringLiteral("CHECK (") + expr(i + 2, c, nullptr) + QLatin1Char(')');
            i = c + 1;
            continue;
        }
        if (word(i, "ENABLE") || word(i, "DISABLE")) {
            ++i;
            continue;
        }
        if (t_[i].isOp(u"(")) {
            // Type arguments: VARCHAR2(20 CHAR) -> VARCHAR2(20); column lists stay.
            const int c = close(i);
            QStringList inner;
            for (int k = i + 1; k < c; ++k)
                if (!word(k, "BYTE") && !word(k, "CHAR"))
                    inner << tokenSql(t_[k]);
            out << QLatin1Char('(') + inner.join(QLatin1Char(' ')) + QLatin1Char(')');
            i = c + 1;
            continue;
        }
        out << (t_[i].type == TokenType::Param ? param(t_[i].text) : tokenSql(t_[i]));
        ++i;
    }
    if (!numberCheck.isEmpty())
        out << numberCheck;
    return out.join(QLatin1Char(' '));
}

void Rewriter::createTable(int i)
{
    // i: index of TABLE
    QString schema;
    const int nameB = i + 1;
    int k = nameB;
    QString prefix = QStringLiteral("CREATE TABLE ");
    if (word(k, "IF") && word(k + 1, "NOT") && word(k + 2, "EXISTS")) {
        prefix += QStringLiteral("IF NOT EXISTS ");
        k += 3;
    }
    const QString name = objectName(k, n(), &schema);
    out_.createSchema = schema;
    k = chainEnd(k, n());
    QString sql = prefix + name;
    const int tableNameIdx = k - 1;
    std::vector<int> dateColumns;
    if (op(k, "(")) {
        const int c = close(k);
        QStringList defs;
        for (const Range& r : splitCommas(k + 1, c)) {
            defs << columnDefinition(r.b, r.e);
            if (r.e - r.b >= 2 && isNamePart(t_[r.b]) && (word(r.b + 1, "DATE") || word(r.b + 1, "TIMESTAMP")))
                dateColumns.push_back(r.b);
        }
        sql += QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + QLatin1Char(')');
        k = c + 1;
    }
    // Storage clauses (TABLESPACE, PCTFREE, ...) mean nothing here; AS SELECT does.
    for (int j = k; j < n(); ++j) {
        if (word(j, "AS")) {
            sql += QStringLiteral(" AS ") + select(j + 1, n(), false, nullptr);
            break;
        }
    }
    out_.statements << sql;
    for (int col : dateColumns)
        dateTriggers(schema, tableNameIdx, col);
}

void Rewriter::dateTriggers(const QString& schema, int tableNameIdx, int columnIdx)
{
    // Oracle converts a text written into a DATE column with the session's date format;
    // here a trigger does the same, so such a column only ever holds day numbers.
    const QString table = namePartSql(t_[tableNameIdx]);
    const QString column = namePartSql(t_[columnIdx]);
    const QString base = QStringLiteral("ETQ_DT_%1_%2").arg(namePartUpper(t_[tableNameIdx]), namePartUpper(t_[columnIdx]));
    const QString prefix = schema.isEmpty() ? QString() : quoteIdentifier(schema) + QLatin1Char('.');
    const QString body = QStringLiteral(" FOR EACH ROW WHEN typeof(NEW.%1) = 'text' BEGIN UPDATE %2 SET %1 = "
                                        "ETQ_TEXT_TO_DATE(NEW.%1) WHERE rowid = NEW.rowid; END")
                             .arg(column, table);
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER INSERT ON %3").arg(prefix, quoteIdentifier(base + QStringLiteral("_I")), table) + body;
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER UPDATE OF %3 ON %4")
                               .arg(prefix, quoteIdentifier(base + QStringLiteral("_U")), column, table) + body;
}

void Rewriter::createIndex(int i)
{
    // i: index of INDEX; the words before it say UNIQUE or not.
    bool unique = false;
    for (int j = 0; j < i; ++j)
        if (word(j, "UNIQUE"))
            unique = true;
    QString indexSchema, tableSchema;
    const int nameEnd = chainEnd(i + 1, n());
    QString indexName = namePartSql(t_[nameEnd - 1]);
    if (nameEnd - (i + 1) >= 3)
        indexSchema = namePartUpper(t_[i + 1]);
    if (!word(nameEnd, "ON"))
        throw DbError(QStringLiteral("ORA-00969: missing ON keyword"));
    const int tb = nameEnd + 1;
    const int te = chainEnd(tb, n());
    if (te - tb >= 3)
        tableSchema = namePartUpper(t_[tb]);
    const QString schema = indexSchema.isEmpty() ? tableSchema : indexSchema;
    if (!schema.isEmpty()) {
        noteQualifier(schema);
        out_.createSchema = schema;
    }
    if (!op(te, "("))
        throw DbError(QStringLiteral("ORA-00906: missing left parenthesis"));
    const int c = close(te);
    out_.statements << QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                           .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                                schema.isEmpty() ? QString() : quoteIdentifier(schema) + QLatin1Char('.'),
                                indexName, namePartSql(t_[te - 1]), expr(te + 1, c, nullptr));
}

void Rewriter::createView(int i, bool orReplace)
{
    QString schema;
    const QString name = objectName(i + 1, n(), &schema);
    out_.createSchema = schema;
    int k = chainEnd(i + 1, n());
    QString columns;
    if (op(k, "(")) {
        const int c = close(k);
        columns = QStringLiteral(" (") + tokensSql(k + 1, c) + QLatin1Char(')');
        k = c + 1;
    }
    if (!word(k, "AS"))
        throw DbError(QStringLiteral("ORA-00905: missing keyword"));
    if (orReplace)
        out_.statements << QStringLiteral("DROP VIEW IF EXISTS ") + name;
    out_.statements << QStringLiteral("CREATE VIEW ") + name + columns + QStringLiteral(" AS ") +
                           select(k + 1, n(), false, nullptr);
}

void Rewriter::createSequence(int i, bool orReplace)
{
    out_.kind = Translation::Kind::CreateSequence;
    SequenceDef& seq = out_.sequence;
    seq.orReplace = orReplace;
    const int end = chainEnd(i + 1, n());
    if (end - (i + 1) >= 3)
        seq.schema = namePartUpper(t_[i + 1]);
    seq.name = namePartUpper(t_[end - 1]);
    out_.createSchema = seq.schema;
    if (!seq.schema.isEmpty())
        noteQualifier(seq.schema);
    bool startGiven = false;
    auto number = [&](int k) -> qint64 {
        bool neg = false;
        if (op(k, "-")) {
            neg = true;
            ++k;
        }
        if (k >= n() || t_[k].type != TokenType::Number)
            throw DbError(QStringLiteral("ORA-01722: invalid number"));
        const qint64 v = t_[k].text.toLongLong();
        return neg ? -v : v;
    };
    auto numberLen = [&](int k) { return op(k, "-") ? 2 : 1; };
    int k = end;
    while (k < n()) {
        if (word(k, "START") && word(k + 1, "WITH")) {
            seq.start = number(k + 2);
            startGiven = true;
            k += 2 + numberLen(k + 2);
        } else if (word(k, "INCREMENT") && word(k + 1, "BY")) {
            seq.increment = number(k + 2);
            k += 2 + numberLen(k + 2);
        } else if (word(k, "MINVALUE")) {
            seq.minValue = number(k + 1);
            k += 1 + numberLen(k + 1);
        } else if (word(k, "MAXVALUE")) {
            seq.maxValue = number(k + 1);
            k += 1 + numberLen(k + 1);
        } else if (word(k, "CACHE")) {
            k += 2;
        } else if (word(k, "CYCLE")) {
            seq.cycle = true;
            ++k;
        } else if (word(k, "NOCACHE") || word(k, "NOCYCLE") || word(k, "ORDER") ||
                   word(k, "NOORDER") || word(k, "NOMINVALUE") || word(k, "NOMAXVALUE")) {
            ++k;
        } else {
            throw DbError(QStringLiteral("ORA-00933: SQL command not properly ended"));
        }
    }
    if (seq.increment == 0)
        throw DbError(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
    if (!startGiven)
        seq.start = seq.increment > 0 ? seq.minValue.value_or(1) : seq.maxValue.value_or(-1);
}

void Rewriter::createTrigger(int i, bool orReplace)
{
    // SQLite's trigger form: CREATE [TEMP] TRIGGER name ... BEGIN stmt; ... END, each body
    // statement written in Oracle's dialect like any other.
    int begin = -1;
    for (int k = i + 1; k < n(); ++k) {
        if (t_[k].isOp(u"(")) {
            k = close(k);
            continue;
        }
        if (word(k, "BEGIN")) {
            begin = k;
            break;
        }
    }
    if (begin < 0 || !word(n() - 1, "END"))
        throw DbError(QStringLiteral("PLS-00103: a trigger body is BEGIN ... END"));
    const int nameEnd = chainEnd(i + 1, n());
    if (nameEnd - (i + 1) >= 3)
        out_.createSchema = namePartUpper(t_[i + 1]);
    bool temp = false;
    for (int k = 0; k < i; ++k)
        if (word(k, "TEMP") || word(k, "TEMPORARY"))
            temp = true;
    if (orReplace)
        out_.statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + chainSql(i + 1, nameEnd);
    QStringList body;
    int start = begin + 1;
    for (int k = begin + 1; k < n() - 1; ++k) {
        if (t_[k].isOp(u"(")) {
            k = close(k);
            continue;
        }
        if (word(k, "CASE")) {
            k = caseEnd(k, n() - 1);
            continue;
        }
        if (t_[k].isOp(u";")) {
            if (k > start) {
                const int from = t_[start].pos;
                Rewriter inner(sql_.mid(from, t_[k - 1].pos + t_[k - 1].len - from), ctx_);
                inner.inTrigger_ = true;
                const Translation sub = inner.run();
                for (const QString& q : sub.qualifiers)
                    noteQualifier(q);
                body << sub.statements;
            }
            start = k + 1;
        }
    }
    if (start < n() - 1)
        throw DbError(QStringLiteral("PLS-00103: missing \";\" in the trigger body"));
    out_.statements << QStringLiteral("CREATE %1TRIGGER ").arg(temp ? QStringLiteral("TEMP ") : QString()) +
                           expr(i + 1, begin, nullptr) + QStringLiteral(" BEGIN ") +
                           body.join(QStringLiteral("; ")) + QStringLiteral("; END");
}

void Rewriter::alterTable(int i)
{
    QString schema;
    const QString name = objectName(i + 1, n(), &schema);
    int k = chainEnd(i + 1, n());
    const QString head = QStringLiteral("ALTER TABLE ") + name;
    if (word(k, "ADD")) {
        if (word(k + 1, "CONSTRAINT") || word(k + 1, "PRIMARY") || word(k + 1, "FOREIGN") ||
            word(k + 1, "UNIQUE") || word(k + 1, "CHECK")) {
            out_.kind = Translation::Kind::Noop; // constraints cannot be added to a SQLite table
            return;
        }
        const int tableNameIdx = chainEnd(i + 1, n()) - 1;
        std::vector<Range> defs;
        if (op(k + 1, "(")) {
            const int c = close(k + 1);
            defs = splitCommas(k + 2, c);
        } else {
            defs.push_back({k + 1, n()});
        }
        for (const Range& r : defs) {
            out_.statements << head + QStringLiteral(" ADD COLUMN ") + columnDefinition(r.b, r.e);
            if (r.e - r.b >= 2 && (word(r.b + 1, "DATE") || word(r.b + 1, "TIMESTAMP")))
                dateTriggers(schema, tableNameIdx, r.b);
        }
        return;
    }
    if (word(k, "DROP")) {
        if (word(k + 1, "COLUMN")) {
            out_.statements << head + QStringLiteral(" DROP COLUMN ") + tokensSql(k + 2, n());
            return;
        }
        if (op(k + 1, "(")) {
            const int c = close(k + 1);
            for (const Range& r : splitCommas(k + 2, c))
                out_.statements << head + QStringLiteral(" DROP COLUMN ") + tokensSql(r.b, r.e);
            return;
        }
        out_.kind = Translation::Kind::Noop; // DROP CONSTRAINT, DROP PRIMARY KEY
        return;
    }
    if (word(k, "MODIFY")) {
        out_.kind = Translation::Kind::Noop; // column types are not enforced here
        return;
    }
    out_.statements << head + QLatin1Char(' ') + tokensSql(k, n());
}

Translation Rewriter::run()
{
    if (t_.empty()) {
        out_.kind = Translation::Kind::Noop;
        return out_;
    }
    const QString first = t_[0].type == TokenType::Word ? t_[0].text.toUpper() : QString();
    if (first == QLatin1String("CREATE")) {
        out_.isDdl = true;
        int i = 1;
        bool orReplace = false;
        if (word(i, "OR") && word(i + 1, "REPLACE")) {
            orReplace = true;
            i += 2;
        }
        while (word(i, "GLOBAL") || word(i, "TEMPORARY") || word(i, "TEMP") || word(i, "UNIQUE") || word(i, "BITMAP") ||
               word(i, "FORCE") || word(i, "NOFORCE") || word(i, "PUBLIC"))
            ++i;
        if (word(i, "TABLE"))
            createTable(i);
        else if (word(i, "INDEX"))
            createIndex(i);
        else if (word(i, "VIEW"))
            createView(i, orReplace);
        else if (word(i, "SEQUENCE"))
            createSequence(i, orReplace);
        else if (word(i, "TRIGGER"))
            createTrigger(i, orReplace);
        else if (word(i, "SYNONYM"))
            out_.kind = Translation::Kind::Noop; // unqualified names already reach every schema
        else {
            if (isNamePart(t_[std::min(i + 1, n() - 1)]) && chainEnd(i + 1, n()) - (i + 1) >= 3)
                out_.createSchema = namePartUpper(t_[i + 1]);
            out_.statements << expr(0, n(), nullptr);
        }
        return out_;
    }
    if (first == QLatin1String("DROP")) {
        out_.isDdl = true;
        if (word(1, "SEQUENCE")) {
            out_.kind = Translation::Kind::DropSequence;
            const int end = chainEnd(2, n());
            if (end - 2 >= 3)
                out_.sequence.schema = namePartUpper(t_[2]);
            out_.sequence.name = namePartUpper(t_[end - 1]);
            return out_;
        }
        if (word(1, "SYNONYM") || (word(1, "PUBLIC") && word(2, "SYNONYM"))) {
            out_.kind = Translation::Kind::Noop;
            return out_;
        }
        if (word(1, "TABLE")) {
            QString schema;
            out_.statements << QStringLiteral("DROP TABLE ") + objectName(2, n(), &schema);
            return out_;
        }
        out_.statements << expr(0, n(), nullptr);
        return out_;
    }
    if (first == QLatin1String("ALTER")) {
        out_.isDdl = true;
        if (word(1, "TABLE"))
            alterTable(1);
        else
            out_.kind = Translation::Kind::Noop; // ALTER SESSION and the like
        return out_;
    }
    if (first == QLatin1String("TRUNCATE")) {
        QString schema;
        out_.statements << QStringLiteral("DELETE FROM ") + objectName(word(1, "TABLE") ? 2 : 1, n(), &schema);
        return out_;
    }
    if (first == QLatin1String("COMMIT")) {
        out_.kind = Translation::Kind::Commit;
        return out_;
    }
    if (first == QLatin1String("ROLLBACK") && !word(1, "TO")) {
        out_.kind = Translation::Kind::Rollback;
        return out_;
    }
    if (first == QLatin1String("SET") || first == QLatin1String("GRANT") ||
        first == QLatin1String("REVOKE") || first == QLatin1String("COMMENT") ||
        first == QLatin1String("ANALYZE") || first == QLatin1String("LOCK")) {
        out_.kind = Translation::Kind::Noop; // roles, grants and comments mean nothing here
        return out_;
    }
    if (first == QLatin1String("SELECT") || first == QLatin1String("WITH") || t_[0].isOp(u"(")) {
        out_.isQuery = true;
        out_.statements << select(0, n(), true, nullptr);
        return out_;
    }
    if (first == QLatin1String("INSERT") && word(1, "INTO") && n() > 2 && isNamePart(t_[2])) {
        const int end = chainEnd(2, n());
        if (end - 2 >= 3)
            noteQualifier(namePartUpper(t_[2]));
        QString s = QStringLiteral("INSERT INTO ") + targetSql(2, end);
        int k = end;
        if (op(k, "(") && !word(k + 1, "SELECT")) {
            const int c = close(k);
            s += QStringLiteral(" (") + tokensSql(k + 1, c) + QLatin1Char(')');
            k = c + 1;
        }
        if (k < n())
            s += QLatin1Char(' ') + expr(k, n(), nullptr);
        out_.statements << s;
        return out_;
    }
    if (first == QLatin1String("DELETE") || first == QLatin1String("UPDATE")) {
        // DELETE [FROM] t [alias] WHERE ... / UPDATE t [alias] SET alias.c = ...: SQLite wants
        // FROM, "AS alias" and unqualified columns to set.
        const bool update = first == QLatin1String("UPDATE");
        int k = 1;
        if (!update && word(k, "FROM"))
            ++k;
        if (k >= n() || !isNamePart(t_[k]))
            throw DbError(QStringLiteral("ORA-00903: invalid table name"));
        const int end = chainEnd(k, n());
        Scope scope;
        Source src;
        if (end - k >= 3) {
            src.schema = namePartUpper(t_[k]);
            noteQualifier(src.schema);
        }
        src.table = namePartUpper(t_[end - 1]);
        int next = end;
        if (word(next, "AS"))
            ++next;
        QString aliasSql;
        if (next < n() && isNamePart(t_[next]) && !word(next, "SET") && !word(next, "WHERE")) {
            src.alias = namePartUpper(t_[next]);
            aliasSql = QStringLiteral(" AS ") + namePartSql(t_[next]);
            ++next;
        }
        scope.sources.push_back(src);
        QString sql = (update ? QStringLiteral("UPDATE ") : QStringLiteral("DELETE FROM ")) + targetSql(k, end) + aliasSql;
        if (update && word(next, "SET")) {
            const std::vector<int> ends = splitAt(next + 1, n(), [this](int i) { return word(i, "WHERE") || word(i, "RETURNING"); });
            const int setEnd = ends.empty() ? n() : ends.front();
            QStringList assignments;
            for (const Range& r : splitCommas(next + 1, setEnd)) {
                int target = r.b;
                // alias.column or table.column -> column
                if (r.e - r.b >= 4 && isNamePart(t_[r.b]) && t_[r.b + 1].isOp(u".") && isNamePart(t_[r.b + 2]) &&
                    t_[r.b + 3].isOp(u"=") &&
                    (namePartUpper(t_[r.b]) == src.alias || namePartUpper(t_[r.b]) == src.table))
                    target = r.b + 2;
                assignments << expr(target, r.e, &scope);
            }
            sql += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
            next = setEnd;
        }
        if (next < n())
            sql += QLatin1Char(' ') + expr(next, n(), &scope);
        out_.statements << sql;
        return out_;
    }
    out_.statements << expr(0, n(), nullptr);
    return out_;
}

} // namespace

ExprKind kindOfDeclaredType(const QString& declType)
{
    return kindOfDeclType(declType);
}

Translation translateOracle(const QString& sql, const RewriteContext& context)
{
    if (hasOracleOuterJoin(sql))
        return Rewriter(oracleOuterJoinsToAnsi(sql), context).run();
    return Rewriter(sql, context).run();
}

bool isAnonymousBlock(const QString& sql)
{
    // Looks at the first word only (after blanks and comments).
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql[i] == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    int e = i;
    while (e < n && (sql[e].isLetterOrNumber() || sql[e] == u'_'))
        ++e;
    const QStringView first(sql.constData() + i, e - i);
    return first.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
           first.compare(QLatin1String("DECLARE"), Qt::CaseInsensitive) == 0;
}

} // namespace etq::db
