// A block's expressions and SQL sent to the database: local variables, record fields,
// SQL%... and SQLERRM/SQLCODE become bound parameters or literals.
#include "db/plsql/BlockRunnerInternal.h"

#include "db/Backend.h"

namespace etq::db::plsql {

// The text of [r) with local variables, record fields, SQL%... and SQLERRM/SQLCODE
// replaced by parameters (added to params), so the database sees only SQL.
QString BlockRunner::bindNames(TokenRange r, QVector<Param>& params)
{
    QString out;
    // Starts copying at the first token's source position; past the end of the token list it falls
    // back to 0.
    int copied = r.b < n() ? t_[r.b].pos : 0;
    // Source position just past the last token of the range; an empty range ends where copying
    // starts, so nothing is copied.
    const int endPos = r.empty() ? copied : t_[r.e - 1].pos + t_[r.e - 1].len;
    // Appends the source text between the last copy point and token b, then the replacement text,
    // and moves the copy point past token e - 1. Calls must come in token order.
    auto replace = [&](int b, int e, const QString& text) {
        out += QStringView(sql_).mid(copied, t_[b].pos - copied);
        out += text;
        copied = t_[e - 1].pos + t_[e - 1].len;
    };
    // Parameter names continue the numbering after the parameters already in params. With two
    // caller parameters, the first bound value becomes :ETQ_PLSQL_3.
    auto bindValue = [&](const QVariant& v) {
        const QString name = QStringLiteral("ETQ_PLSQL_%1").arg(params.size() + 1);
        params.push_back({name, v});
        return QLatin1Char(':') + name;
    };
    // Booleans are written as predicates rather than bound. (NULL = 1) evaluates to unknown, so a
    // NULL boolean stays NULL inside conditions.
    auto booleanSql = [](const QVariant& v) {
        if (v.isNull())
            return QStringLiteral("(NULL = 1)");
        return v.toBool() ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
    };
    for (int i = r.b; i < r.e; ++i) {
        const Token& tk = t_[i];
        // Only bare words are candidates. A word after "." or "%" is a column, field or attribute
        // name such as t.x or c%TYPE, so it is left as written.
        if (tk.type != TokenType::Word || op(i - 1, ".") || op(i - 1, "%"))
            continue;
        const QString up = tk.text.toUpper();
        // SQL%ROWCOUNT, SQL%FOUND, SQL%NOTFOUND, SQL%ISOPEN
        if (up == QLatin1String("SQL") && op(i + 1, "%") && i + 2 < r.e) {
            const QString attr = t_[i + 2].text.toUpper();
            QString text;
            if (attr == QLatin1String("ROWCOUNT"))
                text = lastRowCount_ ? QString::number(*lastRowCount_) : QStringLiteral("NULL");
            else if (attr == QLatin1String("FOUND"))
                text = booleanSql(lastRowCount_ ? QVariant(*lastRowCount_ > 0) : QVariant());
            else if (attr == QLatin1String("NOTFOUND"))
                text = booleanSql(lastRowCount_ ? QVariant(*lastRowCount_ == 0) : QVariant());
            else if (attr == QLatin1String("ISOPEN"))
                text = booleanSql(false);
            else
                throw DbError(QStringLiteral("PLS-00208: identifier '%1' is not a legal cursor attribute").arg(attr));
            // Replaces SQL, % and the attribute together, then skips the two tokens already
            // consumed.
            replace(i, i + 3, text);
            i += 2;
            continue;
        }
        // SQLERRM and SQLCODE refer to the innermost running handler's error. Outside a handler
        // the word is passed through unchanged.
        if (!handling_.empty() && (up == QLatin1String("SQLERRM") || up == QLatin1String("SQLCODE"))) {
            const DbError& e = *handling_.back();
            replace(i, i + 1, bindValue(up == QLatin1String("SQLERRM") ? QVariant(e.text()) : QVariant(sqlCode(e))));
            continue;
        }
        // A word followed by "(" is a function call and one followed by "=>" is an argument name,
        // so neither is looked up as a variable.
        if (op(i + 1, "(") || op(i + 1, "=>"))
            continue;
        // Names that are not block variables, such as columns and tables, stay in the SQL.
        Variable* v = variable(up);
        if (!v)
            continue;
        // A record can only appear as rec.field. The field name token is i + 2, and the field must
        // already exist in the record.
        if (v->type.base == VarType::Base::Record) {
            if (!(op(i + 1, ".") && i + 2 < r.e))
                throw DbError(QStringLiteral("PLS-00382: the record %1 is used as a value").arg(up));
            const QString field = qualifiedNameUpper(t_, i + 2, i + 3);
            if (!v->fields.contains(field))
                throw DbError(QStringLiteral("PLS-00302: component '%1' must be declared").arg(field));
            replace(i, i + 3, bindValue(v->fields.value(field)));
            i += 2;
            continue;
        }
        // A non-record variable followed by "." is left untouched, as that name is then a
        // qualifier such as a table or package.
        if (op(i + 1, "."))
            continue;
        replace(i, i + 1, v->type.base == VarType::Base::Boolean ? booleanSql(v->value) : bindValue(v->value));
    }
    // Copies the text after the last replacement up to the end of the range.
    out += QStringView(sql_).mid(copied, endPos - copied);
    return out;
}

// Any UserException gives 1. NO_DATA_FOUND gives 100. Other ORA- errors give the negated
// five-digit number, so "ORA-01476: ..." gives -1476. Anything else, such as PLS- errors, gives
// -6550.
qint64 BlockRunner::sqlCode(const DbError& e)
{
    if (dynamic_cast<const UserException*>(&e))
        return 1;
    const QString& t = e.text();
    if (t.startsWith(QLatin1String("ORA-01403")))
        return 100;
    if (t.startsWith(QLatin1String("ORA-")))
        return -t.mid(4, 5).toLongLong();
    return -6550;
}

ResultSet BlockRunner::query(TokenRange r, const QString& prefix, const QString& suffix)
{
    // Works on a copy of the caller's parameters, so each query adds its own bound names without
    // changing params_.
    QVector<Param> params = params_;
    const QString text = prefix + bindNames(r, params) + suffix;
    return backend_.execute(text, params);
}

QVariant BlockRunner::evaluate(TokenRange r)
{
    // An expression is evaluated by selecting it from DUAL; no rows or no columns yields a null
    // QVariant.
    const ResultSet rs = query(r, QStringLiteral("SELECT "), QStringLiteral(" FROM DUAL"));
    return rs.rows.empty() || rs.rows.front().empty() ? QVariant() : rs.rows.front().front();
}

QVariantList BlockRunner::evaluateList(TokenRange r)
{
    // Comma-separated values (call arguments; "name => value" gives the value).
    QVariantList values;
    if (r.empty())
        return values;
    // Every argument is bound into one shared params vector and selected together, so one query
    // returns all values in order.
    QStringList parts;
    QVector<Param> params = params_;
    int start = r.b;
    // Runs to r.e inclusive so that the last argument is flushed when k reaches the end.
    for (int k = r.b; k <= r.e; ++k) {
        // Skips a parenthesised group so that commas inside nested calls do not split arguments.
        // The loop stops on the matching ")", and the outer loop's increment moves past it.
        if (k < r.e && t_[k].isOp(u"(")) {
            int depth = 0;
            for (; k < r.e; ++k) {
                if (t_[k].isOp(u"("))
                    ++depth;
                else if (t_[k].isOp(u")") && --depth == 0)
                    break;
            }
            continue;
        }
        // Skips CASE ... END in the same way, counting nested CASEs.
        if (k < r.e && word(k, "CASE")) {
            int depth = 0;
            for (; k < r.e; ++k) {
                if (word(k, "CASE"))
                    ++depth;
                else if (word(k, "END") && --depth == 0)
                    break;
            }
            continue;
        }
        if (k == r.e || t_[k].isOp(u",")) {
            int b = start;
            // "p => 5" has at least three tokens with "=>" second, so only the value 5 is kept.
            // The name is dropped and the value's position alone decides its place.
            if (k - b >= 3 && t_[b + 1].isOp(u"=>"))
                b += 2;
            // An empty argument, as in "a,,b" or a trailing comma, is rejected.
            if (b >= k)
                throw DbError(QStringLiteral("PLS-00103: missing argument"));
            parts << bindNames({b, k}, params);
            start = k + 1;
        }
    }
    const ResultSet rs = backend_.execute(
        QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM DUAL"), params);
    // Only the first row is read, and it holds one column per argument.
    if (!rs.rows.empty())
        for (const QVariant& v : rs.rows.front())
            values << v;
    return values;
}

bool BlockRunner::condition(TokenRange r)
{
    // A NULL condition is not true, as in Oracle.
    const ResultSet rs = query(r, QStringLiteral("SELECT CASE WHEN "), QStringLiteral(" THEN 1 ELSE 0 END FROM DUAL"));
    // The CASE yields 0 for false and for NULL, so only a definite true counts.
    return !rs.rows.empty() && rs.rows.front().front().toInt() == 1;
}

} // namespace etq::db::plsql
