#pragma once
// The Oracle-to-SQLite rewriter's shared core: the token helpers, the scope of a query
// block and the Rewriter class itself. Its members live in one file per construct
// (names, expressions, functions, queries, ROWNUM, result kinds, DDL, statements) so
// each construct stays readable on its own; only the rewriter's own files include this.
#include "db/DbError.h"
#include "db/OracleRewriter.h"
#include "db/SqlToken.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

namespace etq::db::rewrite {

const QSet<QString>& keywords();
// Keywords that may be followed by "(" without being a function call.
const QSet<QString>& nonFunctionKeywords();
bool isKeyword(const Token& t);
bool isNamePart(const Token& t);
QString namePartUpper(const Token& t);
QString namePartSql(const Token& t);
ExprKind kindOfDeclType(const QString& declType);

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

// The size a column's declared type sets (DeclaredSizes.cpp): VARCHAR2(n) / CHAR(n) and
// NUMBER(p[,s]); Kind::None for any other type.
struct DeclaredSize {
    enum class Kind { None, Text, Number };
    Kind kind = Kind::None;
    int length = 0;     // Text: characters, or bytes when declared BYTE
    bool bytes = false;
    int precision = 0;  // Number
    int scale = 0;
};
DeclaredSize declaredSize(const QString& typeText);

// A NUMBER(p[,s]) column the rounding trigger keeps at its scale.
struct ScaledColumn {
    QString sql; // the column's name in SQL
    int scale;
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

    // ROWNUM of the query block being rewritten: a counter of the rows that passed its
    // WHERE (Rownum.cpp). In the WHERE, ROWNUM is the number the row would get; elsewhere
    // the number it got; in a grouped block, the column its numbered rows carry (Grouped).
    enum class RownumUse { None, Candidate, Current, Window, Grouped };
    RownumUse rownumUse_ = RownumUse::None;
    int rownumBlock_ = -1;
    // Token ranges replaced by ready-made SQL (the inner aggregates of MAX(SUM(x))).
    QHash<int, std::pair<int, QString>> substitutions_;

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
    bool usesRownum(int b, int e) const;
    bool rownumFitsLimit(int selectB, int listB, int listE, int e) const;
    QString rownumCountedRest(int b, int e, const Scope* scope, int block);
    QString rownumGroupedRest(int b, int e, const Scope* scope, int block);
    QString orderBy(int b, int e, const Scope* scope);
    bool isAggregateCall(int i) const;
    std::vector<Range> nestedAggregates(int b, int e) const;
    std::vector<Range> conjuncts(int b, int e) const;
    QString rownumSql();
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
    DeclaredSize declaredSizeAt(int b, int e) const;
    QString sizeCheck(const QString& schema, int tableNameIdx, int b, int e) const;
    std::vector<ScaledColumn> scaledColumnsOf(const QString& schema, const QString& table) const;
    void scaleTriggers(const QString& schema, int tableNameIdx, const std::vector<ScaledColumn>& columns,
                       bool replace);
    QString objectName(int b, int e, QString* schema);
};

} // namespace etq::db::rewrite
