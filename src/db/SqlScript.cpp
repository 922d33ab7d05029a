/*
 * Splits a script by walking its significant tokens, so a "/" or ";" inside a string or comment
 * never splits. A statement starts at its first significant token and ends at a lone "/" line or
 * at a line-ending ";". A block starts with BEGIN or DECLARE, or has TRIGGER after its first
 * token; in a block the ";" ends the statement only once the BEGIN/CASE and END counts are
 * balanced.
 */
#include "db/SqlScript.h"

#include "db/SqlToken.h"

namespace etq::db {

namespace {

bool aloneOnLine(const QString& s, const Token& t)
{
    // Both scans stop at the line break, so a "/" with anything but whitespace on its line, as in
    // "a / b", stays inside the statement.
    int b = t.pos;
    while (b > 0 && s[b - 1] != u'\n') {
        if (!s[b - 1].isSpace())
            return false;
        --b;
    }
    int e = t.pos + t.len;
    while (e < s.size() && s[e] != u'\n') {
        if (!s[e].isSpace())
            return false;
        ++e;
    }
    return true;
}

} // namespace

QStringList splitSqlScript(const QString& s)
{
    const std::vector<Token> toks = tokenize(s);
    QStringList out;
    int start = -1;        // position of the statement's first token
    bool block = false;    // the statement is a PL/SQL block (or trigger body)
    int depth = 0;
    const Token* prevSignificant = nullptr;
    // Resets all state, so the next significant token starts a new statement.
    auto finish = [&](int end) {
        if (start >= 0) {
            const QString stmt = s.mid(start, end - start).trimmed();
            if (!stmt.isEmpty())
                out << stmt;
        }
        start = -1;
        block = false;
        depth = 0;
        prevSignificant = nullptr;
    };
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.isTrivia())
            continue;
        if (t.isOp(u"/") && aloneOnLine(s, t)) {
            finish(t.pos);
            continue;
        }
        if (start < 0) {
            start = t.pos;
            block = t.isWord(u"BEGIN") || t.isWord(u"DECLARE");
        }
        // prevSignificant is null on a statement's first token, so TRIGGER counts only after it,
        // as in CREATE TRIGGER.
        if (t.isWord(u"TRIGGER") && prevSignificant && !block)
            block = true; // CREATE TRIGGER ... BEGIN ...; END;
        if (t.isWord(u"BEGIN") || t.isWord(u"CASE"))
            ++depth;
        else if (t.isWord(u"END"))
            --depth;
        if (t.isOp(u";")) {
            // Only the line-end semicolon closes a statement.
            bool lineEnd = true;
            // A ";" is at line end when only spaces and block comments, or a "--" comment, follow
            // it before the next line break. Example: "x := 1; y := 2;" ends only at the second
            // ";".
            for (size_t k = i + 1; k < toks.size(); ++k) {
                const Token& n = toks[k];
                if (n.type == TokenType::Space) {
                    if (n.text.contains(u'\n'))
                        break;
                    continue;
                }
                if (n.type == TokenType::Comment && n.text.startsWith(QLatin1String("--")))
                    break;
                if (n.type == TokenType::Comment)
                    continue;
                lineEnd = false;
                break;
            }
            // Inside a block, a line-end ";" ends the statement only when depth is 0 or less.
            if (lineEnd && (!block || depth <= 0)) {
                finish(block ? t.pos + t.len : t.pos);
                continue;
            }
        }
        prevSignificant = &t;
    }
    // Text after the last terminator becomes the final statement.
    finish(int(s.size()));
    return out;
}

} // namespace etq::db
