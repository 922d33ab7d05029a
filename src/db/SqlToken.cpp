/*
 * Lexes Oracle-flavoured SQL and provides helpers built on the tokens. tokenize() records each
 * token's type, start and length in the source, and a text that is already unescaped for strings
 * and quoted names. tokenSql() turns a token back into SQL, re-escaping that text.
 * parameterNames() finds ":NAME" parameters with a separate scan that follows the same rules, and
 * caches the results per text behind a mutex. conjunctRanges and the qualified-name helpers work
 * on a token vector through index ranges.
 */
#include "db/SqlToken.h"

#include <QMutex>

#include <QHash>
#include <QStringList>

namespace etq::db {

namespace {

// A word cannot start with a digit, so "1abc" lexes as Number "1" then Word "abc".
bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

} // namespace

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    // Every token keeps its source span; for strings and quoted names its text differs from that
    // span.
    auto push = [&](TokenType type, int start, int end, QString text) {
        out.push_back(Token{type, std::move(text), start, end - start});
    };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(TokenType::Space, start, i, s.mid(start, i - start));
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The comment stops before the line break, which becomes a Space token;
            // splitSqlScript's line-end test depends on that.
            while (i < n && s[i] != u'\n')
                ++i;
            push(TokenType::Comment, start, i, s.mid(start, i - start));
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int close = int(s.indexOf(QStringLiteral("*/"), i + 2));
            // An unterminated block comment takes the rest of the text.
            i = close < 0 ? n : close + 2;
            push(TokenType::Comment, start, i, s.mid(start, i - start));
        } else if (c == u'\'') {
            // A doubled quote is one quote in the text: 'it''s' gives the text it's with a span of
            // 7 characters. An unterminated string runs to the end of the text.
            QString text;
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            push(TokenType::String, start, i, text);
        } else if (c == u'"') {
            QString text;
            ++i;
            while (i < n) {
                if (s[i] == u'"') {
                    if (i + 1 < n && s[i + 1] == u'"') {
                        text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            push(TokenType::QuotedName, start, i, text);
        } else if (c == u':') {
            if (i + 1 < n && s[i + 1] == u':') {
                // A doubled colon is one literal colon; "::=" is the PL/SQL assignment.
                if (i + 2 < n && s[i + 2] == u'=') {
                    i += 3;
                    push(TokenType::Assign, start, i, QStringLiteral(":="));
                } else {
                    i += 2;
                    push(TokenType::Colon, start, i, QStringLiteral(":"));
                }
            } else if (i + 1 < n && s[i + 1] == u'=') {
                i += 2;
                push(TokenType::Assign, start, i, QStringLiteral(":="));
            } else if (i + 1 < n && isWordChar(s[i + 1])) {
                ++i;
                while (i < n && isWordChar(s[i]))
                    ++i;
                push(TokenType::Param, start, i, s.mid(start + 1, i - start - 1));
            } else {
                ++i;
                push(TokenType::Op, start, i, QStringLiteral(":"));
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit() && !(i > 0 && s[i - 1] == u'.'))) {
            // (the second "." of a range "1..3" starts no number)
            while (i < n && s[i].isDigit())
                ++i;
            // No fraction is taken before a second dot: "1..3" lexes as Number 1, Op ".", Op ".",
            // Number 3.
            if (i < n && s[i] == u'.' && !(i + 1 < n && s[i + 1] == u'.')) {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            // An exponent is taken only when digits follow, so "1e" gives Number "1" and Word "e",
            // while "1e-3" is one number.
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            push(TokenType::Number, start, i, s.mid(start, i - start));
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            push(TokenType::Word, start, i, s.mid(start, i - start));
        } else {
            // Only these pairs join into one token, so "<>" is one Op and "< >" is two; any other
            // character is a one-character Op.
            static const char* const twoChar[] = {"||", "<=", ">=", "<>", "!=", "=>", "^=", "**"};
            QString op(c);
            if (i + 1 < n) {
                const QString two = s.mid(i, 2);
                for (const char* t : twoChar)
                    if (two == QLatin1String(t))
                        op = two;
            }
            i += int(op.size());
            push(TokenType::Op, start, i, op);
        }
    }
    return out;
}

std::vector<Token> significantTokens(const QString& text)
{
    std::vector<Token> all = tokenize(text);
    std::vector<Token> out;
    out.reserve(all.size());
    for (auto& t : all)
        if (!t.isTrivia())
            out.push_back(std::move(t));
    return out;
}

namespace {

QStringList scanParameterNames(const QString& s)
{
    // The same rules as tokenize(), without building tokens.
    QStringList names;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        // A doubled quote is an escape. The final ++i steps past the closing quote, or past the
        // end when there is none, which ends the loop.
        if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int close = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else if (c == u':') {
            // Skipping both colons matches tokenize: "a::b" yields no parameter, and in "::=" the
            // "=" is left for the next step.
            if (i + 1 < n && s[i + 1] == u':') {
                i += 2;
            } else if (i + 1 < n && isWordChar(s[i + 1])) {
                const int start = ++i;
                while (i < n && isWordChar(s[i]))
                    ++i;
                const QStringView name(s.constData() + start, i - start);
                // Names are unique ignoring case, kept in order of first appearance and spelled as
                // first written: ":Id ... :ID" gives the one name "Id".
                bool seen = false;
                for (const QString& known : std::as_const(names))
                    if (known.compare(name, Qt::CaseInsensitive) == 0)
                        seen = true;
                if (!seen)
                    names << name.toString();
            } else {
                ++i;
            }
        } else if (isWordStart(c)) {
            // A word may hold '#' or '$'; skip it whole so "A:B" never splits oddly.
            while (i < n && isWordChar(s[i]))
                ++i;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace

QStringList parameterNames(const QString& s)
{
    // This runs every time a query's text is set, and the same texts come back (the same
    // statements run for every box): the names of the texts seen last are kept. One cache
    // under a lock, not one per thread: an object with a destructor kept per thread would
    // pin the module in the host's memory, and the host must be able to unload it.
    constexpr qsizetype kLongestKept = 64 * 1024;
    constexpr qsizetype kTextsKept = 256;
    static QMutex mutex;
    static QHash<QString, QStringList> known;
    {
        QMutexLocker lock(&mutex);
        // A hit returns a copy of the cached list; QStringList is implicitly shared, so the copy
        // is cheap.
        const auto it = known.constFind(s);
        if (it != known.cend())
            return *it;
    }
    // The scan runs outside the lock, so two threads that miss on the same text both scan it and
    // both insert the same result.
    QStringList names = scanParameterNames(s);
    if (s.size() <= kLongestKept) {
        QMutexLocker lock(&mutex);
        // A full cache is emptied as a whole rather than evicting one entry; a text longer than
        // kLongestKept is never stored.
        if (known.size() >= kTextsKept)
            known.clear();
        known.insert(s, names);
    }
    return names;
}

QString quoteLiteral(const QString& text)
{
    QString out = text;
    // Doubles each quote, the reverse of tokenize's unescaping: it's becomes 'it''s'.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

std::vector<std::pair<int, int>> conjunctRanges(const std::vector<Token>& tokens, int b, int e)
{
    std::vector<std::pair<int, int>> out;
    int depth = 0;      // parentheses
    int cases = 0;      // CASE ... END
    bool between = false;
    int start = b;
    // A top-level AND, outside parentheses and CASE, splits the range, except the first AND after
    // a BETWEEN, which belongs to it. Example: "a = 1 AND b BETWEEN 2 AND 3 AND c = 4" gives three
    // half-open index ranges that exclude the splitting ANDs.
    for (int i = b; i < e; ++i) {
        const Token& t = tokens[i];
        if (t.isOp(u"(")) {
            ++depth;
        } else if (t.isOp(u")")) {
            --depth;
        } else if (depth == 0 && t.isWord(u"CASE")) {
            ++cases;
        } else if (depth == 0 && cases > 0 && t.isWord(u"END")) {
            --cases;
        } else if (depth == 0 && cases == 0 && t.isWord(u"BETWEEN")) {
            between = true;
        } else if (depth == 0 && cases == 0 && t.isWord(u"AND")) {
            if (between) {
                between = false;
            } else {
                out.emplace_back(start, i);
                start = i + 1;
            }
        }
    }
    // The last range is always added, so b == e gives one empty range.
    out.emplace_back(start, e);
    return out;
}

int qualifiedNameEnd(const std::vector<Token>& tokens, int i, int e)
{
    // From the name token at i, takes ". name" pairs while they fit before e. Example: A . B . "c"
    // returns i + 5, one past the last name; a trailing "." with no name after it is not taken.
    int k = i + 1;
    while (k + 1 < e && tokens[k].isOp(u".") &&
           (tokens[k + 1].type == TokenType::Word || tokens[k + 1].type == TokenType::QuotedName))
        k += 2;
    return k;
}

QString qualifiedNameUpper(const std::vector<Token>& tokens, int b, int e)
{
    QString s;
    // Steps by two over name, dot, name, so the range should come from qualifiedNameEnd. Unquoted
    // parts are uppercased and quoted parts are kept as written: a."b" gives A.b.
    for (int i = b; i < e; i += 2) {
        if (i > b)
            s += QLatin1Char('.');
        s += tokens[i].type == TokenType::QuotedName ? tokens[i].text : tokens[i].text.toUpper();
    }
    return s;
}

QString quoteIdentifier(const QString& name)
{
    QString out = name;
    // Doubles embedded double quotes, the reverse of tokenize's unescaping of quoted names.
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString tokenSql(const Token& t)
{
    switch (t.type) {
    case TokenType::String:
        return quoteLiteral(t.text);
    case TokenType::QuotedName:
        return quoteIdentifier(t.text);
    case TokenType::Param:
        // The colon that tokenize dropped is added back. A Colon token from "::" falls to the
        // default and comes back as a single ":".
        return QLatin1Char(':') + t.text;
    default:
        return t.text;
    }
}

} // namespace etq::db
