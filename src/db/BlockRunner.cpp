#include "db/BlockRunner.h"

#include "db/Backend.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlToken.h"

#include <atomic>
#include <optional>

namespace etq::db {

namespace {

std::atomic<int> savepointCounter{0};

class BlockRunner {
public:
    BlockRunner(Connection& c, Backend& b, const QString& sql, const QVector<Param>& params)
        : conn_(c), backend_(b), sql_(sql), params_(params), t_(significantTokens(sql))
    {
    }

    ResultSet run()
    {
        int i = 0;
        if (word(i, "DECLARE"))
            throw DbError(QStringLiteral("PLS-00103: declarations are not supported in blocks here"));
        if (!word(i, "BEGIN"))
            throw DbError(QStringLiteral("PLS-00103: a block starts with BEGIN"));
        const int end = matchingEnd(i);
        // Only a label, ";" and "/" may follow the block.
        for (int k = end + 1; k < n(); ++k)
            if (!(t_[k].isOp(u";") || t_[k].isOp(u"/") || (k == end + 1 && t_[k].type == TokenType::Word)))
                throw DbError(QStringLiteral("PLS-00103: unexpected text after END of the block"));
        savepoint_ = QStringLiteral("ETQ_BLOCK_%1").arg(++savepointCounter);
        explicitTransaction_ = backend_.inTransaction();
        backend_.savepoint(savepoint_);
        try {
            runBlock(i + 1, end);
        } catch (...) {
            try {
                backend_.rollbackToSavepoint(savepoint_);
            } catch (const DbError&) {
                // The block rolled back or committed itself: nothing of ours is left.
            }
            throw;
        }
        try {
            backend_.releaseSavepoint(savepoint_);
        } catch (const DbError&) {
        }
        ResultSet rs;
        rs.rowsAffected = rowsAffected_;
        return rs;
    }

private:
    Connection& conn_;
    Backend& backend_;
    const QString& sql_;
    const QVector<Param>& params_;
    std::vector<Token> t_;
    QString savepoint_;
    bool explicitTransaction_ = false;
    int rowsAffected_ = 0;

    int n() const { return int(t_.size()); }
    bool word(int i, const char* w) const { return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w)); }

    [[noreturn]] void unsupported(int b) const
    {
        throw DbError(QStringLiteral("PLS-00103: statement not supported in a block: %1")
                          .arg(source(b, std::min(n(), b + 4))));
    }

    QString source(int b, int e) const
    {
        if (b >= e)
            return {};
        const int from = t_[b].pos;
        const int to = t_[e - 1].pos + t_[e - 1].len;
        return sql_.mid(from, to - from);
    }

    int closeParen(int open) const
    {
        int depth = 0;
        for (int i = open; i < n(); ++i) {
            if (t_[i].isOp(u"("))
                ++depth;
            else if (t_[i].isOp(u")") && --depth == 0)
                return i;
        }
        throw DbError(QStringLiteral("PLS-00103: missing right parenthesis"));
    }

    // Index of the END that closes the BEGIN (or CASE) at i.
    int matchingEnd(int i) const
    {
        int depth = 0;
        for (int k = i; k < n(); ++k) {
            if (t_[k].isOp(u"(")) {
                k = closeParen(k);
                continue;
            }
            if (word(k, "BEGIN") || word(k, "CASE"))
                ++depth;
            else if (word(k, "IF") || word(k, "LOOP")) {
                if (!word(k - 1, "END"))
                    unsupported(k);
            } else if (word(k, "END") && --depth == 0)
                return k;
        }
        throw DbError(QStringLiteral("PLS-00103: END of the block not found"));
    }

    struct Range {
        int b;
        int e;
    };

    // Statements of [b, e), split at ";" outside nested blocks and parentheses.
    std::vector<Range> statements(int b, int e) const
    {
        std::vector<Range> out;
        int start = b;
        for (int k = b; k < e; ++k) {
            if (t_[k].isOp(u"(")) {
                k = closeParen(k);
                continue;
            }
            if (word(k, "BEGIN") || word(k, "CASE")) {
                k = matchingEnd(k);
                continue;
            }
            if (t_[k].isOp(u";")) {
                if (k > start)
                    out.push_back({start, k});
                start = k + 1;
            }
        }
        if (start < e)
            throw DbError(QStringLiteral("PLS-00103: missing \";\" after: %1").arg(source(start, e)));
        return out;
    }

    void runBlock(int b, int e)
    {
        // Split off the EXCEPTION section.
        int handlers = -1;
        for (int k = b; k < e; ++k) {
            if (t_[k].isOp(u"(")) {
                k = closeParen(k);
                continue;
            }
            if (word(k, "BEGIN") || word(k, "CASE")) {
                k = matchingEnd(k);
                continue;
            }
            if (word(k, "EXCEPTION")) {
                handlers = k;
                break;
            }
        }
        const int bodyEnd = handlers < 0 ? e : handlers;
        const auto body = statements(b, bodyEnd);
        if (handlers < 0) {
            for (const Range& r : body)
                runStatement(r, nullptr);
            return;
        }
        // WHEN <names> THEN <statements> ...
        struct Handler {
            bool others = false;
            std::vector<Range> statements;
        };
        std::vector<Handler> list;
        int k = handlers + 1;
        while (k < e) {
            if (!word(k, "WHEN"))
                throw DbError(QStringLiteral("PLS-00103: WHEN expected in the EXCEPTION section"));
            Handler h;
            int then = k + 1;
            while (then < e && !word(then, "THEN")) {
                if (word(then, "OTHERS"))
                    h.others = true;
                ++then;
            }
            int next = then + 1;
            int depthEnd = e;
            for (int j = then + 1; j < e; ++j) {
                if (t_[j].isOp(u"(")) {
                    j = closeParen(j);
                    continue;
                }
                if (word(j, "BEGIN") || word(j, "CASE")) {
                    j = matchingEnd(j);
                    continue;
                }
                if (word(j, "WHEN") && t_[j - 1].isOp(u";")) {
                    depthEnd = j;
                    break;
                }
            }
            next = depthEnd;
            h.statements = statements(then + 1, depthEnd);
            list.push_back(std::move(h));
            k = next;
        }
        try {
            for (const Range& r : body)
                runStatement(r, nullptr);
        } catch (const DbError& error) {
            for (const Handler& h : list) {
                if (!h.others)
                    continue; // no named Oracle exception is raised here
                for (const Range& r : h.statements)
                    runStatement(r, &error);
                return;
            }
            throw;
        }
    }

    QVariantList evaluate(const std::vector<Range>& exprs)
    {
        if (exprs.empty())
            return {};
        QStringList parts;
        for (const Range& r : exprs)
            parts << source(r.b, r.e);
        const ResultSet rs =
            backend_.execute(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM DUAL"),
                             params_);
        QVariantList values;
        if (!rs.rows.empty())
            for (const QVariant& v : rs.rows.front())
                values << v;
        return values;
    }

    std::vector<Range> arguments(int open, int close) const
    {
        std::vector<Range> args;
        if (close == open + 1)
            return args;
        int start = open + 1;
        for (int k = open + 1; k <= close; ++k) {
            if (k < close && t_[k].isOp(u"(")) {
                k = closeParen(k);
                continue;
            }
            if (k < close && word(k, "CASE")) {
                k = matchingEnd(k);
                continue;
            }
            if (k == close || t_[k].isOp(u",")) {
                int b = start;
                // Named notation "p_x => value": the value is what counts.
                if (k - b >= 3 && t_[b + 1].isOp(u"=>"))
                    b += 2;
                if (b >= k)
                    throw DbError(QStringLiteral("PLS-00103: missing argument"));
                args.push_back({b, k});
                start = k + 1;
            }
        }
        return args;
    }

    int chainEnd(int i, int e) const { return qualifiedNameEnd(t_, i, e); }
    QString chainUpper(int b, int e) const { return qualifiedNameUpper(t_, b, e); }

    void restartSavepoint()
    {
        // COMMIT and ROLLBACK end the block's savepoint; what follows gets a new one. Inside a
        // transaction of the caller's, the work after them stays pending, as in Oracle.
        if (explicitTransaction_)
            backend_.startTransaction();
        backend_.savepoint(savepoint_);
    }

    void runStatement(const Range& r, const DbError* handled)
    {
        const int b = r.b;
        const Token& first = t_[b];
        if (word(b, "BEGIN")) {
            const int end = matchingEnd(b);
            if (end + 1 < r.e && !(end + 2 == r.e && t_[end + 1].type == TokenType::Word))
                unsupported(end + 1);
            runBlock(b + 1, end);
            return;
        }
        if (word(b, "NULL") && r.e == b + 1)
            return;
        if (word(b, "COMMIT")) {
            backend_.commit();
            restartSavepoint();
            return;
        }
        if (word(b, "ROLLBACK") && !word(b + 1, "TO")) {
            backend_.rollback();
            restartSavepoint();
            return;
        }
        if (word(b, "RAISE")) {
            if (r.e != b + 1 || !handled)
                unsupported(b);
            throw *handled;
        }
        if (word(b, "INSERT") || word(b, "UPDATE") || word(b, "DELETE") || word(b, "MERGE")) {
            rowsAffected_ += backend_.execute(source(b, r.e), params_).rowsAffected;
            return;
        }
        if (word(b, "SELECT") || word(b, "IF") || word(b, "FOR") || word(b, "LOOP") || word(b, "WHILE") ||
            word(b, "RETURN") || word(b, "GOTO") || word(b, "EXECUTE") || word(b, "OPEN") ||
            word(b, "FETCH") || word(b, "CLOSE"))
            unsupported(b);
        if (!(first.type == TokenType::Word || first.type == TokenType::QuotedName))
            unsupported(b);
        const int end = chainEnd(b, r.e);
        const QString name = chainUpper(b, end);
        if (end < r.e && t_[end].is(TokenType::Assign)) {
            if (end - b < 3)
                throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
            const QVariantList v = evaluate({{end + 1, r.e}});
            conn_.setPackageVariable(name, v.value(0));
            return;
        }
        if (name == QLatin1String("RAISE_APPLICATION_ERROR") && end < r.e && t_[end].isOp(u"(")) {
            const QVariantList v = evaluate(arguments(end, closeParen(end)));
            const qint64 code = v.value(0).toLongLong();
            throw DbError(QStringLiteral("ORA-%1: %2")
                              .arg(std::llabs(code), 5, 10, QLatin1Char('0'))
                              .arg(v.value(1).toString()));
        }
        std::vector<Range> args;
        if (end < r.e) {
            if (!t_[end].isOp(u"(") || closeParen(end) != r.e - 1)
                unsupported(b);
            args = arguments(end, r.e - 1);
        }
        if (!conn_.hasProcedure(name)) {
            if (conn_.hasFunction(name))
                throw DbError(QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(name));
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
        }
        conn_.callProcedure(name, evaluate(args));
    }
};

} // namespace

ResultSet runAnonymousBlock(Connection& connection, Backend& backend, const QString& sql,
                            const QVector<Param>& params)
{
    return BlockRunner(connection, backend, sql, params).run();
}

} // namespace etq::db
