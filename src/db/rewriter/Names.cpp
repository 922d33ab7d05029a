// Keywords, name parts and declared types: what the rest of the rewriter asks of a token.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

// Built once, on the first call, by the lambda that initializes the function-local static; later
// calls return the same set. Entries are upper case, so a lookup must upper-case first, as
// isKeyword does. An unquoted word listed here stops being a name part, so a column spelled KEY or
// ROW must be quoted to be read as a name.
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

// Only Word tokens can be keywords, and the match ignores case: select and Select both hit SELECT,
// while a quoted "SELECT" is a QuotedName and stays a name.
bool isKeyword(const Token& t)
{
    return t.type == TokenType::Word && keywords().contains(t.text.toUpper());
}

// A name part is any quoted name, or a word that is not a keyword; strings, numbers, parameters
// and operators never are.
bool isNamePart(const Token& t)
{
    return t.type == TokenType::QuotedName || (t.type == TokenType::Word && !isKeyword(t));
}

// Unquoted names fold to upper case as Oracle stores them (emp gives EMP), while a quoted name
// keeps its text as written, so it compares case-sensitively.
QString namePartUpper(const Token& t)
{
    return t.type == TokenType::QuotedName ? t.text : t.text.toUpper();
}

// For output an unquoted word keeps its own spelling, while a quoted name goes back through
// quoteIdentifier.
QString namePartSql(const Token& t)
{
    return t.type == TokenType::QuotedName ? quoteIdentifier(t.text) : t.text;
}

// Picks a kind from substrings of the upper-cased declared type, testing Date, then Text, then
// Number, so the first group that matches wins: TIMESTAMP is Date, VARCHAR2(20) is Text and
// NUMBER(10,2) is Number. An empty type, or one that matches no group such as BLOB, gives Unknown.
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

// Requires a name part at b, else ORA-00903. A chain of three or more tokens (hr . emp) has a
// schema as its first part, which is stored upper-cased in *schema and recorded once among the
// qualifiers; an unqualified name leaves *schema untouched. The result is the chain in SQL form,
// so hr.emp yields schema HR and the text hr.emp.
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

} // namespace etq::db::rewrite
