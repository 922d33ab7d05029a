#pragma once
// Translates one Oracle SQL statement into SQLite SQL. Works on tokens: schema-qualified
// names stay as they are (each schema is an attached database), sequences, SYSDATE,
// USER, host functions and package variables become calls of the functions that
// SqliteFunctions registers, "||" and "/" get Oracle's semantics (NULL as empty text,
// real division with an error on zero), the empty literal becomes NULL, and Oracle-only
// statement forms (DELETE without FROM, CREATE SEQUENCE, storage clauses, ...) are mapped.
// It also guesses the kind of every result column for expressions whose type SQLite
// cannot report (a date computed from SYSDATE, TRUNC(date), date + n, ...).
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace etq::db {

enum class ExprKind { Unknown, Number, Text, Date };

class RewriteContext {
public:
    virtual ~RewriteContext() = default;
    virtual bool isHostFunction(const QString& upperName) const = 0;
    virtual bool isPackageVariable(const QString& upperName) const = 0;
    // Declared type of a table column (as written in CREATE TABLE), empty when unknown.
    // schema is empty for an unqualified table.
    virtual QString columnType(const QString& schema, const QString& table,
                               const QString& column) const = 0;
    // Names of the columns of a table, in order (for "*" in kind analysis).
    virtual QStringList tableColumns(const QString& schema, const QString& table) const = 0;
};

struct SequenceDef {
    QString schema;   // empty: the main database
    QString name;     // upper case
    qint64 start = 1;
    qint64 increment = 1;
    std::optional<qint64> minValue;
    std::optional<qint64> maxValue;
    bool cycle = false;
    bool orReplace = false;
};

struct Translation {
    enum class Kind { Statement, Noop, CreateSequence, DropSequence, Commit, Rollback };
    Kind kind = Kind::Statement;
    QStringList statements;            // SQLite statements, run in order; the last gives rows
    QStringList paramNames;            // the statements' ?1..?N, in that order
    std::vector<ExprKind> columnKinds; // per result column of a query; empty when unknown
    QStringList columnParams;          // per result column: the parameter it is, if just one
    bool isQuery = false;
    bool isDdl = false;
    QStringList qualifiers;            // upper-case first parts of qualified names
    QString createSchema;              // schema a CREATE puts its object in
    SequenceDef sequence;              // CREATE / DROP SEQUENCE
    int rownumCounters = 0;            // query blocks numbering their rows (kRownumParam)
};

// The parameter name under which a statement's ROWNUM counters are bound (a pointer of
// type "etq_rownum" to rownumCounters qint64 values, zero at the start of each run).
inline constexpr const char* kRownumParam = "#ROWNUM";

Translation translateOracle(const QString& sql, const RewriteContext& context);

// Whether a statement is an anonymous PL/SQL block (BEGIN ... END; or DECLARE ...).
bool isAnonymousBlock(const QString& sql);

} // namespace etq::db

namespace etq::db {
// The kind of a column from its declared type (DATE, NUMBER(10,2), VARCHAR2(30), ...).
ExprKind kindOfDeclaredType(const QString& declType);
} // namespace etq::db
