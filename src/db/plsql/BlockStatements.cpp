// Running a block's statements one by one.
#include "db/plsql/BlockRunnerInternal.h"

#include "db/Backend.h"
#include "db/Connection.h"

#include <cmath>

namespace etq::db::plsql {

void BlockRunner::runBody(const Body& body)
{
    // Statements run in order; anything thrown stops the rest of the body.
    for (const Statement& s : body)
        runStatement(s);
}

void BlockRunner::restartSavepoint()
{
    // COMMIT and ROLLBACK end the block's savepoint; what follows gets a new one. Inside a
    // transaction of the caller's, the work after them stays pending, as in Oracle.
    if (explicitTransaction_)
        backend_.startTransaction();
    // Re-creates the block's savepoint under the same name.
    backend_.savepoint(savepoint_);
}

void BlockRunner::runStatement(const Statement& s)
{
    switch (s.kind) {
    case Statement::Kind::Null:
        return;
    case Statement::Kind::Block:
        runBlock(*s.block);
        return;
    case Statement::Kind::If:
        // Conditions are evaluated in order only until one is true; later ones are never sent to
        // the database.
        for (const auto& [cond, body] : s.branches)
            if (condition(cond)) {
                runBody(body);
                return;
            }
        runBody(s.elseBody);
        return;
    case Statement::Kind::Loop:
    case Statement::Kind::While:
    case Statement::Kind::ForRange:
    case Statement::Kind::ForQuery:
        runLoop(s);
        return;
    case Statement::Kind::Exit:
    case Statement::Kind::Continue:
        // EXIT and CONTINUE throw LeaveLoop when there is no WHEN or it is true. loopBody()
        // catches it, and next is true only for CONTINUE.
        if (s.condition.empty() || condition(s.condition))
            throw LeaveLoop{s.name, s.kind == Statement::Kind::Continue};
        return;
    case Statement::Kind::Return:
        // RETURN throws LeaveBlock, which no exception handler catches, since handlers only catch
        // DbError.
        throw LeaveBlock{};
    case Statement::Kind::Commit:
        // The commit ends the savepoint, so a new one is set for later work.
        backend_.commit();
        restartSavepoint();
        return;
    case Statement::Kind::Rollback:
        backend_.rollback();
        restartSavepoint();
        return;
    case Statement::Kind::Raise:
        raise(s);
        return;
    case Statement::Kind::RaiseApplicationError: {
        const QVariantList v = evaluateList(s.arguments);
        // A missing or null code reads as 0 and so fails the range check.
        const qint64 code = v.value(0).toLongLong();
        // Only -20999 through -20000 inclusive are accepted. -20001 with 'bad' becomes "ORA-20001:
        // bad".
        if (code > -20000 || code < -20999)
            throw DbError(QStringLiteral("ORA-21000: error number argument to raise_application_error of %1 "
                                         "is out of range")
                              .arg(code));
        throw DbError(QStringLiteral("ORA-%1: %2").arg(std::llabs(code), 5, 10, QLatin1Char('0')).arg(v.value(1).toString()));
    }
    case Statement::Kind::Dml: {
        const int affected = query(s.expression).rowsAffected;
        // rowsAffected_ sums every DML statement of the run, while lastRowCount_ keeps only this
        // one for SQL%ROWCOUNT.
        rowsAffected_ += affected;
        lastRowCount_ = affected;
        return;
    }
    case Statement::Kind::SelectInto:
        selectInto(s);
        return;
    case Statement::Kind::Assign:
        assignStatement(s);
        return;
    case Statement::Kind::Call:
        call(s);
        return;
    }
}

void BlockRunner::call(const Statement& s)
{
    // Only procedures can be called as statements. A known function gets PLS-00221 and an unknown
    // name gets PLS-00201.
    if (!conn_.hasProcedure(s.name)) {
        if (conn_.hasFunction(s.name))
            throw DbError(QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(s.name));
        throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(s.name));
    }
    // Arguments are evaluated only when the call has them.
    conn_.callProcedure(s.name, s.hasArguments ? evaluateList(s.arguments) : QVariantList());
}

} // namespace etq::db::plsql
