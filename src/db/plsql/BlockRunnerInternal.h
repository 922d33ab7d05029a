#pragma once
// The interpreter behind runAnonymousBlock() (BlockRunner.h): the state of one run of a
// parsed block (scopes of variables, cursors and exceptions, the handlers running,
// SQL%ROWCOUNT) and its steps, which live in one file per concern:
//   BlockRunner.cpp      the run as a whole (savepoint) and name lookup
//   BlockBinding.cpp     SQL with the block's names bound as parameters
//   BlockValues.cpp      typed variables: declarations, assignment, SELECT INTO
//   BlockStatements.cpp  statements
//   BlockLoops.cpp       LOOP, WHILE, FOR over a range or a cursor
//   BlockExceptions.cpp  handlers, RAISE, Oracle's predefined exceptions
#include "db/DbError.h"
#include "db/Param.h"
#include "db/ResultSet.h"
#include "db/SqlToken.h"
#include "db/plsql/PlsqlTree.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <vector>

namespace etq::db {

class Connection;
class Backend;

namespace plsql {

// Oracle's predefined exceptions and the errors they stand for.
const QHash<QString, QString>& predefinedExceptions();
DbError noDataFound();
DbError valueError(const QString& why);

// An exception declared in a block and raised by name.
class UserException : public DbError {
public:
    UserException(const QString& name, const QString& text) : DbError(text), name_(name) {}
    const QString& name() const { return name_; }

private:
    QString name_;
};

// Control flow leaving a loop or the block.
struct LeaveLoop {
    QString label;
    bool next; // CONTINUE
};
struct LeaveBlock {};

struct Variable {
    VarType type;
    QVariant value;
    QHash<QString, QVariant> fields; // a record: column name -> value
    bool constant = false;
    bool notNull = false;
};

struct Scope {
    QHash<QString, Variable> variables;
    QHash<QString, TokenRange> cursors;
    QHash<QString, int> exceptions; // declared name -> error code (0: user-defined)
};

class BlockRunner {
public:
    BlockRunner(Connection& c, Backend& b, const QString& sql, const QVector<Param>& params);

    ResultSet run();

private:
    Connection& conn_;
    Backend& backend_;
    const QString& sql_;
    const QVector<Param>& params_;
    std::vector<Token> t_;
    QString savepoint_;
    bool explicitTransaction_ = false;
    int rowsAffected_ = 0;

    std::vector<Scope> scopes_;
    std::vector<const DbError*> handling_; // the errors whose handlers are running
    // SQL%ROWCOUNT and SQL%FOUND of the last SQL statement; unset before the first.
    std::optional<qint64> lastRowCount_;

    int n() const { return int(t_.size()); }
    bool word(int i, const char* w) const { return i >= 0 && i < n() && t_[i].isWord(QString::fromLatin1(w)); }
    bool op(int i, const char* o) const { return i >= 0 && i < n() && t_[i].isOp(QString::fromLatin1(o)); }

    QString source(TokenRange r) const;

    // ------------------------------------------------------------ names

    Variable* variable(const QString& upperName);
    const TokenRange* cursor(const QString& upperName) const;
    std::optional<int> declaredException(const QString& upperName) const;

    // ------------------------------------------------------------ SQL with the block's names (BlockBinding.cpp)

    // The text of [r) with local variables, record fields, SQL%... and SQLERRM/SQLCODE
    // replaced by parameters (added to params), so the database sees only SQL.
    QString bindNames(TokenRange r, QVector<Param>& params);
    static qint64 sqlCode(const DbError& e);
    ResultSet query(TokenRange r, const QString& prefix = {}, const QString& suffix = {});
    QVariant evaluate(TokenRange r);
    QVariantList evaluateList(TokenRange r);
    bool condition(TokenRange r);

    // ------------------------------------------------------------ values of a type (BlockValues.cpp)

    QVariant convert(const QVariant& value, const VarType& type) const;
    void assign(Variable& v, const QString& name, const QVariant& value);
    // The type behind t.c%TYPE or t%ROWTYPE: the kind of the column the database reports.
    void resolveAnchor(Variable& v);
    void declare(const Declaration& d);
    void selectInto(const Statement& s);
    // Stores into a variable, a record field or a package variable.
    void store(TokenRange target, const QVariant& value);
    void assignStatement(const Statement& s);

    // ------------------------------------------------------------ statements (BlockStatements.cpp)

    void runBody(const Body& body);
    void restartSavepoint();
    void runStatement(const Statement& s);
    void call(const Statement& s);

    // ------------------------------------------------------------ loops (BlockLoops.cpp)

    // Runs a loop body once; false when the loop must end.
    bool loopBody(const Statement& loop, const QString& label);
    QString labelOf(const Statement& s) const;
    void runLoop(const Statement& s);

    // ------------------------------------------------------------ blocks and exceptions (BlockExceptions.cpp)

    void runBlock(const Block& block);
    bool handles(const Handler& h, const DbError& error) const;
    void raise(const Statement& s);
};

} // namespace plsql

} // namespace etq::db
