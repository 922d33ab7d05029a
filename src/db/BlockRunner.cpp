#include "db/BlockRunner.h"

#include "db/Backend.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleDate.h"
#include "db/OracleFormat.h"
#include "db/SqlToken.h"
#include "db/plsql/PlsqlParser.h"

#include <QHash>

#include <atomic>
#include <cmath>
#include <optional>

namespace etq::db {

namespace {

using namespace plsql;

std::atomic<int> savepointCounter{0};

// Oracle's predefined exceptions and the errors they stand for.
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

DbError noDataFound() { return DbError(QStringLiteral("ORA-01403: no data found")); }
DbError valueError(const QString& why)
{
    return DbError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error: ") + why);
}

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
    BlockRunner(Connection& c, Backend& b, const QString& sql, const QVector<Param>& params)
        : conn_(c), backend_(b), sql_(sql), params_(params), t_(significantTokens(sql))
    {
    }

    ResultSet run()
    {
        const std::shared_ptr<Block> block = parseAnonymousBlock(t_, sql_);
        savepoint_ = QStringLiteral("ETQ_BLOCK_%1").arg(++savepointCounter);
        explicitTransaction_ = backend_.inTransaction();
        backend_.savepoint(savepoint_);
        try {
            try {
                runBlock(*block);
            } catch (const LeaveBlock&) {
                // RETURN
            } catch (const LeaveLoop&) {
                throw DbError(QStringLiteral("PLS-00376: EXIT or CONTINUE outside a loop"));
            }
        } catch (...) {
            try {
                backend_.rollbackToSavepoint(savepoint_);
            } catch (const DbError&) {
                // The block rolled back or committed itself: nothing of its own is left.
            }
            throw;
        }
        try {
            backend_.releaseSavepoint(savepoint_);
        } catch (const DbError&) {
        }
        ResultSet rs;
        rs.rowsAffected = rowsAffected_;
        return rs;
    }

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

    QString source(TokenRange r) const
    {
        if (r.empty())
            return {};
        const int from = t_[r.b].pos;
        return sql_.mid(from, t_[r.e - 1].pos + t_[r.e - 1].len - from);
    }

    // ------------------------------------------------------------ names

    Variable* variable(const QString& upperName)
    {
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
            auto it = s->variables.find(upperName);
            if (it != s->variables.end())
                return &*it;
        }
        return nullptr;
    }

    const TokenRange* cursor(const QString& upperName) const
    {
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
            auto it = s->cursors.find(upperName);
            if (it != s->cursors.end())
                return &*it;
        }
        return nullptr;
    }

    std::optional<int> declaredException(const QString& upperName) const
    {
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
            auto it = s->exceptions.find(upperName);
            if (it != s->exceptions.end())
                return *it;
        }
        return std::nullopt;
    }

    // ------------------------------------------------------------ SQL with the block's names

    // The text of [r) with local variables, record fields, SQL%... and SQLERRM/SQLCODE
    // replaced by parameters (added to params), so the database sees only SQL.
    QString bindNames(TokenRange r, QVector<Param>& params)
    {
        QString out;
        int copied = r.b < n() ? t_[r.b].pos : 0;
        const int endPos = r.empty() ? copied : t_[r.e - 1].pos + t_[r.e - 1].len;
        auto replace = [&](int b, int e, const QString& text) {
            out += QStringView(sql_).mid(copied, t_[b].pos - copied);
            out += text;
            copied = t_[e - 1].pos + t_[e - 1].len;
        };
        auto bindValue = [&](const QVariant& v) {
            const QString name = QStringLiteral("ETQ_PLSQL_%1").arg(params.size() + 1);
            params.push_back({name, v});
            return QLatin1Char(':') + name;
        };
        auto booleanSql = [](const QVariant& v) {
            if (v.isNull())
                return QStringLiteral("(NULL = 1)");
            return v.toBool() ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
        };
        for (int i = r.b; i < r.e; ++i) {
            const Token& tk = t_[i];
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
                replace(i, i + 3, text);
                i += 2;
                continue;
            }
            if (!handling_.empty() && (up == QLatin1String("SQLERRM") || up == QLatin1String("SQLCODE"))) {
                const DbError& e = *handling_.back();
                replace(i, i + 1, bindValue(up == QLatin1String("SQLERRM") ? QVariant(e.text()) : QVariant(sqlCode(e))));
                continue;
            }
            if (op(i + 1, "(") || op(i + 1, "=>"))
                continue;
            Variable* v = variable(up);
            if (!v)
                continue;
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
            if (op(i + 1, "."))
                continue;
            replace(i, i + 1, v->type.base == VarType::Base::Boolean ? booleanSql(v->value) : bindValue(v->value));
        }
        out += QStringView(sql_).mid(copied, endPos - copied);
        return out;
    }

    static qint64 sqlCode(const DbError& e)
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

    ResultSet query(TokenRange r, const QString& prefix = {}, const QString& suffix = {})
    {
        QVector<Param> params = params_;
        const QString text = prefix + bindNames(r, params) + suffix;
        return backend_.execute(text, params);
    }

    QVariant evaluate(TokenRange r)
    {
        const ResultSet rs = query(r, QStringLiteral("SELECT "), QStringLiteral(" FROM DUAL"));
        return rs.rows.empty() || rs.rows.front().empty() ? QVariant() : rs.rows.front().front();
    }

    QVariantList evaluateList(TokenRange r)
    {
        // Comma-separated values (call arguments; "name => value" gives the value).
        QVariantList values;
        if (r.empty())
            return values;
        QStringList parts;
        QVector<Param> params = params_;
        int start = r.b;
        for (int k = r.b; k <= r.e; ++k) {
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
                if (k - b >= 3 && t_[b + 1].isOp(u"=>"))
                    b += 2;
                if (b >= k)
                    throw DbError(QStringLiteral("PLS-00103: missing argument"));
                parts << bindNames({b, k}, params);
                start = k + 1;
            }
        }
        const ResultSet rs = backend_.execute(
            QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM DUAL"), params);
        if (!rs.rows.empty())
            for (const QVariant& v : rs.rows.front())
                values << v;
        return values;
    }

    bool condition(TokenRange r)
    {
        // A NULL condition is not true, as in Oracle.
        const ResultSet rs = query(r, QStringLiteral("SELECT CASE WHEN "), QStringLiteral(" THEN 1 ELSE 0 END FROM DUAL"));
        return !rs.rows.empty() && rs.rows.front().front().toInt() == 1;
    }

    // ------------------------------------------------------------ values of a type

    QVariant convert(const QVariant& value, const VarType& type) const
    {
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
                    const double d = parseNumber(value.toString());
                    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
                        return QVariant(qlonglong(d));
                    return QVariant(d);
                } catch (const DbError&) {
                    throw valueError(QStringLiteral("character to number conversion error"));
                }
            }
            return value;
        case VarType::Base::Text: {
            QString text;
            if (isDate)
                text = formatDate(value.toDateTime(), QStringLiteral("DD/MM/YYYY"));
            else if (id == QMetaType::Double)
                text = oracleNumberText(value.toDouble());
            else
                text = value.toString();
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

    void assign(Variable& v, const QString& name, const QVariant& value)
    {
        if (v.constant)
            throw DbError(QStringLiteral("PLS-00363: expression '%1' cannot be used as an assignment target").arg(name));
        QVariant converted = convert(value, v.type);
        if (v.notNull && converted.isNull())
            throw valueError(QStringLiteral("NULL into the NOT NULL variable ") + name);
        v.value = std::move(converted);
    }

    // The type behind t.c%TYPE or t%ROWTYPE: the kind of the column the database reports.
    void resolveAnchor(Variable& v)
    {
        const TokenRange a = v.type.anchor;
        const int parts = (a.e - a.b + 1) / 2;
        if (v.type.rowType) {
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
            v.type = other->type;
            return;
        }
        const int column = a.e - 1;
        const ResultSet rs = backend_.execute(QStringLiteral("SELECT ") + t_[column].text + QStringLiteral(" FROM ") +
                                                  source({a.b, column - 1}) + QStringLiteral(" WHERE 1 = 0"),
                                              {});
        switch (rs.columns.empty() ? FieldKind::Other : rs.columns.front().kind) {
        case FieldKind::Number: v.type.base = VarType::Base::Number; break;
        case FieldKind::DateTime: v.type.base = VarType::Base::Date; break;
        case FieldKind::Text: v.type.base = VarType::Base::Text; break;
        default: v.type.base = VarType::Base::Unknown; break;
        }
    }

    // ------------------------------------------------------------ running

    void declare(const Declaration& d)
    {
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

    void runBlock(const Block& block)
    {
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
        for (const Handler& h : block.handlers)
            for (const QString& name : h.names)
                if (!predefinedExceptions().contains(name) && !declaredException(name))
                    throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
        try {
            runBody(block.body);
        } catch (const DbError& error) {
            for (const Handler& h : block.handlers) {
                if (!handles(h, error))
                    continue;
                handling_.push_back(&error);
                struct Unhandle {
                    std::vector<const DbError*>& h;
                    ~Unhandle() { h.pop_back(); }
                } unhandle{handling_};
                runBody(h.body);
                return;
            }
            throw;
        }
    }

    bool handles(const Handler& h, const DbError& error) const
    {
        if (h.others)
            return true;
        const auto* user = dynamic_cast<const UserException*>(&error);
        for (const QString& name : h.names) {
            const auto predefined = predefinedExceptions().constFind(name);
            if (predefined != predefinedExceptions().cend()) {
                if (error.text().startsWith(*predefined))
                    return true;
                continue;
            }
            const std::optional<int> code = declaredException(name);
            if (!code)
                throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
            if (user && user->name() == name)
                return true;
            if (*code != 0 &&
                error.text().startsWith(QStringLiteral("ORA-%1").arg(std::abs(*code), 5, 10, QLatin1Char('0'))))
                return true;
        }
        return false;
    }

    void runBody(const Body& body)
    {
        for (const Statement& s : body)
            runStatement(s);
    }

    void restartSavepoint()
    {
        // COMMIT and ROLLBACK end the block's savepoint; what follows gets a new one. Inside a
        // transaction of the caller's, the work after them stays pending, as in Oracle.
        if (explicitTransaction_)
            backend_.startTransaction();
        backend_.savepoint(savepoint_);
    }

    // Runs a loop body once; false when the loop must end.
    bool loopBody(const Statement& loop, const QString& label)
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

    QString labelOf(const Statement& s) const
    {
        // <<label>> before the loop
        const int b = s.range.b;
        if (op(b, "<") && op(b + 1, "<") && b + 2 < n())
            return qualifiedNameUpper(t_, b + 2, b + 3);
        if (op(b, "<<") && b + 1 < n())
            return qualifiedNameUpper(t_, b + 1, b + 2);
        return {};
    }

    void runStatement(const Statement& s)
    {
        switch (s.kind) {
        case Statement::Kind::Null:
            return;
        case Statement::Kind::Block:
            runBlock(*s.block);
            return;
        case Statement::Kind::If:
            for (const auto& [cond, body] : s.branches)
                if (condition(cond)) {
                    runBody(body);
                    return;
                }
            runBody(s.elseBody);
            return;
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
        case Statement::Kind::Exit:
        case Statement::Kind::Continue:
            if (s.condition.empty() || condition(s.condition))
                throw LeaveLoop{s.name, s.kind == Statement::Kind::Continue};
            return;
        case Statement::Kind::Return:
            throw LeaveBlock{};
        case Statement::Kind::Commit:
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
            const qint64 code = v.value(0).toLongLong();
            if (code > -20000 || code < -20999)
                throw DbError(QStringLiteral("ORA-21000: error number argument to raise_application_error of %1 "
                                             "is out of range")
                                  .arg(code));
            throw DbError(QStringLiteral("ORA-%1: %2").arg(std::llabs(code), 5, 10, QLatin1Char('0')).arg(v.value(1).toString()));
        }
        case Statement::Kind::Dml: {
            const int affected = query(s.expression).rowsAffected;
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

    void raise(const Statement& s)
    {
        if (s.name.isEmpty()) {
            if (handling_.empty())
                throw DbError(QStringLiteral("PLS-00367: a RAISE statement with no exception name must be inside an "
                                             "exception handler"));
            const DbError* current = handling_.back();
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
            throw DbError(*predefined + QStringLiteral(": ") + texts.value(*predefined, s.name));
        }
        const std::optional<int> code = declaredException(s.name);
        if (!code)
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(s.name));
        if (*code != 0)
            throw UserException(s.name, QStringLiteral("ORA-%1: ").arg(std::abs(*code), 5, 10, QLatin1Char('0')));
        throw UserException(s.name, QStringLiteral("ORA-06510: PL/SQL: unhandled user-defined exception (%1)").arg(s.name));
    }

    void selectInto(const Statement& s)
    {
        QVector<Param> params = params_;
        const QString text = QStringLiteral("SELECT ") + bindNames(s.expression, params) + QLatin1Char(' ') +
                             bindNames(s.rest, params);
        const ResultSet rs = backend_.execute(text, params);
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
        for (int k = s.target.b; k <= s.target.e; ++k)
            if (k == s.target.e || op(k, ",")) {
                targets.push_back({start, k});
                start = k + 1;
            }
        const auto& row = rs.rows.front();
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
        for (size_t k = 0; k < targets.size(); ++k)
            store(targets[k], row[k]);
    }

    // Stores into a variable, a record field or a package variable.
    void store(TokenRange target, const QVariant& value)
    {
        const int parts = (target.e - target.b + 1) / 2;
        const QString name = qualifiedNameUpper(t_, target.b, target.e);
        const QString first = qualifiedNameUpper(t_, target.b, target.b + 1);
        if (Variable* v = variable(first)) {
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
                v->fields.insert(field, value);
                return;
            }
        }
        if (parts < 2)
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
        conn_.setPackageVariable(name, value);
    }

    void assignStatement(const Statement& s)
    {
        const QString first = qualifiedNameUpper(t_, s.target.b, s.target.b + 1);
        const Variable* v = variable(first);
        if (v && v->type.base == VarType::Base::Boolean && (s.target.e - s.target.b) == 1) {
            QVector<Param> params = params_;
            const QString cond = bindNames(s.expression, params);
            const ResultSet rs = backend_.execute(QStringLiteral("SELECT CASE WHEN %1 THEN 1 WHEN NOT (%1) THEN 0 END "
                                                                 "FROM DUAL").arg(cond),
                                                  params);
            const QVariant r = rs.rows.empty() ? QVariant() : rs.rows.front().front();
            store(s.target, r.isNull() ? QVariant() : QVariant(r.toInt() == 1));
            return;
        }
        store(s.target, evaluate(s.expression));
    }

    void call(const Statement& s)
    {
        if (!conn_.hasProcedure(s.name)) {
            if (conn_.hasFunction(s.name))
                throw DbError(QStringLiteral("PLS-00221: '%1' is not a procedure or is undefined").arg(s.name));
            throw DbError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(s.name));
        }
        conn_.callProcedure(s.name, s.hasArguments ? evaluateList(s.arguments) : QVariantList());
    }
};

} // namespace

ResultSet runAnonymousBlock(Connection& connection, Backend& backend, const QString& sql,
                            const QVector<Param>& params)
{
    return BlockRunner(connection, backend, sql, params).run();
}

} // namespace etq::db
