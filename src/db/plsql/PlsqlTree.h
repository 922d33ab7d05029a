#pragma once
// An anonymous PL/SQL block parsed once into a tree, so running it never scans the text
// again (nested blocks cost what their own text costs). Expressions and SQL statements
// stay token ranges of the source: they are sent to the database when they run.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace etq::db::plsql {

struct TokenRange {
    int b = 0;
    int e = 0;
    bool empty() const { return b >= e; }
};

// A declared type: NUMBER, VARCHAR2(n), DATE, BOOLEAN, t.c%TYPE, t%ROWTYPE.
struct VarType {
    enum class Base { Unknown, Number, Text, Date, Boolean, Record };
    Base base = Base::Unknown;
    int maxLength = 0;       // VARCHAR2(n) / CHAR(n); 0: no limit
    TokenRange anchor;       // the name before %TYPE / %ROWTYPE, resolved when the block runs
    bool rowType = false;    // %ROWTYPE
};

struct Declaration {
    enum class Kind { Variable, Constant, Cursor, Exception, ExceptionInit };
    Kind kind = Kind::Variable;
    QString name; // upper case
    VarType type;
    TokenRange init;   // := or DEFAULT expression
    bool notNull = false;
    TokenRange query;  // CURSOR name IS <query>
    int errorCode = 0; // PRAGMA EXCEPTION_INIT(name, code)
};

struct Statement;
using Body = std::vector<Statement>;

struct Handler {
    QStringList names; // upper case; empty with others
    bool others = false;
    Body body;
};

struct Block {
    std::vector<Declaration> declarations;
    Body body;
    std::vector<Handler> handlers;
    bool hasHandlers = false;
};

struct Statement {
    enum class Kind {
        Null, Block, If, Loop, While, ForRange, ForQuery, Exit, Continue, Return,
        Assign, SelectInto, Dml, Commit, Rollback, Raise, RaiseApplicationError, Call
    };
    Kind kind = Kind::Null;
    TokenRange range;                // the whole statement, for messages
    std::shared_ptr<Block> block;    // Block
    std::vector<std::pair<TokenRange, Body>> branches; // If: condition and body, in order
    Body elseBody;                   // If
    Body body;                       // loops
    TokenRange condition;            // While, Exit/Continue WHEN
    QString name;                    // loop variable, called routine, assigned target, raised exception
    TokenRange target;               // Assign: the target name; SelectInto: the INTO list
    TokenRange expression;           // Assign value, Dml text, ForQuery query, SelectInto select list
    TokenRange rest;                 // SelectInto: from FROM to the end
    TokenRange low, high;            // ForRange
    bool reverse = false;            // ForRange
    TokenRange arguments;            // Call / RaiseApplicationError: inside the parentheses
    bool hasArguments = false;
};

} // namespace etq::db::plsql
