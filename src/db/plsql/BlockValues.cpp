// The block's typed variables: declarations (also %TYPE / %ROWTYPE), conversion to the
// declared type on assignment, SELECT INTO and stores into records or package variables.
#include "db/plsql/BlockRunnerInternal.h"

#include "db/Backend.h"
#include "db/Connection.h"
#include "db/OracleDate.h"
#include "db/OracleFormat.h"

#include <cmath>

namespace etq::db::plsql {

QVariant BlockRunner::convert(const QVariant& value, const VarType& type) const
{
    // Oracle treats an empty string as NULL, so '' converts to NULL for every type.
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant();
    const int id = value.typeId();
    const bool isDate = id == QMetaType::QDateTime || id == QMetaType::QDate;
    const bool isText = id == QMetaType::QString;
    switch (type.base) {
    case VarType::Base::Number:
        if (isDate)
            throw valueError(QStringLiteral("a date is not a number"));
        if (isText) {
            try {
                // Whole values below 9e15 are stored as integers, so "42" becomes qlonglong 42
                // while "2.5" stays a double. The bound stays within the range where doubles hold
                // integers exactly.
                const double d = parseNumber(value.toString());
                if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
                    return QVariant(qlonglong(d));
                return QVariant(d);
            } catch (const DbError&) {
                throw valueError(QStringLiteral("character to number conversion error"));
            }
        }
        // Values that are already numeric are returned unchanged.
        return value;
    case VarType::Base::Text: {
        QString text;
        if (isDate)
            text = formatDate(value.toDateTime(), QStringLiteral("DD/MM/YYYY"));
        else if (id == QMetaType::Double)
            text = oracleNumberText(value.toDouble());
        else
            text = value.toString();
        // A maxLength of 0 means no limit. Assigning 'abcd' to a variable of length 3 raises
        // ORA-06502.
        if (type.maxLength > 0 && text.size() > type.maxLength)
            throw valueError(QStringLiteral("character string buffer too small"));
        return text;
    }
    case VarType::Base::Date:
        if (isDate)
            return value.toDateTime();
        if (isText)
            return parseDate(value.toString());
        // Date arithmetic on a date variable (d + 1) comes back as a day number.
        return fromDayNumber(value.toDouble());
    case VarType::Base::Boolean:
        return QVariant(value.toBool());
    default:
        return value;
    }
}

void BlockRunner::assign(Variable& v, const QString& name, const QVariant& value)
{
    // declare() sets constant only after the initial assign, so a constant's initial value is
    // still accepted.
    if (v.constant)
        throw DbError(QStringLiteral("PLS-00363: expression '%1' cannot be used as an assignment target").arg(name));
    QVariant converted = convert(value, v.type);
    // The NOT NULL check runs after conversion, so '' into a NOT NULL variable also fails.
    if (v.notNull && converted.isNull())
        throw valueError(QStringLiteral("NULL into the NOT NULL variable ") + name);
    v.value = std::move(converted);
}

// The type behind t.c%TYPE or t%ROWTYPE: the kind of the column the database reports.
void BlockRunner::resolveAnchor(Variable& v)
{
    const TokenRange a = v.type.anchor;
    // Counts dot-separated names: "sal" is 1 token and 1 part, "emp.sal" is 3 tokens and 2 parts.
    const int parts = (a.e - a.b + 1) / 2;
    if (v.type.rowType) {
        // WHERE 1 = 0 returns the table's columns with no rows. Each column becomes a null field
        // of the record, ready for rec.field stores.
        const ResultSet rs = backend_.execute(QStringLiteral("SELECT * FROM ") + source(a) +
                                                  QStringLiteral(" WHERE 1 = 0"), {});
        for (const FieldDef& f : rs.columns)
            v.fields.insert(f.name.toUpper(), QVariant());
        return;
    }
    if (parts == 1) {
        // another variable's type
        const Variable* other = variable(qualifiedNameUpper(t_, a.b, a.e));
        if (!other)
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(source(a)));
        // x%TYPE with one name copies another block variable's type.
        v.type = other->type;
        return;
    }
    // The last token is the column and the tokens before the dot are the table. For emp.sal this
    // sends "SELECT sal FROM emp WHERE 1 = 0".
    const int column = a.e - 1;
    const ResultSet rs = backend_.execute(QStringLiteral("SELECT ") + t_[column].text + QStringLiteral(" FROM ") +
                                              source({a.b, column - 1}) + QStringLiteral(" WHERE 1 = 0"),
                                          {});
    // A column kind with no match, or no column at all, leaves the type Unknown, and convert()
    // then keeps values as they are.
    switch (rs.columns.empty() ? FieldKind::Other : rs.columns.front().kind) {
    case FieldKind::Number: v.type.base = VarType::Base::Number; break;
    case FieldKind::DateTime: v.type.base = VarType::Base::Date; break;
    case FieldKind::Text: v.type.base = VarType::Base::Text; break;
    default: v.type.base = VarType::Base::Unknown; break;
    }
}

void BlockRunner::declare(const Declaration& d)
{
    // Declarations go into the innermost scope; a second declaration of the same name there
    // replaces the first.
    Scope& scope = scopes_.back();
    switch (d.kind) {
    case Declaration::Kind::Cursor:
        scope.cursors.insert(d.name, d.query);
        return;
    case Declaration::Kind::Exception:
        scope.exceptions.insert(d.name, 0);
        return;
    case Declaration::Kind::ExceptionInit:
        if (!declaredException(d.name))
            throw DbError(QStringLiteral("PLS-00109: unknown exception name '%1' in PRAGMA EXCEPTION_INIT").arg(d.name));
        // The code is set in the nearest scope declaring the name, which may belong to an
        // enclosing block.
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
            if (s->exceptions.contains(d.name)) {
                s->exceptions[d.name] = d.errorCode;
                break;
            }
        return;
    case Declaration::Kind::Variable:
    case Declaration::Kind::Constant: {
        Variable v;
        v.type = d.type;
        v.notNull = d.notNull;
        // The anchor is resolved before the initial value, so the value is converted to the
        // anchored type. Earlier declarations are already in scope and can appear in it.
        if (!d.type.anchor.empty())
            resolveAnchor(v);
        if (!d.init.empty())
            assign(v, d.name, evaluate(d.init));
        v.constant = d.kind == Declaration::Kind::Constant;
        scope.variables.insert(d.name, std::move(v));
        return;
    }
    }
}

void BlockRunner::selectInto(const Statement& s)
{
    QVector<Param> params = params_;
    // The select list and the rest (FROM, WHERE, ...) are bound into one params vector, so
    // parameter numbering does not clash.
    const QString text = QStringLiteral("SELECT ") + bindNames(s.expression, params) + QLatin1Char(' ') +
                         bindNames(s.rest, params);
    const ResultSet rs = backend_.execute(text, params);
    // SQL%ROWCOUNT becomes 0 before NO_DATA_FOUND is thrown.
    if (rs.rows.empty()) {
        lastRowCount_ = 0;
        throw noDataFound();
    }
    if (rs.rows.size() > 1)
        throw DbError(QStringLiteral("ORA-01422: exact fetch returns more than requested number of rows"));
    lastRowCount_ = 1;
    // INTO a, b, rec.f ... or INTO one record
    std::vector<TokenRange> targets;
    int start = s.target.b;
    // Splits the INTO list on commas, running to e inclusive so the last target is kept.
    for (int k = s.target.b; k <= s.target.e; ++k)
        if (k == s.target.e || op(k, ",")) {
            targets.push_back({start, k});
            start = k + 1;
        }
    const auto& row = rs.rows.front();
    // A single record target takes every column by upper-cased name, adding fields it does not
    // have yet.
    if (targets.size() == 1) {
        const QString name = qualifiedNameUpper(t_, targets[0].b, targets[0].e);
        Variable* v = variable(name);
        if (v && v->type.base == VarType::Base::Record) {
            for (size_t c = 0; c < rs.columns.size(); ++c)
                v->fields.insert(rs.columns[c].name.toUpper(), row[c]);
            return;
        }
    }
    if (targets.size() != row.size())
        throw DbError(QStringLiteral("ORA-00947: not enough values / ORA-00913: too many values (INTO %1)")
                          .arg(source(s.target)));
    // Each value goes positionally to its target through store(), which converts to the target's
    // type.
    for (size_t k = 0; k < targets.size(); ++k)
        store(targets[k], row[k]);
}

// Stores into a variable, a record field or a package variable.
void BlockRunner::store(TokenRange target, const QVariant& value)
{
    // Counts dot-separated names: "x" is 1 part and "rec.f" or "pkg.v" is 2 parts.
    const int parts = (target.e - target.b + 1) / 2;
    const QString name = qualifiedNameUpper(t_, target.b, target.e);
    const QString first = qualifiedNameUpper(t_, target.b, target.b + 1);
    if (Variable* v = variable(first)) {
        // A plain variable is assigned with type conversion; a record as a whole is rejected.
        if (parts == 1) {
            if (v->type.base == VarType::Base::Record)
                throw DbError(QStringLiteral("PLS-00382: expression is of wrong type (record %1)").arg(name));
            assign(*v, name, value);
            return;
        }
        if (parts == 2 && v->type.base == VarType::Base::Record) {
            const QString field = qualifiedNameUpper(t_, target.e - 1, target.e);
            if (!v->fields.contains(field))
                throw DbError(QStringLiteral("PLS-00302: component '%1' must be declared").arg(field));
            // Record fields store the value as is, without conversion.
            v->fields.insert(field, value);
            return;
        }
    }
    // Names that are not block variables, and two-part names on a non-record variable, go to the
    // connection as package variables such as pkg.counter.
    if (parts < 2)
        throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    conn_.setPackageVariable(name, value);
}

void BlockRunner::assignStatement(const Statement& s)
{
    const QString first = qualifiedNameUpper(t_, s.target.b, s.target.b + 1);
    const Variable* v = variable(first);
    // A one-token boolean target gets its expression evaluated as a predicate rather than as a
    // value.
    if (v && v->type.base == VarType::Base::Boolean && (s.target.e - s.target.b) == 1) {
        QVector<Param> params = params_;
        const QString cond = bindNames(s.expression, params);
        // %1 appears twice and both are filled with the same bound text. When neither WHEN holds,
        // the CASE yields NULL, so an unknown predicate leaves the boolean NULL.
        const ResultSet rs = backend_.execute(QStringLiteral("SELECT CASE WHEN %1 THEN 1 WHEN NOT (%1) THEN 0 END "
                                                             "FROM DUAL").arg(cond),
                                              params);
        const QVariant r = rs.rows.empty() ? QVariant() : rs.rows.front().front();
        store(s.target, r.isNull() ? QVariant() : QVariant(r.toInt() == 1));
        return;
    }
    // Every other target takes the expression's value, which store() converts to the target's
    // type.
    store(s.target, evaluate(s.expression));
}

} // namespace etq::db::plsql
