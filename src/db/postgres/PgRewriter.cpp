#include "db/postgres/PgRewriter.h"

#include "db/DbError.h"
#include "db/OuterJoins.h"
#include "db/SqlToken.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace etq::db {

namespace {

// Oracle's functions whose PostgreSQL namesakes (or their absence) would change the result:
// the ETQ schema holds versions with Oracle's semantics.
const QSet<QString>& compatFunctions()
{
    static const QSet<QString> names = {
        QStringLiteral("TO_CHAR"), QStringLiteral("TO_DATE"),   QStringLiteral("TO_NUMBER"),
        QStringLiteral("TRUNC"),   QStringLiteral("ROUND"),     QStringLiteral("MOD"),
        QStringLiteral("SUBSTR"),  QStringLiteral("INSTR"),     QStringLiteral("LENGTH"),
        QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
        QStringLiteral("REPLACE"), QStringLiteral("RPAD"),      QStringLiteral("LPAD"),
        QStringLiteral("NVL"),     QStringLiteral("GREATEST"),  QStringLiteral("LEAST"),
        QStringLiteral("ADD_MONTHS"), QStringLiteral("LAST_DAY"),
    };
    return names;
}

const QHash<QString, QString>& ddlTypes()
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("NUMBER"), QStringLiteral("NUMERIC")},
        {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("NVARCHAR2"), QStringLiteral("VARCHAR")},
        {QStringLiteral("CLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("NCLOB"), QStringLiteral("TEXT")},
        {QStringLiteral("BLOB"), QStringLiteral("BYTEA")},
        {QStringLiteral("RAW"), QStringLiteral("BYTEA")},
        {QStringLiteral("DATE"), QStringLiteral("TIMESTAMP(0)")},
    };
    return types;
}

QString nameSql(const Token& t)
{
    if (t.type == TokenType::QuotedName) {
        // Oracle's "NAME" is the unquoted NAME; PostgreSQL folds unquoted names to lower case.
        if (t.text == t.text.toUpper())
            return quoteIdentifier(t.text.toLower());
        return quoteIdentifier(t.text);
    }
    return t.text;
}

class Rewriter {
public:
    Rewriter(const QString& sql, const PgRewriteNames& names)
        : names_(names), t_(significantTokens(sql))
    {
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
    // WHERE its conditions become a constant and a LIMIT (below). Elsewhere refused.
    enum class RownumMode { Refused, Window };
    RownumMode rownumMode_ = RownumMode::Refused;
    int rownumBlockStart_ = -1;
    QString rownumColumn_; // the rows' numbers as a column of the block's only source, if so
    QHash<int, QString> substituted_; // token index -> the SQL written in its place

    int queryBlockEnd(int select, int e) const;
    bool usesOwnRownum(int b, int e) const;
    bool rownumOutsideAggregates(int b, int e) const;
    QString orderedByOutput(int listB, int listE, int keysB, int keysE);
    std::vector<int> atTopLevel(int b, int e, const std::function<bool(int)>& is) const;
    QString rownumBlock(int select, int end);
    QString rownumLimit(int conjunctB, int conjunctE);
    [[noreturn]] static void refuseRownum(const QString& where);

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
                    if (rownumMode_ != RownumMode::Window)
                        throw DbError(QStringLiteral("ORA-00904: \"ROWNUM\": not carried on the PostgreSQL database "
                                                     "outside a query; write FETCH FIRST n ROWS ONLY"));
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

// ROWNUM on PostgreSQL. Oracle numbers the rows of a query block as they pass its WHERE,
// before its ORDER BY. Where it is read (select list, ORDER BY) that is ROW_NUMBER() OVER (),
// which PostgreSQL computes after the WHERE and before the ORDER BY. A condition
// "ROWNUM op v" of the WHERE's top-level AND holds for the first candidate row (number 1)
// or for none, and then for the rows up to a bound: it becomes the constant "1 op v" and
// the bound a LIMIT taken before the block's ORDER BY, DISTINCT and grouping (on its only
// source, or at the end of a block that has none of them). Each block, each branch of a
// compound query and each run of a correlated subquery is limited on its own, as in Oracle.

bool isSetOperator(const Token& t)
{
    return t.isWord(QStringLiteral("UNION")) || t.isWord(QStringLiteral("INTERSECT")) ||
           t.isWord(QStringLiteral("MINUS")) || t.isWord(QStringLiteral("EXCEPT"));
}

const QSet<QString>& aggregateNames()
{
    static const QSet<QString> names = {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MAX"),
                                        QStringLiteral("MIN"),   QStringLiteral("AVG"), QStringLiteral("LISTAGG"),
                                        QStringLiteral("STDDEV"), QStringLiteral("VARIANCE")};
    return names;
}

int Rewriter::queryBlockEnd(int select, int e) const
{
    // The block ends at a set operator, at the parenthesis around it, or at the end; the
    // ORDER BY after the last branch of a compound query sorts the whole compound.
    int depth = 0;
    int end = e;
    for (int i = select; i < e; ++i) {
        if (t_[i].isOp(u"(")) {
            ++depth;
        } else if (t_[i].isOp(u")")) {
            if (depth-- == 0) {
                end = i;
                break;
            }
        } else if (depth == 0 && isSetOperator(t_[i])) {
            end = i;
            break;
        }
    }
    const bool lastOfCompound = select > 0 && (isSetOperator(t_[select - 1]) ||
                                               (word(select - 1, "ALL") && select > 1 && isSetOperator(t_[select - 2])));
    if (lastOfCompound) {
        const auto orders = atTopLevel(select, end, [this](int k) { return word(k, "ORDER") && word(k + 1, "BY"); });
        if (!orders.empty())
            end = orders.front();
    }
    return end;
}

std::vector<int> Rewriter::atTopLevel(int b, int e, const std::function<bool(int)>& is) const
{
    std::vector<int> at;
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(")) {
            i = closeParen(i, e);
            continue;
        }
        if (is(i))
            at.push_back(i);
    }
    return at;
}

bool Rewriter::usesOwnRownum(int b, int e) const
{
    for (int i = b; i < e; ++i) {
        if (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH"))) {
            i = closeParen(i, e);
            continue;
        }
        if (word(i, "ROWNUM") && !(i > 0 && t_[i - 1].isOp(u".")))
            return true;
    }
    return false;
}

bool Rewriter::rownumOutsideAggregates(int b, int e) const
{
    for (int i = b; i < e; ++i) {
        const bool aggregate = t_[i].type == TokenType::Word && i + 1 < e && t_[i + 1].isOp(u"(") &&
                               aggregateNames().contains(t_[i].text.toUpper());
        if (aggregate || (t_[i].isOp(u"(") && (word(i + 1, "SELECT") || word(i + 1, "WITH")))) {
            i = closeParen(aggregate ? i + 1 : i, e);
            continue;
        }
        if (word(i, "ROWNUM") && !(i > 0 && t_[i - 1].isOp(u".")))
            return true;
    }
    return false;
}

QString Rewriter::orderedByOutput(int listB, int listE, int keysB, int keysE)
{
    // ORDER BY keys as the result's own columns: a position, an alias of the select list,
    // or a column the select list gives as it is written; any other key cannot be sorted on
    // outside the limited rows.
    const auto items = [this](int b, int e) {
        std::vector<std::pair<int, int>> parts;
        int start = b;
        for (int k : atTopLevel(b, e, [this](int i) { return t_[i].isOp(u","); })) {
            parts.emplace_back(start, k);
            start = k + 1;
        }
        parts.emplace_back(start, e);
        return parts;
    };
    const auto isName = [this](int i) {
        return t_[i].type == TokenType::Word || t_[i].type == TokenType::QuotedName;
    };
    struct Output {
        QString chain; // the item as a column name, when it is one
        QString name;  // the name the result gives it
    };
    std::vector<Output> outputs;
    for (const auto& [b, e] : items(listB, listE)) {
        Output o;
        if (e > b && isName(b) && qualifiedNameEnd(t_, b, e) == e) {
            o.chain = qualifiedNameUpper(t_, b, e);
            o.name = qualifiedNameUpper(t_, e - 1, e);
        } else if (e > b + 1 && isName(e - 1) && !t_[e - 2].isOp(u".")) {
            o.name = qualifiedNameUpper(t_, e - 1, e);
        }
        outputs.push_back(o);
    }
    const QSet<QString> modifiers = {QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULLS"),
                                     QStringLiteral("FIRST"), QStringLiteral("LAST")};
    QStringList keys;
    for (const auto& [b, e] : items(keysB, keysE)) {
        const bool position = b < e && t_[b].type == TokenType::Number;
        const int keyEnd = position ? b + 1 : (b < e && isName(b) ? qualifiedNameEnd(t_, b, e) : b);
        bool known = position;
        if (!position && keyEnd > b) {
            const QString chain = qualifiedNameUpper(t_, b, keyEnd);
            for (const Output& o : outputs)
                known = known || chain == o.chain || (keyEnd == b + 1 && chain == o.name);
        }
        for (int k = keyEnd; k < e && known; ++k)
            known = t_[k].type == TokenType::Word && modifiers.contains(t_[k].text.toUpper());
        if (!known)
            refuseRownum(QStringLiteral("with ORDER BY on what the select list does not give, over several "
                                        "tables"));
        keys << (position ? t_[b].text : nameSql(t_[keyEnd - 1])) +
                    (keyEnd < e ? QLatin1Char(' ') + sqlOf(keyEnd, e) : QString());
    }
    return keys.join(QStringLiteral(", "));
}

void Rewriter::refuseRownum(const QString& where)
{
    throw DbError(QStringLiteral("ORA-00904: \"ROWNUM\": not carried on the PostgreSQL database %1; "
                                 "write ROW_NUMBER() OVER (...) or FETCH FIRST n ROWS ONLY")
                      .arg(where));
}

QString Rewriter::rownumLimit(int b, int e)
{
    // "ROWNUM op v" or "v op ROWNUM", v a number or a parameter: ROWNUM is written as 1
    // (the candidate of the first row) and the bound on the rows comes back, or "" for none.
    const bool left = e - b == 3 && word(b, "ROWNUM");
    const bool right = e - b == 3 && word(b + 2, "ROWNUM");
    const int v = left ? b + 2 : b;
    if ((!left && !right) || t_[b + 1].type != TokenType::Op ||
        (t_[v].type != TokenType::Number && t_[v].type != TokenType::Param))
        refuseRownum(QStringLiteral("in this condition (only ROWNUM compared with a number, "
                                    "joined to the WHERE by AND)"));
    QString o = t_[b + 1].text;
    if (right)
        o = o == QLatin1String("<") ? QStringLiteral(">") : o == QLatin1String(">") ? QStringLiteral("<")
          : o == QLatin1String("<=") ? QStringLiteral(">=") : o == QLatin1String(">=") ? QStringLiteral("<=") : o;
    if (o != QLatin1String("=") && o != QLatin1String("<") && o != QLatin1String("<=") && o != QLatin1String(">") &&
        o != QLatin1String(">="))
        refuseRownum(QStringLiteral("compared with %1").arg(t_[b + 1].text));
    substituted_.insert(left ? b : b + 2, QStringLiteral("1"));
    // A bound given as text is compared as Oracle does, as a number.
    if (t_[v].type == TokenType::Param)
        substituted_.insert(v, QStringLiteral("CAST(%1 AS NUMERIC)").arg(param(t_[v].text)));
    if (o == QLatin1String("=")) // holds for the first row only when v is 1
        return QStringLiteral("1");
    if (o == QLatin1String(">") || o == QLatin1String(">="))
        return QString(); // holds for the first row, then for every row, or for none
    if (t_[v].type == TokenType::Number) {
        bool ok = false;
        const double d = t_[v].text.toDouble(&ok);
        if (!ok)
            refuseRownum(QStringLiteral("compared with %1").arg(t_[v].text));
        const double bound = o == QLatin1String("<=") ? std::floor(d) : std::ceil(d) - 1;
        return QString::number(qint64(std::max(0.0, std::min(bound, 9.0e18))));
    }
    const QString value = QStringLiteral("CAST(%1 AS NUMERIC)").arg(param(t_[v].text));
    return o == QLatin1String("<=") ? QStringLiteral("FLOOR(%1)").arg(value)
                                    : QStringLiteral("(CEIL(%1) - 1)").arg(value);
}

QString Rewriter::rownumBlock(int select, int end)
{
    const RownumMode savedMode = rownumMode_;
    const QString savedColumn = rownumColumn_;
    rownumColumn_.clear();
    const int savedStart = rownumBlockStart_;
    int listB = select + 1;
    const bool distinct = word(listB, "DISTINCT") || word(listB, "UNIQUE");
    if (distinct || word(listB, "ALL"))
        ++listB;
    const auto froms = atTopLevel(listB, end, [this](int k) { return word(k, "FROM"); });
    if (froms.empty())
        refuseRownum(QStringLiteral("in a query without FROM"));
    const int from = froms.front();
    const auto clauses = atTopLevel(from + 1, end, [this](int k) {
        return word(k, "WHERE") || word(k, "GROUP") || word(k, "HAVING") || word(k, "ORDER") || word(k, "CONNECT") ||
               word(k, "START") || word(k, "FOR");
    });
    const int fromEnd = clauses.empty() ? end : clauses.front();
    const bool hasWhere = !clauses.empty() && word(fromEnd, "WHERE");
    const int whereEnd = hasWhere ? (clauses.size() > 1 ? clauses[1] : end) : fromEnd;
    const int afterWhere = whereEnd;
    bool grouped = false, ordered = false;
    for (int k : clauses) {
        if (k < afterWhere)
            continue;
        if (word(k, "ORDER"))
            ordered = true;
        else
            grouped = true; // GROUP BY, HAVING, CONNECT BY, FOR UPDATE: refused below if ROWNUM is there
    }
    if (usesOwnRownum(from, fromEnd))
        refuseRownum(QStringLiteral("in FROM"));
    const int orderAt = ordered ? *std::find_if(clauses.begin(), clauses.end(), [this](int k) { return word(k, "ORDER"); })
                                : end;
    if (usesOwnRownum(afterWhere, orderAt))
        refuseRownum(QStringLiteral("in GROUP BY or HAVING"));
    // Aggregates of the select list make the block one group per result row.
    for (int k = listB; k < from; ++k) {
        if (t_[k].isOp(u"(") && (word(k + 1, "SELECT") || word(k + 1, "WITH"))) {
            k = closeParen(k, end);
            continue;
        }
        if (t_[k].type == TokenType::Word && k + 1 < from && t_[k + 1].isOp(u"(") &&
            aggregateNames().contains(t_[k].text.toUpper()))
            grouped = true;
    }
    // In a grouped block ROWNUM is read inside aggregates only (else it is no group's value):
    // the rows are numbered where they are read, before they are grouped.
    const bool numberInside = grouped && (usesOwnRownum(listB, from) || usesOwnRownum(orderAt, end));
    if (numberInside && (rownumOutsideAggregates(listB, from) || rownumOutsideAggregates(orderAt, end)))
        refuseRownum(QStringLiteral("read in a grouped query outside an aggregate"));

    // The WHERE's ROWNUM conditions: constants and one bound.
    QStringList bounds;
    if (hasWhere) {
        bool between = false;
        std::vector<int> ands = atTopLevel(fromEnd + 1, whereEnd, [&](int k) {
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
        ands.push_back(whereEnd);
        int start = fromEnd + 1;
        for (int a : ands) {
            if (usesOwnRownum(start, a)) {
                const QString bound = rownumLimit(start, a);
                if (!bound.isEmpty() && !bounds.contains(bound))
                    bounds << bound;
            }
            start = a + 1;
        }
    }

    rownumMode_ = RownumMode::Window;
    rownumBlockStart_ = select;
    QString out;
    if (bounds.isEmpty() && !numberInside) {
        out = sqlOf(select, end);
    } else {
        QString limit = bounds.isEmpty() ? QString() : bounds.front();
        for (int k = 1; k < bounds.size(); ++k)
            limit = QStringLiteral("LEAST(%1, %2)").arg(limit, bounds[k]);
        if (bounds.size() > 1 || (!limit.isEmpty() && !limit.at(0).isDigit()))
            limit = QStringLiteral("GREATEST(0, %1)").arg(limit);
        // One table or subquery: it is limited where it is read, under its own name, so the
        // select list, DISTINCT, grouping and ORDER BY work on the rows that got a number.
        int aliasAt = -1;
        int sourceEnd = fromEnd;
        bool single = false;
        if (t_[from + 1].isOp(u"(")) {
            sourceEnd = closeParen(from + 1, fromEnd) + 1;
            single = true;
        } else if (t_[from + 1].type == TokenType::Word || t_[from + 1].type == TokenType::QuotedName) {
            sourceEnd = qualifiedNameEnd(t_, from + 1, fromEnd);
            single = true;
        }
        if (single && sourceEnd < fromEnd && sourceEnd + 1 == fromEnd &&
            (t_[sourceEnd].type == TokenType::Word || t_[sourceEnd].type == TokenType::QuotedName))
            aliasAt = sourceEnd;
        else if (sourceEnd != fromEnd)
            single = false;
        if (single) {
            QString alias;
            if (aliasAt >= 0)
                alias = nameSql(t_[aliasAt]);
            else if (t_[from + 1].isOp(u"("))
                alias = QStringLiteral("etq_rownum_rows");
            else
                alias = nameSql(t_[sourceEnd - 1]);
            QString inner = QStringLiteral("SELECT %1 FROM %2 %3")
                                .arg(numberInside ? alias + QStringLiteral(".*, ROW_NUMBER() OVER () AS etq_rownum")
                                                  : QStringLiteral("*"),
                                     sqlOf(from + 1, sourceEnd), alias);
            if (hasWhere)
                inner += QStringLiteral(" WHERE ") + sqlOf(fromEnd + 1, whereEnd);
            if (!limit.isEmpty())
                inner += QStringLiteral(" LIMIT ") + limit;
            if (numberInside)
                rownumColumn_ = alias + QStringLiteral(".etq_rownum");
            out = sqlOf(select, from + 1) + QStringLiteral(" (%1) %2").arg(inner, alias);
            if (whereEnd < end)
                out += QLatin1Char(' ') + sqlOf(whereEnd, end);
        } else {
            if (numberInside)
                refuseRownum(QStringLiteral("inside an aggregate over several tables"));
            if (distinct || grouped)
                refuseRownum(QStringLiteral("with DISTINCT or grouping over several tables"));
            if (ordered) {
                // The limited rows are sorted outside, by the keys the select list gives them.
                const QString keys = orderedByOutput(listB, from, orderAt + 2, end);
                out = QStringLiteral("SELECT * FROM (%1 LIMIT %2) etq_rownum_rows ORDER BY %3")
                          .arg(sqlOf(select, orderAt), limit, keys);
            } else {
                out = sqlOf(select, end) + QStringLiteral(" LIMIT ") + limit;
            }
            const bool compound = (end < n() && isSetOperator(t_[end])) ||
                                  (select > 0 && (isSetOperator(t_[select - 1]) || word(select - 1, "ALL")));
            if (compound)
                out = QLatin1Char('(') + out + QLatin1Char(')');
        }
    }
    rownumMode_ = savedMode;
    rownumBlockStart_ = savedStart;
    rownumColumn_ = savedColumn;
    return out;
}

} // namespace

QString postgresRoutineName(const QString& qualifiedName)
{
    QStringList parts = qualifiedName.split(u'.');
    if (parts.size() == 3)
        return parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('$') + parts[2];
    return qualifiedName;
}

PgTranslation translateForPostgres(const QString& sql, const PgRewriteNames& names)
{
    const QString text = hasOracleOuterJoin(sql) ? oracleOuterJoinsToAnsi(sql) : sql;
    return Rewriter(text, names).run();
}

} // namespace etq::db
