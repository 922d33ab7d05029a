// DDL: tables, indexes, views, sequences, triggers and ALTER TABLE in SQLite's forms.
#include "db/rewriter/Rewriter.h"

namespace etq::db::rewrite {

// Rewrites one Oracle column definition, the tokens [b, e) from the table's list, as SQLite text.
// Tokens are copied one by one, except for the clauses handled below, and a number column gets a
// CHECK appended at the end. For example, AMOUNT NUMBER(10, 2) DEFAULT 0 NOT NULL keeps its name,
// type and arguments, writes DEFAULT (0) and ends with a CHECK named ETQ_NUMBER:AMOUNT.
QString Rewriter::columnDefinition(int b, int e)
{
    QStringList out;
    int i = b;
    // A number column refuses text that is not a number (Oracle's ORA-01722); SQLite would
    // keep it as text.
    static const QSet<QString> numberTypes = {
        QStringLiteral("NUMBER"), QStringLiteral("NUMERIC"), QStringLiteral("INTEGER"), QStringLiteral("INT"),
        QStringLiteral("DECIMAL"), QStringLiteral("FLOAT"), QStringLiteral("SMALLINT"), QStringLiteral("REAL"),
        QStringLiteral("DOUBLE")};
    QString numberCheck;
    // The check is made only when the second token names a number type, so the definition must
    // begin with the column's name. The constraint's name carries that column name, which gives
    // each number column's check its own name.
    if (e - b >= 2 && isNamePart(t_[b]) && t_[b + 1].type == TokenType::Word &&
        numberTypes.contains(t_[b + 1].text.toUpper()))
        numberCheck = QStringLiteral("CONSTRAINT %1 CHECK (typeof(%2) <> 'text')")
                          .arg(quoteIdentifier(QStringLiteral("ETQ_NUMBER:") + namePartUpper(t_[b])),
                               namePartSql(t_[b]));
    while (i < e) {
        if (word(i, "DEFAULT")) {
            // The token right after DEFAULT is always taken into the expression, so DEFAULT NULL
            // NOT NULL keeps NULL as the default and stops at NOT. Parenthesised groups are
            // skipped whole, so words inside them do not end the expression.
            int stop = i + 2;
            while (stop < e && !(word(stop, "NOT") || word(stop, "NULL") || word(stop, "CONSTRAINT") ||
                                 word(stop, "PRIMARY") || word(stop, "UNIQUE") || word(stop, "CHECK") ||
                                 word(stop, "REFERENCES"))) {
                if (t_[stop].isOp(u"("))
                    stop = close(stop);
                ++stop;
            }
            // Keeps the end inside this definition when a skipped group reaches past e.
            stop = std::min(stop, e);
            // SQLite takes an expression as a default only inside parentheses, so the default is
            // always wrapped.
            out << QStringLiteral("DEFAULT (") + expr(i + 1, stop, nullptr) + QLatin1Char(')');
            i = stop;
            continue;
        }
        if (word(i, "REFERENCES") && i + 1 < e && isNamePart(t_[i + 1])) {
            const int end = chainEnd(i + 1, e);
            // Only the last part of a dotted name is written, so REFERENCES HR.DEPT refers to DEPT
            // alone. A column list after it is copied by the group step below.
            out << QStringLiteral("REFERENCES ") + namePartSql(t_[end - 1]);
            i = end;
            continue;
        }
        if (word(i, "CHECK") && op(i + 1, "(")) {
            const int c = close(i + 1);
            out << QStringLiteral("CHECK (") + expr(i + 2, c, nullptr) + QLatin1Char(')');
            i = c + 1;
            continue;
        }
        if (word(i, "ENABLE") || word(i, "DISABLE")) {
            ++i;
            continue;
        }
        if (t_[i].isOp(u"(")) {
            // Type arguments: VARCHAR2(20 CHAR) -> VARCHAR2(20); column lists stay.
            const int c = close(i);
            QStringList inner;
            // The group is copied flat, with a space between tokens; parentheses nested inside it
            // are copied as tokens too.
            for (int k = i + 1; k < c; ++k)
                if (!word(k, "BYTE") && !word(k, "CHAR"))
                    inner << tokenSql(t_[k]);
            out << QLatin1Char('(') + inner.join(QLatin1Char(' ')) + QLatin1Char(')');
            i = c + 1;
            continue;
        }
        // Bind parameters are written by param(), and every other token by tokenSql.
        out << (t_[i].type == TokenType::Param ? param(t_[i].text) : tokenSql(t_[i]));
        ++i;
    }
    if (!numberCheck.isEmpty())
        out << numberCheck;
    return out.join(QLatin1Char(' '));
}

// Writes CREATE TABLE with its column list or AS SELECT. It then adds the triggers for its
// DATE/TIMESTAMP columns and for its number columns with a declared size. These come after the
// table statement in out_.statements because they name the table.
void Rewriter::createTable(int i)
{
    // i: index of TABLE
    QString schema;
    const int nameB = i + 1;
    int k = nameB;
    QString prefix = QStringLiteral("CREATE TABLE ");
    if (word(k, "IF") && word(k + 1, "NOT") && word(k + 2, "EXISTS")) {
        prefix += QStringLiteral("IF NOT EXISTS ");
        k += 3;
    }
    const QString name = objectName(k, n(), &schema);
    out_.createSchema = schema;
    k = chainEnd(k, n());
    QString sql = prefix + name;
    // This is the last token of the name chain, the table name without its schema, which the check
    // and trigger helpers read.
    const int tableNameIdx = k - 1;
    std::vector<int> dateColumns;
    std::vector<ScaledColumn> scaled;
    if (op(k, "(")) {
        const int c = close(k);
        QStringList defs;
        for (const Range& r : splitCommas(k + 1, c)) {
            defs << columnDefinition(r.b, r.e) + sizeCheck(schema, tableNameIdx, r.b, r.e);
            // Columns with a declared number size are collected with their scale for
            // scaleTriggers.
            if (const DeclaredSize size = declaredSizeAt(r.b, r.e); size.kind == DeclaredSize::Kind::Number)
                scaled.push_back({namePartSql(t_[r.b]), size.scale});
            if (r.e - r.b >= 2 && isNamePart(t_[r.b]) && (word(r.b + 1, "DATE") || word(r.b + 1, "TIMESTAMP")))
                dateColumns.push_back(r.b);
        }
        sql += QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + QLatin1Char(')');
        k = c + 1;
    }
    // Storage clauses (TABLESPACE, PCTFREE, ...) mean nothing here; AS SELECT does.
    for (int j = k; j < n(); ++j) {
        // The first AS anywhere after the column list starts the query; everything before it is
        // dropped.
        if (word(j, "AS")) {
            sql += QStringLiteral(" AS ") + select(j + 1, n(), false, nullptr);
            break;
        }
    }
    out_.statements << sql;
    for (int col : dateColumns)
        dateTriggers(schema, tableNameIdx, col);
    scaleTriggers(schema, tableNameIdx, scaled, false);
}

// Emits two triggers per column, named ETQ_DT_<TABLE>_<COLUMN> with the suffix _I (after INSERT)
// or _U (after UPDATE of that column). Each fires only when the new value is text, and rewrites
// that row, found by rowid, through ETQ_TEXT_TO_DATE.
void Rewriter::dateTriggers(const QString& schema, int tableNameIdx, int columnIdx)
{
    // Oracle converts a text written into a DATE column with the session's date format;
    // here a trigger does the same, so such a column only ever holds day numbers.
    const QString table = namePartSql(t_[tableNameIdx]);
    const QString column = namePartSql(t_[columnIdx]);
    const QString base = QStringLiteral("ETQ_DT_%1_%2").arg(namePartUpper(t_[tableNameIdx]), namePartUpper(t_[columnIdx]));
    // The trigger name takes the table's schema when there is one. The table after ON is named
    // alone, as SQLite requires.
    const QString prefix = schema.isEmpty() ? QString() : quoteIdentifier(schema) + QLatin1Char('.');
    const QString body = QStringLiteral(" FOR EACH ROW WHEN typeof(NEW.%1) = 'text' BEGIN UPDATE %2 SET %1 = "
                                        "ETQ_TEXT_TO_DATE(NEW.%1) WHERE rowid = NEW.rowid; END")
                             .arg(column, table);
    // IF NOT EXISTS means running the same statement again leaves existing triggers in place.
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER INSERT ON %3").arg(prefix, quoteIdentifier(base + QStringLiteral("_I")), table) + body;
    out_.statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER UPDATE OF %3 ON %4")
                               .arg(prefix, quoteIdentifier(base + QStringLiteral("_U")), column, table) + body;
}

void Rewriter::createIndex(int i)
{
    // i: index of INDEX; the words before it say UNIQUE or not.
    bool unique = false;
    // UNIQUE counts if it appears anywhere before INDEX.
    for (int j = 0; j < i; ++j)
        if (word(j, "UNIQUE"))
            unique = true;
    QString indexSchema, tableSchema;
    const int nameEnd = chainEnd(i + 1, n());
    QString indexName = namePartSql(t_[nameEnd - 1]);
    // A chain of three or more tokens is schema, dot, name; its first token is the schema.
    if (nameEnd - (i + 1) >= 3)
        indexSchema = namePartUpper(t_[i + 1]);
    if (!word(nameEnd, "ON"))
        throw DbError(QStringLiteral("ORA-00969: missing ON keyword"));
    const int tb = nameEnd + 1;
    const int te = chainEnd(tb, n());
    if (te - tb >= 3)
        tableSchema = namePartUpper(t_[tb]);
    // The index's own schema wins; otherwise the table's schema is used. SQLite qualifies the
    // index name and names the table alone, and that table must be in the same schema.
    const QString schema = indexSchema.isEmpty() ? tableSchema : indexSchema;
    if (!schema.isEmpty()) {
        noteQualifier(schema);
        out_.createSchema = schema;
    }
    if (!op(te, "("))
        throw DbError(QStringLiteral("ORA-00906: missing left parenthesis"));
    const int c = close(te);
    // The indexed columns are translated as one expression list by expr.
    out_.statements << QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                           .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                                schema.isEmpty() ? QString() : quoteIdentifier(schema) + QLatin1Char('.'),
                                indexName, namePartSql(t_[te - 1]), expr(te + 1, c, nullptr));
}

// OR REPLACE becomes DROP VIEW IF EXISTS first, because SQLite has no CREATE OR REPLACE VIEW. The
// view's column list is copied as it stands.
void Rewriter::createView(int i, bool orReplace)
{
    QString schema;
    const QString name = objectName(i + 1, n(), &schema);
    out_.createSchema = schema;
    int k = chainEnd(i + 1, n());
    QString columns;
    if (op(k, "(")) {
        const int c = close(k);
        columns = QStringLiteral(" (") + tokensSql(k + 1, c) + QLatin1Char(')');
        k = c + 1;
    }
    if (!word(k, "AS"))
        throw DbError(QStringLiteral("ORA-00905: missing keyword"));
    if (orReplace)
        out_.statements << QStringLiteral("DROP VIEW IF EXISTS ") + name;
    out_.statements << QStringLiteral("CREATE VIEW ") + name + columns + QStringLiteral(" AS ") +
                           select(k + 1, n(), false, nullptr);
}

void Rewriter::createSequence(int i, bool orReplace)
{
    // No SQL is added here: the options are parsed into out_.sequence and the translation is
    // marked CreateSequence.
    out_.kind = Translation::Kind::CreateSequence;
    SequenceDef& seq = out_.sequence;
    seq.orReplace = orReplace;
    const int end = chainEnd(i + 1, n());
    if (end - (i + 1) >= 3)
        seq.schema = namePartUpper(t_[i + 1]);
    seq.name = namePartUpper(t_[end - 1]);
    out_.createSchema = seq.schema;
    if (!seq.schema.isEmpty())
        noteQualifier(seq.schema);
    bool startGiven = false;
    // Reads a number at k, allowing one leading minus; a token of any other kind raises ORA-01722.
    auto number = [&](int k) -> qint64 {
        bool neg = false;
        if (op(k, "-")) {
            neg = true;
            ++k;
        }
        if (k >= n() || t_[k].type != TokenType::Number)
            throw DbError(QStringLiteral("ORA-01722: invalid number"));
        const qint64 v = t_[k].text.toLongLong();
        return neg ? -v : v;
    };
    // Gives how many tokens number() read: 2 with a minus, otherwise 1. So for INCREMENT BY - 5, k
    // moves forward by 4.
    auto numberLen = [&](int k) { return op(k, "-") ? 2 : 1; };
    int k = end;
    while (k < n()) {
        if (word(k, "START") && word(k + 1, "WITH")) {
            seq.start = number(k + 2);
            startGiven = true;
            k += 2 + numberLen(k + 2);
        } else if (word(k, "INCREMENT") && word(k + 1, "BY")) {
            seq.increment = number(k + 2);
            k += 2 + numberLen(k + 2);
        } else if (word(k, "MINVALUE")) {
            seq.minValue = number(k + 1);
            k += 1 + numberLen(k + 1);
        } else if (word(k, "MAXVALUE")) {
            seq.maxValue = number(k + 1);
            k += 1 + numberLen(k + 1);
        } else if (word(k, "CACHE")) {
            // Skips CACHE and the count after it.
            k += 2;
        } else if (word(k, "CYCLE")) {
            seq.cycle = true;
            ++k;
        } else if (word(k, "NOCACHE") || word(k, "NOCYCLE") || word(k, "ORDER") ||
                   word(k, "NOORDER") || word(k, "NOMINVALUE") || word(k, "NOMAXVALUE")) {
            ++k;
        } else {
            throw DbError(QStringLiteral("ORA-00933: SQL command not properly ended"));
        }
    }
    if (seq.increment == 0)
        throw DbError(QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
    // Without START WITH, an ascending sequence starts at MINVALUE or 1, and a descending one at
    // MAXVALUE or -1. For example, INCREMENT BY -1 MAXVALUE 100 starts at 100.
    if (!startGiven)
        seq.start = seq.increment > 0 ? seq.minValue.value_or(1) : seq.maxValue.value_or(-1);
}

void Rewriter::createTrigger(int i, bool orReplace)
{
    // SQLite's trigger form: CREATE [TEMP] TRIGGER name ... BEGIN stmt; ... END, each body
    // statement written in Oracle's dialect like any other.
    int begin = -1;
    // BEGIN is searched for at the top level, skipping parenthesised groups.
    for (int k = i + 1; k < n(); ++k) {
        if (t_[k].isOp(u"(")) {
            k = close(k);
            continue;
        }
        if (word(k, "BEGIN")) {
            begin = k;
            break;
        }
    }
    // The statement's last token must be the END that closes the body.
    if (begin < 0 || !word(n() - 1, "END"))
        throw DbError(QStringLiteral("PLS-00103: a trigger body is BEGIN ... END"));
    const int nameEnd = chainEnd(i + 1, n());
    if (nameEnd - (i + 1) >= 3)
        out_.createSchema = namePartUpper(t_[i + 1]);
    bool temp = false;
    // The trigger is TEMP if TEMP or TEMPORARY appears anywhere before TRIGGER.
    for (int k = 0; k < i; ++k)
        if (word(k, "TEMP") || word(k, "TEMPORARY"))
            temp = true;
    if (orReplace)
        out_.statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + chainSql(i + 1, nameEnd);
    QStringList body;
    int start = begin + 1;
    for (int k = begin + 1; k < n() - 1; ++k) {
        if (t_[k].isOp(u"(")) {
            k = close(k);
            continue;
        }
        if (word(k, "CASE")) {
            // A CASE ... END is passed over whole, so nothing inside it is taken as a separator.
            k = caseEnd(k, n() - 1);
            continue;
        }
        // Each top-level ';' ends one body statement; an empty statement such as ";;" is skipped.
        if (t_[k].isOp(u";")) {
            if (k > start) {
                const int from = t_[start].pos;
                // A nested Rewriter translates the original text from the statement's first token
                // to the end of the token before ';'. inTrigger_ is set on it, and the qualifiers
                // it finds are noted here as well.
                Rewriter inner(sql_.mid(from, t_[k - 1].pos + t_[k - 1].len - from), ctx_);
                inner.inTrigger_ = true;
                const Translation sub = inner.run();
                for (const QString& q : sub.qualifiers)
                    noteQualifier(q);
                body << sub.statements;
            }
            start = k + 1;
        }
    }
    // Text between the last ';' and END raises PLS-00103, so every body statement needs its ';'.
    if (start < n() - 1)
        throw DbError(QStringLiteral("PLS-00103: missing \";\" in the trigger body"));
    // The header from the trigger name up to BEGIN goes through expr. The body statements are
    // joined with "; " and closed by "; END".
    out_.statements << QStringLiteral("CREATE %1TRIGGER ").arg(temp ? QStringLiteral("TEMP ") : QString()) +
                           expr(i + 1, begin, nullptr) + QStringLiteral(" BEGIN ") +
                           body.join(QStringLiteral("; ")) + QStringLiteral("; END");
}

// Handles ADD and DROP of columns itself and copies any other action token by token. Adding a
// constraint, dropping a constraint or key, and MODIFY become Noop.
void Rewriter::alterTable(int i)
{
    QString schema;
    const QString name = objectName(i + 1, n(), &schema);
    int k = chainEnd(i + 1, n());
    const QString head = QStringLiteral("ALTER TABLE ") + name;
    if (word(k, "ADD")) {
        if (word(k + 1, "CONSTRAINT") || word(k + 1, "PRIMARY") || word(k + 1, "FOREIGN") ||
            word(k + 1, "UNIQUE") || word(k + 1, "CHECK")) {
            out_.kind = Translation::Kind::Noop; // constraints cannot be added to a SQLite table
            return;
        }
        const int tableNameIdx = chainEnd(i + 1, n()) - 1;
        std::vector<Range> defs;
        // Each definition in ADD (c1 ..., c2 ...) becomes its own ADD COLUMN, since SQLite adds
        // one column per statement.
        if (op(k + 1, "(")) {
            const int c = close(k + 1);
            defs = splitCommas(k + 2, c);
        } else {
            defs.push_back({k + 1, n()});
        }
        // The list starts from the table's scaled columns that already exist, so the triggers made
        // afterwards cover both old and new columns.
        std::vector<ScaledColumn> scaled = scaledColumnsOf(schema, namePartUpper(t_[tableNameIdx]));
        for (const Range& r : defs) {
            out_.statements << head + QStringLiteral(" ADD COLUMN ") + columnDefinition(r.b, r.e) +
                                   sizeCheck(schema, tableNameIdx, r.b, r.e);
            if (r.e - r.b >= 2 && (word(r.b + 1, "DATE") || word(r.b + 1, "TIMESTAMP")))
                dateTriggers(schema, tableNameIdx, r.b);
            if (const DeclaredSize size = declaredSizeAt(r.b, r.e); size.kind == DeclaredSize::Kind::Number)
                scaled.push_back({namePartSql(t_[r.b]), size.scale});
        }
        scaleTriggers(schema, tableNameIdx, scaled, true);
        return;
    }
    if (word(k, "DROP")) {
        // The rounding trigger names the number columns: it is made again without the
        // dropped ones (SQLite refuses to drop a column a trigger uses).
        const int tableNameIdx = chainEnd(i + 1, n()) - 1;
        std::vector<Range> dropped;
        // DROP COLUMN takes the rest of the statement as one name; DROP (a, b) takes each listed
        // name.
        if (word(k + 1, "COLUMN"))
            dropped.push_back({k + 2, n()});
        else if (op(k + 1, "("))
            dropped = splitCommas(k + 2, close(k + 1));
        if (!dropped.empty()) {
            std::vector<ScaledColumn> kept;
            QSet<QString> gone;
            for (const Range& r : dropped)
                if (r.e - r.b == 1 && isNamePart(t_[r.b]))
                    gone.insert(namePartUpper(t_[r.b]).toUpper());
            for (const ScaledColumn& c : scaledColumnsOf(schema, namePartUpper(t_[tableNameIdx])))
                if (!gone.contains(QString(c.sql).remove(QLatin1Char('"')).toUpper()))
                    kept.push_back(c);
            // The order matters: scaleTriggers runs with no columns, then the DROP COLUMN
            // statements follow, then it runs with the kept columns.
            scaleTriggers(schema, tableNameIdx, {}, true);
            for (const Range& r : dropped)
                out_.statements << head + QStringLiteral(" DROP COLUMN ") + tokensSql(r.b, r.e);
            scaleTriggers(schema, tableNameIdx, kept, false);
            return;
        }
        out_.kind = Translation::Kind::Noop; // DROP CONSTRAINT, DROP PRIMARY KEY
        return;
    }
    if (word(k, "MODIFY")) {
        out_.kind = Translation::Kind::Noop; // column types are not enforced here
        return;
    }
    // Any other action is copied token by token after the table name.
    out_.statements << head + QLatin1Char(' ') + tokensSql(k, n());
}

} // namespace etq::db::rewrite
