#pragma once
// The Oracle-to-PostgreSQL rewriter's core: the Rewriter class and the tables it reads. Its
// ROWNUM members live in PgRownum.cpp, so each construct stays readable on its own; only
// the rewriter's own files include this.
#include "db/DbError.h"
#include "db/SqlToken.h"
#include "db/postgres/PgRewriter.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <vector>

namespace etq::db::pgrewrite {

// Oracle's functions whose PostgreSQL namesakes (or their absence) would change the result.
const QSet<QString>& compatFunctions();
// Oracle's column types as PostgreSQL's.
const QHash<QString, QString>& ddlTypes();
// A name as PostgreSQL reads it: "UPPER" quoted names as the folded lower-case name.
QString nameSql(const Token& t);
// A word that ends a FROM item or begins the next clause, so no name of the item
// (PgSubqueries.cpp).
bool endsFromItem(const Token& t);
// Oracle's aggregate functions (PgAggregates.cpp).
const QSet<QString>& aggregateNames();

class Rewriter {
public:
    Rewriter(const QString& sql, const PgRewriteNames& names)
        : names_(names), t_(significantTokens(sql))
    {
        nameUnnamedSubqueries();
    }

    PgTranslation run()
    {
        PgTranslation out;
        const int n = int(t_.size());
        int b = 0;
        int e = n;
        while (e > b && t_[e - 1].isOp(u";"))
            --e;
        if (b == e) {
            out.kind = PgTranslation::Kind::Noop;
            return out;
        }
        if ((word(b, "COMMIT") || word(b, "ROLLBACK")) && (e == b + 1 || word(b + 1, "WORK"))) {
            out.kind = word(b, "COMMIT") ? PgTranslation::Kind::Commit : PgTranslation::Kind::Rollback;
            return out;
        }
        if (word(b, "CREATE") || word(b, "DROP") || word(b, "ALTER") || word(b, "TRUNCATE") ||
            word(b, "GRANT") || word(b, "REVOKE") || word(b, "COMMENT"))
            out.isDdl = true;
        for (int i = b; i < e; ++i)
            if (t_[i].isOp(u";"))
                throw DbError(QStringLiteral("ORA-00911: invalid character (one statement at a time)"));
        if (word(b, "SELECT") && word(b + 1, "FROM"))
            throw DbError(QStringLiteral("ORA-00936: missing expression (syntax error: nothing selected)"));
        int k = b;
        if (word(k, "CREATE")) {
            ++k;
            if (word(k, "OR") && word(k + 1, "REPLACE"))
                k += 2;
            if (word(k, "UNIQUE"))
                ++k;
            if (word(k, "TABLE")) {
                ddlTypes_ = true;
                noteSchema(k + 1);
                // An object without an owner goes to the public schema, never to ETQ's (first on the path).
                if (!(k + 2 < e && t_[k + 2].isOp(u".")))
                    publicName_ = k + 1;
            } else if (word(k, "SEQUENCE")) {
                sequence_ = true;
                noteSchema(k + 1);
            } else if (word(k, "INDEX")) {
                // PostgreSQL puts an index in its table's schema and takes no owner on its name.
                if (k + 2 < e && t_[k + 2].isOp(u"."))
                    dropped_.insert(k + 1), dropped_.insert(k + 2);
            } else if (word(k, "VIEW")) {
                noteSchema(k + 1);
            }
        } else if (word(k, "ALTER") && word(k + 1, "TABLE")) {
            ddlTypes_ = true;
            addColumnList(qualifiedNameEnd(t_, k + 2, e), e);
        } else if (word(k, "SET") && word(k + 1, "ROLE") && k + 2 < e &&
                   (t_[k + 2].type == TokenType::Word || t_[k + 2].type == TokenType::QuotedName)) {
            // A role is enabled by membership here; PostgreSQL roles take no password. Role
            // names are upper case, as Oracle's are.
            const QString role = t_[k + 2].type == TokenType::Word ? t_[k + 2].text.toUpper() : t_[k + 2].text;
            out.sql = QStringLiteral("SET ROLE ") + quoteIdentifier(role);
            return out;
        } else if (word(k, "DELETE") && !word(k + 1, "FROM")) {
            deleteWithoutFrom_ = b;
        }
        out.sql = sqlOf(b, e);
        out.params = params_;
        out.schemas = schemas_;
        return out;
    }

private:
    const PgRewriteNames& names_;
    std::vector<Token> t_;
    QStringList params_;
    QStringList schemas_;
    QSet<int> dropped_;
    bool ddlTypes_ = false;
    bool sequence_ = false;
    int deleteWithoutFrom_ = -1;
    int publicName_ = -1;

    // ROWNUM of the query block being written: ROW_NUMBER() OVER () where it is read; in a
    // WHERE its conditions become a constant and a LIMIT, or, where they are no bound (inside
    // OR, against a column), the number the candidate row would get from the block's counter
    // (PgRownum.cpp). Elsewhere refused.
    enum class RownumMode { Refused, Window, Candidate };
    RownumMode rownumMode_ = RownumMode::Refused;
    int rownumCounter_ = -1;  // the block's counter while its WHERE is written
    int rownumCounters_ = 0;  // counters given out in this statement
    int rownumBlockStart_ = -1;
    QString rownumColumn_; // the rows' numbers as a column of the block's only source, if so
    QHash<int, QString> substituted_; // token index -> the SQL written in its place
    QHash<int, QString> subqueryNames_; // ")" of a FROM subquery without a name -> its name

    // MAX(SUM(x)) ... GROUP BY: the inner aggregates from a query of the groups
    // (PgAggregates.cpp); "" when the block nests none.
    QString nestedAggregateBlock(int select, int end);
    QString groupsQuery(int select, int end);
    QHash<int, QString> nestedBlocks_; // SELECT token -> its rewrite ("" when it nests none)
    bool isAggregateCall(int i, int e) const;
    int nestedGroups_ = 0;

    // Oracle reads a subquery in FROM without a name; PostgreSQL 15 wants one (PgSubqueries.cpp).
    void nameUnnamedSubqueries();
    bool startsFromItem(int open) const;

    int queryBlockEnd(int select, int e) const;
    bool usesOwnRownum(int b, int e) const;
    bool rownumOutsideAggregates(int b, int e) const;
    QString orderedByOutput(int listB, int listE, int keysB, int keysE);
    std::vector<int> atTopLevel(int b, int e, const std::function<bool(int)>& is) const;
    QString rownumBlock(int select, int end);
    QStringList fromSourceRows(int b, int e) const;
    QString rownumLimit(int conjunctB, int conjunctE);
    bool isRownumBound(int conjunctB, int conjunctE) const;
    [[noreturn]] static void refuseRownum(const QString& where);

    // ALTER TABLE t ADD (a NUMBER, b VARCHAR2(2), CONSTRAINT ...): PostgreSQL adds one
    // column or constraint per ADD.
    void addColumnList(int add, int e)
    {
        if (!word(add, "ADD") || add + 1 >= e || !t_[add + 1].isOp(u"("))
            return;
        const int close = closeParen(add + 1, e);
        const auto items = arguments(add + 1, close);
        const auto addition = [this](int b) {
            const bool constraint = word(b, "CONSTRAINT") || word(b, "PRIMARY") || word(b, "UNIQUE") ||
                                    word(b, "FOREIGN") || word(b, "CHECK");
            return constraint ? QStringLiteral("ADD") : QStringLiteral("ADD COLUMN");
        };
        dropped_.insert(add);
        dropped_.insert(close);
        for (size_t k = 0; k < items.size(); ++k)
            substituted_.insert(items[k].b - 1, (k == 0 ? QString() : QStringLiteral(", ")) + addition(items[k].b));
    }

    int n() const { return int(t_.size()); }
    bool word(int i, const char* w) const { return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w)); }

    void noteSchema(int i)
    {
        if (i + 2 < n() && t_[i + 1].isOp(u".") &&
            (t_[i].type == TokenType::Word || t_[i].type == TokenType::QuotedName)) {
            const QString s = t_[i].type == TokenType::Word ? t_[i].text.toUpper() : t_[i].text;
            if (!schemas_.contains(s))
                schemas_ << s;
        }
    }

    QString param(const QString& key)
    {
        for (int i = 0; i < params_.size(); ++i)
            if (params_[i].compare(key, Qt::CaseInsensitive) == 0)
                return QLatin1Char('$') + QString::number(i + 1);
        params_ << key;
        return QLatin1Char('$') + QString::number(params_.size());
    }

    int closeParen(int open, int e) const
    {
        int depth = 0;
        for (int i = open; i < e; ++i) {
            if (t_[i].isOp(u"("))
                ++depth;
            else if (t_[i].isOp(u")") && --depth == 0)
                return i;
        }
        throw DbError(QStringLiteral("ORA-00907: missing right parenthesis"));
    }

    struct Range {
        int b;
        int e;
    };
    std::vector<Range> arguments(int open, int close) const
    {
        std::vector<Range> args;
        int start = open + 1;
        int depth = 0;
        for (int k = open + 1; k < close; ++k) {
            if (t_[k].isOp(u"("))
                ++depth;
            else if (t_[k].isOp(u")"))
                --depth;
            else if (depth == 0 && t_[k].isOp(u",")) {
                args.push_back({start, k});
                start = k + 1;
            }
        }
        if (close > open + 1)
            args.push_back({start, close});
        return args;
    }

    QString decode(int open, int close)
    {
        const auto args = arguments(open, close);
        if (args.size() < 3)
            throw DbError(QStringLiteral("ORA-00938: not enough arguments for function DECODE"));
        // Oracle gives DECODE the type of its first result: a text first makes every result text.
        const bool text = t_[args[2].b].type == TokenType::String && args[2].e == args[2].b + 1;
        auto result = [&](const Range& r) {
            const QString v = sqlOf(r.b, r.e);
            return text ? QStringLiteral("CAST((%1) AS TEXT)").arg(v) : QStringLiteral("(%1)").arg(v);
        };
        const QString subject = sqlOf(args[0].b, args[0].e);
        QString sql = QStringLiteral("CASE");
        size_t i = 1;
        for (; i + 1 < args.size(); i += 2)
            sql += QStringLiteral(" WHEN (%1) IS NOT DISTINCT FROM (%2) THEN %3")
                       .arg(subject, sqlOf(args[i].b, args[i].e), result(args[i + 1]));
        if (i < args.size())
            sql += QStringLiteral(" ELSE ") + result(args[i]);
        return sql + QStringLiteral(" END");
    }

    QString nvl2(int open, int close)
    {
        const auto args = arguments(open, close);
        if (args.size() != 3)
            throw DbError(QStringLiteral("ORA-00909: invalid number of arguments (NVL2)"));
        return QStringLiteral("CASE WHEN (%1) IS NOT NULL THEN (%2) ELSE (%3) END")
            .arg(sqlOf(args[0].b, args[0].e), sqlOf(args[1].b, args[1].e), sqlOf(args[2].b, args[2].e));
    }

    static void append(QString& out, const QString& piece)
    {
        if (!out.isEmpty() && !out.endsWith(u'.') && !out.endsWith(u'(') && !piece.startsWith(u'.') &&
            !piece.startsWith(u')') && !piece.startsWith(u','))
            out += QLatin1Char(' ');
        out += piece;
    }

    QString sqlOf(int b, int e)
    {
        QString out;
        for (int i = b; i < e; ++i) {
            if (dropped_.contains(i))
                continue;
            if (const auto sub = substituted_.constFind(i); sub != substituted_.constEnd()) {
                append(out, *sub);
                continue;
            }
            const Token& tok = t_[i];
            if (tok.type == TokenType::Word && i != rownumBlockStart_ && word(i, "SELECT")) {
                const int end = queryBlockEnd(i, e);
                if (usesOwnRownum(i, end)) {
                    append(out, rownumBlock(i, end));
                    i = end - 1;
                    continue;
                }
                if (const QString grouped = nestedAggregateBlock(i, end); !grouped.isEmpty()) {
                    append(out, grouped);
                    i = end - 1;
                    continue;
                }
            }
            if (deleteWithoutFrom_ >= 0 && i == deleteWithoutFrom_ + 1)
                append(out, QStringLiteral("FROM"));
            if (i == publicName_) {
                append(out, QStringLiteral("public.") + nameSql(tok));
                continue;
            }
            switch (tok.type) {
            case TokenType::String:
                append(out, tok.text.isEmpty() ? QStringLiteral("NULL") : quoteLiteral(tok.text));
                continue;
            case TokenType::Param:
                append(out, param(tok.text));
                continue;
            case TokenType::Colon:
                append(out, QStringLiteral(":"));
                continue;
            case TokenType::Assign:
                append(out, QStringLiteral(":="));
                continue;
            case TokenType::Number:
            case TokenType::Op:
                append(out, tok.text);
                if (const auto named = subqueryNames_.constFind(i); named != subqueryNames_.constEnd())
                    append(out, *named);
                continue;
            case TokenType::Word:
            case TokenType::QuotedName:
                break;
            default:
                continue;
            }
            // VARCHAR2(20 BYTE) / VARCHAR2(20 CHAR): PostgreSQL counts characters either way.
            if (ddlTypes_ && tok.type == TokenType::Word && i > 0 && t_[i - 1].type == TokenType::Number &&
                i + 1 < e && t_[i + 1].isOp(u")") &&
                (tok.text.compare(QLatin1String("BYTE"), Qt::CaseInsensitive) == 0 ||
                 tok.text.compare(QLatin1String("CHAR"), Qt::CaseInsensitive) == 0))
                continue;
            const int end = qualifiedNameEnd(t_, i, e);
            const QString name = qualifiedNameUpper(t_, i, end);
            const QStringList parts = name.split(u'.');
            const bool call = end < e && t_[end].isOp(u"(");
            if (ddlTypes_ && end == i + 1 && tok.type == TokenType::Word && ddlTypes().contains(name)) {
                if (name == QLatin1String("DATE") || name == QLatin1String("CLOB") || name == QLatin1String("BLOB"))
                    append(out, ddlTypes().value(name));
                else
                    append(out, ddlTypes().value(name));
                continue;
            }
            if (sequence_ && end == i + 1 && tok.type == TokenType::Word) {
                if (name == QLatin1String("NOCACHE") || name == QLatin1String("NOORDER") || name == QLatin1String("ORDER"))
                    continue;
                if (name.startsWith(QLatin1String("NO")) &&
                    (name == QLatin1String("NOCYCLE") || name == QLatin1String("NOMAXVALUE") ||
                     name == QLatin1String("NOMINVALUE"))) {
                    append(out, QStringLiteral("NO ") + name.mid(2));
                    continue;
                }
            }
            if (parts.size() >= 2 && (parts.last() == QLatin1String("NEXTVAL") || parts.last() == QLatin1String("CURRVAL"))) {
                const QString sequence = QStringList(parts.mid(0, parts.size() - 1)).join(u'.').toLower();
                append(out, QStringLiteral("%1(%2)").arg(parts.last().toLower(), quoteLiteral(sequence)));
                i = end - 1;
                continue;
            }
            if (parts.size() >= 2 && !call && names_.isPackageVariable && names_.isPackageVariable(name)) {
                append(out, param(QLatin1Char('@') + name));
                i = end - 1;
                continue;
            }
            if (parts.size() >= 2 && names_.isHostFunction && names_.isHostFunction(name)) {
                append(out, postgresRoutineName(name).toLower() + (call ? QString() : QStringLiteral("()")));
                i = end - 1;
                continue;
            }
            if (parts.size() == 1 && tok.type == TokenType::Word) {
                if (name == QLatin1String("SYSDATE") && !call) {
                    append(out, QStringLiteral("etq.sysdate()"));
                    continue;
                }
                // The user who logged in, also after SET ROLE (which changes CURRENT_USER).
                if (name == QLatin1String("USER") && !call) {
                    append(out, QStringLiteral("SESSION_USER"));
                    continue;
                }
                if (name == QLatin1String("ROWNUM")) {
                    if (rownumMode_ == RownumMode::Refused)
                        throw DbError(QStringLiteral("ORA-00904: \"ROWNUM\": not carried on the PostgreSQL database "
                                                     "outside a query; write FETCH FIRST n ROWS ONLY"));
                    if (rownumMode_ == RownumMode::Candidate)
                        append(out, QStringLiteral("etq.rownum_next(%1)").arg(rownumCounter_));
                    else
                        append(out, rownumColumn_.isEmpty() ? QStringLiteral("ROW_NUMBER() OVER ()") : rownumColumn_);
                    continue;
                }
                if (call && name == QLatin1String("DECODE")) {
                    const int close = closeParen(end, e);
                    append(out, decode(end, close));
                    i = close;
                    continue;
                }
                if (call && name == QLatin1String("NVL2")) {
                    const int close = closeParen(end, e);
                    append(out, nvl2(end, close));
                    i = close;
                    continue;
                }
                if (call && compatFunctions().contains(name)) {
                    append(out, QStringLiteral("etq.") + name.toLower());
                    continue;
                }
            }
            if (parts.size() == 3 && call)
                throw DbError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(name));
            // A plain (possibly qualified) name.
            QString piece;
            for (int k = i; k < end; ++k)
                piece += t_[k].isOp(u".") ? QStringLiteral(".") : nameSql(t_[k]);
            append(out, piece);
            i = end - 1;
        }
        return out;
    }
};

} // namespace etq::db::pgrewrite
