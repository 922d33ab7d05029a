#pragma once
// Lexical scanner for the SQL and PL/SQL texts the module writes. Everything that
// needs to know where a string literal, a comment or a parameter starts (parameter
// parsing, the Oracle rewriter, the block runner) works on these tokens, so a colon
// inside a literal or a comment is never mistaken for a parameter.
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace etq::db {

enum class TokenType {
    Space,        // blanks and line breaks
    Comment,      // -- ... or /* ... */
    Word,         // identifier or keyword (letters, digits, _, $, #)
    QuotedName,   // "..."
    String,       // '...' with '' inside
    Number,       // 12, 1.5, .5, 1e3
    Param,        // :NAME or :1 (text holds the name without the colon)
    Colon,        // "::" in the text: one literal colon
    Assign,       // := (also written ::= in query texts)
    Op,           // operators and punctuation: || <= >= <> != => ( ) , ; . + - * / = < > etc.
};

struct Token {
    TokenType type;
    QString text;     // as written; for Param the name, for String/QuotedName the inner text
    int pos = 0;      // offset in the source text
    int len = 0;      // length in the source text

    bool is(TokenType t) const { return type == t; }
    bool isOp(QStringView op) const { return type == TokenType::Op && text == op; }
    // A word compared ignoring case ("select" == "SELECT").
    bool isWord(QStringView word) const {
        return type == TokenType::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isTrivia() const { return type == TokenType::Space || type == TokenType::Comment; }
};

// Splits the text into tokens. An unterminated literal or comment runs to the end of
// the text (the database then reports the error).
std::vector<Token> tokenize(const QString& text);

// Tokens without blanks and comments.
std::vector<Token> significantTokens(const QString& text);

// The names of the parameters in order of first appearance, repeats removed
// (names compare ignoring case).
QStringList parameterNames(const QString& text);

// Writes a token back as SQL text ("::" becomes ":", a parameter ":NAME").
QString tokenSql(const Token& t);

// A dotted name a.b.c whose first part is token i: the index after its last part
// (tokens without blanks, before index e).
int qualifiedNameEnd(const std::vector<Token>& tokens, int i, int e);
// The parts of the dotted name in [b, e) joined by ".", upper case unless quoted.
QString qualifiedNameUpper(const std::vector<Token>& tokens, int b, int e);

// The conditions joined by AND at the top level of [b, e), each as [begin, end):
// parentheses and CASE ... END are stepped over, and the AND of "BETWEEN x AND y" belongs
// to its condition. Both dialect rewriters split a WHERE this way.
std::vector<std::pair<int, int>> conjunctRanges(const std::vector<Token>& tokens, int b, int e);

QString quoteLiteral(const QString& text);     // 'it''s'
QString quoteIdentifier(const QString& name);  // "A""B"

} // namespace etq::db
