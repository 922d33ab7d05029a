// Blocks with exception handlers: which handler takes an error, RAISE of a named, predefined
// or re-raised exception, and Oracle's predefined exceptions with their codes.
#include "db/plsql/BlockRunnerInternal.h"

#include <cmath>
#include <cstdlib>

namespace etq::db::plsql {

// Maps each predefined exception name to the ORA- prefix that handles() compares against the start
// of an error's text.
const QHash<QString, QString>& predefinedExceptions()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("NO_DATA_FOUND"), QStringLiteral("ORA-01403")},
        {QStringLiteral("TOO_MANY_ROWS"), QStringLiteral("ORA-01422")},
        {QStringLiteral("DUP_VAL_ON_INDEX"), QStringLiteral("ORA-00001")},
        {QStringLiteral("ZERO_DIVIDE"), QStringLiteral("ORA-01476")},
        {QStringLiteral("INVALID_NUMBER"), QStringLiteral("ORA-01722")},
        {QStringLiteral("VALUE_ERROR"), QStringLiteral("ORA-06502")},
        {QStringLiteral("INVALID_CURSOR"), QStringLiteral("ORA-01001")},
        {QStringLiteral("CURSOR_ALREADY_OPEN"), QStringLiteral("ORA-06511")},
        {QStringLiteral("LOGIN_DENIED"), QStringLiteral("ORA-01017")},
        {QStringLiteral("TIMEOUT_ON_RESOURCE"), QStringLiteral("ORA-00051")},
    };
    return map;
}

// The text starts with ORA-01403, so NO_DATA_FOUND handlers catch it and sqlCode() gives 100.
DbError noDataFound() { return DbError(QStringLiteral("ORA-01403: no data found")); }
// The ORA-06502 prefix makes this catchable as VALUE_ERROR.
DbError valueError(const QString& why)
{
    return DbError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error: ") + why);
}

void BlockRunner::runBlock(const Block& block)
{
    // Each block gets its own scope. Pop removes it on every exit, including thrown errors,
    // LeaveLoop and LeaveBlock.
    scopes_.emplace_back();
    struct Pop {
        std::vector<Scope>& s;
        ~Pop() { s.pop_back(); }
    } pop{scopes_};
    if (!block.hasHandlers) {
        for (const Declaration& d : block.declarations)
            declare(d);
        runBody(block.body);
        return;
    }
    // An error in the declarations is not handled by this block's handlers (as in
    // Oracle), but by the enclosing one.
    for (const Declaration& d : block.declarations)
        declare(d);
    // Every handler name must be predefined or visible as a declared exception. The check runs
    // before the body, so an unknown name fails even when no error is raised.
    for (const Handler& h : block.handlers)
        for (const QString& name : h.names)
            if (!predefinedExceptions().contains(name) && !declaredException(name))
                throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    try {
        runBody(block.body);
    } catch (const DbError& error) {
        // Handlers are tried in declaration order, and the first that matches wins.
        for (const Handler& h : block.handlers) {
            if (!handles(h, error))
                continue;
            // Points at the caught object, which lives until the catch block ends. The handler
            // body runs inside the catch so SQLERRM, SQLCODE and bare RAISE can see it; Unhandle
            // pops it even if the handler throws.
            handling_.push_back(&error);
            struct Unhandle {
                std::vector<const DbError*>& h;
                ~Unhandle() { h.pop_back(); }
            } unhandle{handling_};
            runBody(h.body);
            // A handled error ends the block normally.
            return;
        }
        // With no matching handler the original error, with its dynamic type, goes to the
        // enclosing block.
        throw;
    }
}

bool BlockRunner::handles(const Handler& h, const DbError& error) const
{
    // OTHERS catches every DbError. LeaveLoop and LeaveBlock are not DbErrors and pass through any
    // handler.
    if (h.others)
        return true;
    const auto* user = dynamic_cast<const UserException*>(&error);
    for (const QString& name : h.names) {
        const auto predefined = predefinedExceptions().constFind(name);
        if (predefined != predefinedExceptions().cend()) {
            // Predefined exceptions match by the ORA- prefix of the error text.
            if (error.text().startsWith(*predefined))
                return true;
            continue;
        }
        const std::optional<int> code = declaredException(name);
        if (!code)
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
        // A user exception matches the handler naming it.
        if (user && user->name() == name)
            return true;
        // An EXCEPTION_INIT code matches by its zero-padded number. A code of -1476 matches errors
        // starting "ORA-01476", and -20001 matches raise_application_error(-20001, ...).
        if (*code != 0 &&
            error.text().startsWith(QStringLiteral("ORA-%1").arg(std::abs(*code), 5, 10, QLatin1Char('0'))))
            return true;
    }
    return false;
}

void BlockRunner::raise(const Statement& s)
{
    if (s.name.isEmpty()) {
        if (handling_.empty())
            throw DbError(QStringLiteral("PLS-00367: a RAISE statement with no exception name must be inside an "
                                         "exception handler"));
        const DbError* current = handling_.back();
        // Re-raises a copy, since current points at the caught object. A UserException keeps its
        // name so outer handlers can still match it by name.
        if (const auto* user = dynamic_cast<const UserException*>(current))
            throw UserException(*user);
        throw DbError(*current);
    }
    const auto predefined = predefinedExceptions().constFind(s.name);
    if (predefined != predefinedExceptions().cend()) {
        static const QHash<QString, QString> texts = {
            {QStringLiteral("ORA-01403"), QStringLiteral("no data found")},
            {QStringLiteral("ORA-01422"), QStringLiteral("exact fetch returns more than requested number of rows")},
            {QStringLiteral("ORA-00001"), QStringLiteral("unique constraint violated")},
            {QStringLiteral("ORA-01476"), QStringLiteral("divisor is equal to zero")},
            {QStringLiteral("ORA-01722"), QStringLiteral("invalid number")},
            {QStringLiteral("ORA-06502"), QStringLiteral("PL/SQL: numeric or value error")},
        };
        // Predefined names without a message in texts fall back to the name itself, for example
        // "ORA-01001: INVALID_CURSOR".
        throw DbError(*predefined + QStringLiteral(": ") + texts.value(*predefined, s.name));
    }
    const std::optional<int> code = declaredException(s.name);
    if (!code)
        throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(s.name));
    if (*code != 0)
        throw UserException(s.name, QStringLiteral("ORA-%1: ").arg(std::abs(*code), 5, 10, QLatin1Char('0')));
    // An exception with code 0 gets the unhandled user-defined text with its name.
    throw UserException(s.name, QStringLiteral("ORA-06510: PL/SQL: unhandled user-defined exception (%1)").arg(s.name));
}

} // namespace etq::db::plsql
