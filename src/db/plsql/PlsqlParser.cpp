/*
 * Turns the significant tokens of an anonymous block into a Block tree by recursive descent over
 * one shared index. Each parsing method takes the index by reference and leaves it just past what
 * it consumed. Declarations and simple statements first locate their closing ";" with find, which
 * jumps over parentheses and CASE expressions, and then sort out the tokens in between.
 * Expressions and SQL are kept as token ranges and are never parsed. Blocks, IF statements and
 * loops each hold a Nesting guard, and every error throws DbError quoting the source near the
 * failing token.
 */
#include "db/plsql/PlsqlParser.h"

#include "db/DbError.h"

#include <cstring>
#include <functional>

namespace etq::db::plsql {

namespace {

// Holds references to the token vector and the source text, so a Parser must not outlive them;
// parseAnonymousBlock uses one as a temporary for a single run.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const QString& source) : t_(tokens), src_(source) {}

    // An empty token list fails the first check, with "end of the block" quoted as the place.
    // After the outer END only ";" and "/" tokens may follow, in any number.
    std::shared_ptr<Block> run()
    {
        int i = 0;
        if (!word(i, "BEGIN") && !word(i, "DECLARE"))
            fail(i, QStringLiteral("a block starts with DECLARE or BEGIN"));
        auto b = block(i);
        // Only ";" and "/" may follow the block (its label is read with its END).
        for (; i < n(); ++i)
            if (!(t_[i].isOp(u";") || t_[i].isOp(u"/")))
                fail(i, QStringLiteral("unexpected text after END of the block"));
        return b;
    }

private:
    // Every TokenRange in the tree indexes into this vector.
    const std::vector<Token>& t_;
    // Used only to cut error snippets by token position and length.
    const QString& src_;
    // Count of blocks, IF statements and loops open at the current point; Nesting raises and
    // lowers it.
    int depth_ = 0;

    // Scope guard built on entering a block, IF or loop and destroyed on leaving it, so depth_
    // drops again even when a later parse error unwinds the stack.
    struct Nesting {
        Parser& p;
        explicit Nesting(Parser& parser) : p(parser)
        {
            if (++p.depth_ > kMaxNesting)
                throw DbError(QStringLiteral("PLS-00123: program too large (blocks, IF and loops nested deeper "
                                             "than %1 levels)")
                                  .arg(kMaxNesting));
        }
        ~Nesting() { --p.depth_; }
    };

    int n() const { return int(t_.size()); }
    // The bounds check lets callers probe i+1, i+2 and further past the last token without
    // guarding; such probes just answer false, as op does.
    bool word(int i, const char* w) const { return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w)); }
    bool op(int i, const char* o) const { return i >= 0 && i < n() && t_[i].isOp(QString::fromLatin1(o)); }

    // Quotes the source from token i through at most three following tokens, cut by character
    // positions so the original spacing survives. For example, with n()=7 and i=5 the text runs
    // from the start of token 5 to the end of token 6.
    QString near(int i) const
    {
        if (i >= n())
            return QStringLiteral("end of the block");
        const int from = t_[i].pos;
        const int last = std::min(n(), i + 4) - 1;
        return src_.mid(from, t_[last].pos + t_[last].len - from);
    }

    [[noreturn]] void fail(int i, const QString& what) const
    {
        throw DbError(QStringLiteral("PLS-00103: %1 (at: %2)").arg(what, near(i)));
    }

    [[noreturn]] void unsupported(int i, const QString& construct) const
    {
        throw DbError(QStringLiteral("PLS-00103: %1 is not supported in blocks here (at: %2)").arg(construct, near(i)));
    }

    void expectWord(int i, const char* w) const
    {
        if (!word(i, w))
            fail(i, QStringLiteral("%1 expected").arg(QLatin1String(w)));
    }

    void expectSemicolon(int& i) const
    {
        if (!op(i, ";"))
            fail(i, QStringLiteral("\";\" expected"));
        ++i;
    }

    // open must index a "("; the result is the index of its matching ")", e.g. 5 for the tokens "(
    // a ( b ) )" with open 0. If no match is found it throws instead of returning.
    int closeParen(int open) const
    {
        int depth = 0;
        for (int i = open; i < n(); ++i) {
            if (t_[i].isOp(u"("))
                ++depth;
            else if (t_[i].isOp(u")") && --depth == 0)
                return i;
        }
        fail(open, QStringLiteral("missing right parenthesis"));
    }

    // The END of a CASE expression.
    int caseEnd(int i) const
    {
        // i must be the CASE token, so the count starts at one; nested CASEs raise it, and
        // parenthesized text is skipped whole, so an END inside parentheses never counts.
        int depth = 0;
        for (int k = i; k < n(); ++k) {
            if (t_[k].isOp(u"(")) {
                k = closeParen(k);
                continue;
            }
            if (word(k, "CASE"))
                ++depth;
            else if (word(k, "END") && --depth == 0)
                return k;
        }
        fail(i, QStringLiteral("END of CASE not found"));
    }

    // The first token from i at depth 0 (parentheses and CASE expressions skipped) that
    // satisfies is; n() when none.
    int find(int i, const std::function<bool(int)>& is) const
    {
        // The test runs before the skip, so is may match a "(" or CASE itself, but tokens inside
        // them are never offered. Looking for THEN in "IF CASE WHEN a THEN 1 END = 1 THEN" finds
        // the last THEN, not the one inside the CASE.
        for (int k = i; k < n(); ++k) {
            if (is(k))
                return k;
            if (t_[k].isOp(u"("))
                k = closeParen(k);
            else if (word(k, "CASE"))
                k = caseEnd(k);
        }
        return n();
    }

    // Index of the top-level ";" that ends the statement starting at i; an unterminated statement
    // throws rather than returning n().
    int statementEnd(int i) const
    {
        const int end = find(i, [this](int k) { return op(k, ";"); });
        if (end >= n())
            fail(i, QStringLiteral("missing \";\""));
        return end;
    }

    QString upper(int i) const { return qualifiedNameUpper(t_, i, i + 1); }

    // Does not consume a ";" after END: statement requires one for a nested block, and run accepts
    // only ";" or "/" after the outer one. hasHandlers is set as soon as EXCEPTION is read, and
    // that section must hold at least one WHEN.
    std::shared_ptr<Block> block(int& i)
    {
        Nesting nesting(*this);
        auto b = std::make_shared<Block>();
        if (word(i, "DECLARE")) {
            ++i;
            // Declarations continue until BEGIN; each call consumes one declaration through its
            // ";".
            while (i < n() && !word(i, "BEGIN"))
                declaration(i, *b);
        }
        expectWord(i, "BEGIN");
        ++i;
        b->body = body(i);
        if (b->body.empty())
            fail(i, QStringLiteral("a block needs at least one statement"));
        if (word(i, "EXCEPTION")) {
            b->hasHandlers = true;
            ++i;
            while (word(i, "WHEN"))
                b->handlers.push_back(handler(i));
            if (b->handlers.empty())
                fail(i, QStringLiteral("WHEN expected in the EXCEPTION section"));
        }
        expectWord(i, "END");
        ++i;
        // Whatever word comes right after END is taken as the block's label; it is not compared
        // with any label.
        if (i < n() && t_[i].type == TokenType::Word)
            ++i; // END label
        return b;
    }

    void declaration(int& i, Block& b)
    {
        const int end = statementEnd(i);
        Declaration d;
        if (word(i, "PRAGMA")) {
            // PRAGMA EXCEPTION_INIT(name, -20001)
            if (!word(i + 1, "EXCEPTION_INIT") || !op(i + 2, "(") || closeParen(i + 2) != end - 1)
                unsupported(i, QStringLiteral("this PRAGMA"));
            d.kind = Declaration::Kind::ExceptionInit;
            d.name = upper(i + 3);
            int k = i + 5;
            const bool negative = op(k, "-");
            if (negative)
                ++k;
            if (!op(i + 4, ",") || k >= n() || t_[k].type != TokenType::Number)
                fail(i, QStringLiteral("PRAGMA EXCEPTION_INIT(name, code) expected"));
            d.errorCode = t_[k].text.toInt() * (negative ? -1 : 1);
            b.declarations.push_back(d);
            i = end + 1;
            return;
        }
        if (word(i, "CURSOR")) {
            d.kind = Declaration::Kind::Cursor;
            d.name = upper(i + 1);
            if (op(i + 2, "("))
                unsupported(i, QStringLiteral("a cursor with parameters"));
            expectWord(i + 2, "IS");
            // The query runs from the token after IS up to, but not including, the ";".
            d.query = {i + 3, end};
            if (d.query.empty())
                fail(i, QStringLiteral("the cursor's query is missing"));
            b.declarations.push_back(d);
            i = end + 1;
            return;
        }
        if (word(i, "TYPE") || word(i, "SUBTYPE") || word(i, "FUNCTION") || word(i, "PROCEDURE"))
            unsupported(i, QStringLiteral("declaring a ") + t_[i].text.toUpper());
        if (i >= end || t_[i].type != TokenType::Word)
            fail(i, QStringLiteral("a declaration starts with a name"));
        d.name = upper(i);
        int k = i + 1;
        if (word(k, "CONSTANT")) {
            d.kind = Declaration::Kind::Constant;
            ++k;
        }
        // "name EXCEPTION;" must have nothing between EXCEPTION and ";"; a CONSTANT before
        // EXCEPTION is accepted, and the kind is overwritten to Exception.
        if (word(k, "EXCEPTION")) {
            if (k + 1 != end)
                fail(k, QStringLiteral("\";\" expected after EXCEPTION"));
            d.kind = Declaration::Kind::Exception;
            b.declarations.push_back(d);
            i = end + 1;
            return;
        }
        // type leaves k on the first token after the type, for example just past "(30)" in
        // VARCHAR2(30).
        k = type(k, end, d.type);
        if (word(k, "NOT") && word(k + 1, "NULL")) {
            d.notNull = true;
            k += 2;
        }
        // Both := and DEFAULT start the initial value, which runs up to the ";"; any other
        // leftover token before the ";" throws.
        if (k < end && (t_[k].is(TokenType::Assign) || word(k, "DEFAULT"))) {
            d.init = {k + 1, end};
            if (d.init.empty())
                fail(k, QStringLiteral("the initial value is missing"));
        } else if (k != end) {
            fail(k, QStringLiteral("\";\" expected after the declaration"));
        }
        // The check runs after the whole line has been read, so an error points at the
        // declaration's name.
        if ((d.kind == Declaration::Kind::Constant || d.notNull) && d.init.empty())
            fail(i, QStringLiteral("a constant or NOT NULL variable needs an initial value"));
        b.declarations.push_back(d);
        i = end + 1;
    }

    // Returns the index just past the type. A %TYPE or %ROWTYPE anchor is looked for first,
    // stopping at any := or DEFAULT. For "emp.sal%TYPE" the anchor covers "emp . sal" and the base
    // stays Unknown until the block runs, while %ROWTYPE makes it Record. Otherwise the leading
    // word must be in one of the lists below or the type is refused.
    int type(int k, int end, VarType& ty) const
    {
        for (int j = k; j + 1 < end; ++j) {
            if (t_[j].isOp(u"%") && (word(j + 1, "TYPE") || word(j + 1, "ROWTYPE"))) {
                if (j == k)
                    fail(k, QStringLiteral("a name is missing before %TYPE"));
                ty.anchor = {k, j};
                ty.rowType = word(j + 1, "ROWTYPE");
                ty.base = ty.rowType ? VarType::Base::Record : VarType::Base::Unknown;
                return j + 2;
            }
            if (t_[j].is(TokenType::Assign) || word(j, "DEFAULT"))
                break;
        }
        static const QStringList numbers = {QStringLiteral("NUMBER"), QStringLiteral("INTEGER"), QStringLiteral("INT"),
                                            QStringLiteral("PLS_INTEGER"), QStringLiteral("BINARY_INTEGER"),
                                            QStringLiteral("NUMERIC"), QStringLiteral("DECIMAL"), QStringLiteral("FLOAT"),
                                            QStringLiteral("SIMPLE_INTEGER"), QStringLiteral("NATURAL"),
                                            QStringLiteral("POSITIVE"), QStringLiteral("SMALLINT"), QStringLiteral("REAL")};
        static const QStringList texts = {QStringLiteral("VARCHAR2"), QStringLiteral("VARCHAR"), QStringLiteral("CHAR"),
                                          QStringLiteral("NVARCHAR2"), QStringLiteral("NCHAR"), QStringLiteral("CLOB"),
                                          QStringLiteral("LONG")};
        const QString name = k < end ? upper(k) : QString();
        if (numbers.contains(name))
            ty.base = VarType::Base::Number;
        else if (texts.contains(name))
            ty.base = VarType::Base::Text;
        else if (name == QLatin1String("DATE") || name == QLatin1String("TIMESTAMP"))
            ty.base = VarType::Base::Date;
        else if (name == QLatin1String("BOOLEAN"))
            ty.base = VarType::Base::Boolean;
        else
            unsupported(k, QStringLiteral("the type ") + name);
        ++k;
        // A parenthesized size is skipped whole, and only a text type keeps its first number:
        // VARCHAR2(30) gives maxLength 30, while NUMBER(10,2) keeps nothing.
        if (op(k, "(")) {
            const int c = closeParen(k);
            if (ty.base == VarType::Base::Text && k + 1 < c && t_[k + 1].type == TokenType::Number)
                ty.maxLength = t_[k + 1].text.toInt();
            k = c + 1;
        }
        return k;
    }

    // Starting at WHEN, reads names joined by OR up to THEN and then the handler's statements. The
    // body stops at the next WHEN or at END, which is how consecutive handlers are separated.
    // OTHERS sets the flag instead of being added to names.
    Handler handler(int& i)
    {
        // WHEN name [OR name ...] THEN statements
        Handler h;
        int k = i + 1;
        for (;;) {
            if (k >= n() || t_[k].type != TokenType::Word)
                fail(k, QStringLiteral("an exception name expected"));
            const int e = qualifiedNameEnd(t_, k, n());
            const QString name = qualifiedNameUpper(t_, k, e);
            if (name == QLatin1String("OTHERS"))
                h.others = true;
            else
                h.names << name;
            k = e;
            if (word(k, "OR")) {
                ++k;
                continue;
            }
            expectWord(k, "THEN");
            break;
        }
        i = k + 1;
        h.body = body(i);
        if (h.body.empty())
            fail(i, QStringLiteral("a handler needs at least one statement"));
        return h;
    }

    // Statements up to END, ELSIF, ELSE, EXCEPTION or WHEN (the caller checks which).
    Body body(int& i)
    {
        // The stop word is left for the caller to consume; running out of tokens before one
        // appears throws "END expected".
        Body out;
        while (i < n() && !(word(i, "END") || word(i, "ELSIF") || word(i, "ELSE") || word(i, "EXCEPTION") ||
                            word(i, "WHEN")))
            out.push_back(statement(i));
        if (i >= n())
            fail(i, QStringLiteral("END expected"));
        return out;
    }

    // Only END LOOP may carry a label word after it; both forms must close with ";".
    void endOf(int& i, const char* what)
    {
        // END IF; / END LOOP [label];
        expectWord(i, "END");
        expectWord(i + 1, what);
        i += 2;
        if (std::strcmp(what, "LOOP") == 0 && i < n() && t_[i].type == TokenType::Word)
            ++i;
        expectSemicolon(i);
    }

    // Reads one statement and leaves i past its ";". For compound statements and nested blocks
    // range includes the ";", while for simple statements it stops before it.
    Statement statement(int& i)
    {
        Statement s;
        // start is taken before any labels, so range covers them. A label comes either as the
        // separate tokens "<" "<" name ">" ">" or as "<<" name ">>", and it is skipped, not kept.
        const int start = i;
        // <<label>>
        while (op(i, "<") && op(i + 1, "<") && i + 4 < n() && op(i + 3, ">") && op(i + 4, ">"))
            i += 5;
        while (op(i, "<<") && op(i + 2, ">>"))
            i += 3;
        if (word(i, "BEGIN") || word(i, "DECLARE")) {
            s.kind = Statement::Kind::Block;
            s.block = block(i);
            expectSemicolon(i);
            s.range = {start, i};
            return s;
        }
        if (word(i, "IF")) {
            Nesting nesting(*this);
            s.kind = Statement::Kind::If;
            int k = i;
            do {
                // Each condition runs from the token after IF or ELSIF up to the top-level THEN;
                // an empty condition or a missing THEN throws. Each branch body stops at ELSIF,
                // ELSE or END, which decides the next step.
                const int then = find(k + 1, [this](int j) { return word(j, "THEN"); });
                if (then >= n() || then == k + 1)
                    fail(k, QStringLiteral("IF condition THEN expected"));
                int b = then + 1;
                Body branch = body(b);
                s.branches.emplace_back(TokenRange{k + 1, then}, std::move(branch));
                k = b;
            } while (word(k, "ELSIF"));
            if (word(k, "ELSE")) {
                ++k;
                s.elseBody = body(k);
            }
            endOf(k, "IF");
            i = k;
            s.range = {start, i};
            return s;
        }
        if (word(i, "LOOP") || word(i, "WHILE") || word(i, "FOR")) {
            Nesting nesting(*this);
            int loop = i;
            if (word(i, "WHILE")) {
                s.kind = Statement::Kind::While;
                // Without a LOOP, find gives n(), and the LOOP check below throws.
                loop = find(i + 1, [this](int j) { return word(j, "LOOP"); });
                s.condition = {i + 1, loop};
            } else if (word(i, "FOR")) {
                forHeader(i, s, loop);
            } else {
                s.kind = Statement::Kind::Loop;
            }
            if (!word(loop, "LOOP") || (s.kind == Statement::Kind::While && s.condition.empty()))
                fail(i, QStringLiteral("LOOP expected"));
            int b = loop + 1;
            s.body = body(b);
            endOf(b, "LOOP");
            i = b;
            s.range = {start, i};
            return s;
        }
        const int end = statementEnd(i);
        s.range = {start, end};
        // EXIT and CONTINUE take an optional label word and then an optional WHEN condition, in
        // that order; anything else before ";" throws.
        if (word(i, "EXIT") || word(i, "CONTINUE")) {
            s.kind = word(i, "EXIT") ? Statement::Kind::Exit : Statement::Kind::Continue;
            int k = i + 1;
            if (k < end && t_[k].type == TokenType::Word && !word(k, "WHEN"))
                s.name = upper(k++); // loop label
            if (word(k, "WHEN"))
                s.condition = {k + 1, end};
            else if (k != end)
                fail(k, QStringLiteral("\";\" or WHEN expected"));
        } else if (word(i, "RETURN") && end == i + 1) {
            // Only a bare RETURN, NULL, COMMIT [WORK] or ROLLBACK [WORK] is taken by these
            // branches.
            s.kind = Statement::Kind::Return;
        } else if (word(i, "NULL") && end == i + 1) {
            s.kind = Statement::Kind::Null;
        } else if (word(i, "COMMIT") && (end == i + 1 || (end == i + 2 && word(i + 1, "WORK")))) {
            s.kind = Statement::Kind::Commit;
        } else if (word(i, "ROLLBACK") && (end == i + 1 || (end == i + 2 && word(i + 1, "WORK")))) {
            s.kind = Statement::Kind::Rollback;
        } else if (word(i, "RAISE")) {
            s.kind = Statement::Kind::Raise;
            // A named RAISE must hold nothing but that name before ";"; a bare RAISE leaves name
            // empty.
            if (end > i + 1) {
                const int e = qualifiedNameEnd(t_, i + 1, end);
                if (e != end)
                    fail(i, QStringLiteral("RAISE [exception];"));
                s.name = qualifiedNameUpper(t_, i + 1, end);
            }
        } else if (word(i, "SELECT")) {
            s.kind = Statement::Kind::SelectInto;
            // INTO and FROM are searched at top level, so one inside a subquery is ignored.
            // "SELECT a, b INTO x, y FROM t WHERE c = 1" gives expression "a, b", target "x, y"
            // and rest "FROM t WHERE c = 1".
            const int into = find(i + 1, [this](int j) { return word(j, "INTO"); });
            const int from = find(i + 1, [this](int j) { return word(j, "FROM"); });
            if (into >= end || from >= end || from < into)
                fail(i, QStringLiteral("SELECT in a block needs INTO"));
            s.expression = {i + 1, into};
            s.target = {into + 1, from};
            s.rest = {from, end};
        } else if (word(i, "INSERT") || word(i, "UPDATE") || word(i, "DELETE")) {
            s.kind = Statement::Kind::Dml;
            s.expression = {i, end};
        } else if (word(i, "MERGE") || word(i, "GOTO") || word(i, "CASE") || word(i, "OPEN") || word(i, "FETCH") ||
                   word(i, "CLOSE") || word(i, "EXECUTE") || word(i, "FORALL") || word(i, "PIPE") ||
                   word(i, "SAVEPOINT") || word(i, "ROLLBACK") || word(i, "RETURN") || word(i, "LOCK") ||
                   word(i, "SET")) {
            // RETURN and ROLLBACK reach this list only in forms the bare branches above did not
            // take, for example RETURN with a value.
            unsupported(i, word(i, "CASE") ? QStringLiteral("the CASE statement") : t_[i].text.toUpper());
        } else if (t_[i].type == TokenType::Word || t_[i].type == TokenType::QuotedName) {
            // A name followed by := is an assignment. Anything else is a call, which is allowed
            // either bare or with one parenthesized argument list that ends right before ";".
            const int e = qualifiedNameEnd(t_, i, end);
            s.name = qualifiedNameUpper(t_, i, e);
            if (e < end && t_[e].is(TokenType::Assign)) {
                s.kind = Statement::Kind::Assign;
                s.target = {i, e};
                s.expression = {e + 1, end};
                if (s.expression.empty())
                    fail(e, QStringLiteral("a value is missing after :="));
            } else {
                // RAISE_APPLICATION_ERROR is told apart from other calls only by its name.
                s.kind = s.name == QLatin1String("RAISE_APPLICATION_ERROR") ? Statement::Kind::RaiseApplicationError
                                                                           : Statement::Kind::Call;
                if (e < end) {
                    if (!op(e, "(") || closeParen(e) != end - 1)
                        fail(e, QStringLiteral("\";\" expected after the call"));
                    s.hasArguments = true;
                    s.arguments = {e + 1, end - 1};
                }
            }
        } else {
            fail(i, QStringLiteral("a statement expected"));
        }
        i = end + 1;
        return s;
    }

    // Fills s and points loop at the token that should be LOOP; the caller checks it. The forms
    // are tried in order: a parenthesized SELECT or WITH query, a single cursor name directly
    // before LOOP, and then a range.
    void forHeader(int i, Statement& s, int& loop) const
    {
        // FOR v IN [REVERSE] low..high LOOP / FOR r IN (query) LOOP / FOR r IN cursor LOOP
        if (i + 3 >= n() || t_[i + 1].type != TokenType::Word || !word(i + 2, "IN"))
            fail(i, QStringLiteral("FOR name IN ... LOOP expected"));
        s.name = upper(i + 1);
        int k = i + 3;
        if (op(k, "(") && (word(k + 1, "SELECT") || word(k + 1, "WITH"))) {
            s.kind = Statement::Kind::ForQuery;
            const int c = closeParen(k);
            s.expression = {k + 1, c};
            loop = c + 1;
            return;
        }
        if (t_[k].type == TokenType::Word && word(k + 1, "LOOP") && !word(k, "REVERSE")) {
            s.kind = Statement::Kind::ForQuery;
            s.target = {k, k + 1}; // a declared cursor
            loop = k + 1;
            return;
        }
        s.kind = Statement::Kind::ForRange;
        if (word(k, "REVERSE")) {
            s.reverse = true;
            ++k;
        }
        loop = find(k, [this](int j) { return word(j, "LOOP"); });
        // The separator may be one ".." token or two "." tokens. FOR i IN 1..10 LOOP gives low "1"
        // and high "10"; a separator that is missing or placed after LOOP throws.
        const int dots = find(k, [this](int j) { return op(j, "..") || (op(j, ".") && op(j + 1, ".")); });
        if (dots >= loop)
            fail(k, QStringLiteral("low..high expected"));
        s.low = {k, dots};
        s.high = {op(dots, "..") ? dots + 1 : dots + 2, loop};
        if (s.low.empty() || s.high.empty())
            fail(k, QStringLiteral("low..high expected"));
    }
};

} // namespace

// Each call builds a fresh Parser, so no nesting depth or other state carries over from one block
// to the next.
std::shared_ptr<Block> parseAnonymousBlock(const std::vector<Token>& tokens, const QString& source)
{
    return Parser(tokens, source).run();
}

} // namespace etq::db::plsql
