// A block's loops: LOOP, WHILE, FOR over a range of numbers or over a cursor's rows, and
// EXIT/CONTINUE with or without a label.
#include "db/plsql/BlockRunnerInternal.h"

#include "db/Backend.h"

#include <cmath>

namespace etq::db::plsql {

// Runs a loop body once; false when the loop must end.
bool BlockRunner::loopBody(const Statement& loop, const QString& label)
{
    try {
        runBody(loop.body);
    } catch (const LeaveLoop& leave) {
        if (!leave.label.isEmpty() && leave.label != label)
            throw; // an outer loop's label
        return leave.next;
    }
    return true;
}

QString BlockRunner::labelOf(const Statement& s) const
{
    // <<label>> before the loop
    const int b = s.range.b;
    if (op(b, "<") && op(b + 1, "<") && b + 2 < n())
        return qualifiedNameUpper(t_, b + 2, b + 3);
    if (op(b, "<<") && b + 1 < n())
        return qualifiedNameUpper(t_, b + 1, b + 2);
    return {};
}

void BlockRunner::runLoop(const Statement& s)
{
    switch (s.kind) {
    case Statement::Kind::Loop: {
        const QString label = labelOf(s);
        while (loopBody(s, label)) {
        }
        return;
    }
    case Statement::Kind::While: {
        const QString label = labelOf(s);
        while (condition(s.condition) && loopBody(s, label)) {
        }
        return;
    }
    case Statement::Kind::ForRange: {
        const QVariant lowV = evaluate(s.low);
        const QVariant highV = evaluate(s.high);
        if (lowV.isNull() || highV.isNull())
            throw valueError(QStringLiteral("NULL bound of a FOR loop"));
        const qint64 low = qint64(std::llround(lowV.toDouble()));
        const qint64 high = qint64(std::llround(highV.toDouble()));
        const QString label = labelOf(s);
        scopes_.emplace_back();
        struct Pop {
            std::vector<Scope>& s;
            ~Pop() { s.pop_back(); }
        } pop{scopes_};
        Variable counter;
        counter.type.base = VarType::Base::Number;
        counter.constant = true;
        for (qint64 k = s.reverse ? high : low; s.reverse ? k >= low : k <= high; k += s.reverse ? -1 : 1) {
            counter.value = QVariant(qlonglong(k));
            scopes_.back().variables.insert(s.name, counter);
            if (!loopBody(s, label))
                break;
        }
        return;
    }
    case Statement::Kind::ForQuery: {
        TokenRange q = s.expression;
        if (q.empty()) {
            const QString name = qualifiedNameUpper(t_, s.target.b, s.target.e);
            const TokenRange* declared = cursor(name);
            if (!declared)
                throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
            q = *declared;
        }
        // The cursor's rows are read in one fetch, as they stood when it opened (Oracle's
        // read consistency): what the loop body changes does not feed back into it.
        const ResultSet rows = query(q);
        lastRowCount_ = qint64(rows.rows.size());
        const QString label = labelOf(s);
        scopes_.emplace_back();
        struct Pop {
            std::vector<Scope>& s;
            ~Pop() { s.pop_back(); }
        } pop{scopes_};
        for (const auto& row : rows.rows) {
            Variable record;
            record.type.base = VarType::Base::Record;
            for (size_t c = 0; c < rows.columns.size(); ++c)
                record.fields.insert(rows.columns[c].name.toUpper(), row[c]);
            scopes_.back().variables.insert(s.name, std::move(record));
            if (!loopBody(s, label))
                break;
        }
        return;
    }
    default:
        return;
    }
}

} // namespace etq::db::plsql
