/*
 * Rewrites SQL text. SubstituiTexto is a single left-to-right replacement pass, used both by the
 * name replacement over a query's lines and by the block switcher. For each tag,
 * AlternaBlocosTexto finds a start marker of the opposite state and the end marker after it. It
 * then rewrites both markers, toggles colon doubling inside the block and splices the block back.
 */
#include "session/SqlText.h"

#include "db/Query.h"
#include "session/SqlName.h"

namespace etq::session {

QString SubstituiTexto(const QString& texto, const QString& busca, const QString& substituto)
{
    if (busca.isEmpty())
        return texto;
    QString result;
    result.reserve(texto.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(busca, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += substituto;
        // Scanning resumes after the match, so "aaa" with "aa" replaced by "b" gives "ba".
        from = at + busca.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

void SubstituiTextoSQL(db::Query& query, const QString& busca, const QString& substituto)
{
    requireSqlName(busca);
    requireSqlName(substituto);
    // Works line by line, so a name split across two lines is not replaced.
    QStringList lines = query.sql();
    for (QString& line : lines)
        line = SubstituiTexto(line, busca, substituto);
    query.setSql(lines);
}

QString AlternaBlocosTexto(const QString& sql, const QStringList& tags, bool ativar)
{
    QString text = sql;
    for (const QString& tag : tags) {
        const QString activeStart = QStringLiteral("/*") + tag + QStringLiteral("(I)*/");
        const QString activeEnd = QStringLiteral("/*") + tag + QStringLiteral("(F)*/");
        const QString inactiveStart = QStringLiteral("/*") + tag + QStringLiteral("(R)");
        const QString inactiveEnd = tag + QStringLiteral("(R)*/");

        // Enabling searches for inactive markers and disabling searches for active ones; the other
        // pair is what they become.
        const QString& findStart = ativar ? inactiveStart : activeStart;
        const QString& findEnd = ativar ? inactiveEnd : activeEnd;
        const QString& newStart = ativar ? activeStart : inactiveStart;
        const QString& newEnd = ativar ? activeEnd : inactiveEnd;

        for (;;) {
            const qsizetype start = text.indexOf(findStart);
            if (start < 0)
                break;
            // The end marker is looked for after the start marker: an end marker written
            // before its start (or the start marker's own text) must not make a block of
            // negative length, and each pass consumes one start marker, so the loop ends.
            const qsizetype end = text.indexOf(findEnd, start + findStart.size());
            if (end < 0)
                break;
            QString block = text.mid(start, end + findEnd.size() - start);
            block = SubstituiTexto(block, findStart, newStart);
            block = SubstituiTexto(block, findEnd, newEnd);
            block = ativar ? SubstituiTexto(block, QStringLiteral("::"), QStringLiteral(":"))
                           : SubstituiTexto(block, QStringLiteral(":"), QStringLiteral("::"));
            // The rebuilt block no longer holds findStart, so the next pass finds the next block
            // still to switch. A start marker without an end marker after it stops the loop for
            // that tag and leaves the rest as it is.
            text = text.left(start) + block + text.mid(end + findEnd.size());
        }
    }
    return text;
}

void AlternaBlocosSQL(db::Query& query, const QStringList& tags, bool ativar)
{
    // Works on the whole text from sqlText(), unlike SubstituiTextoSQL, so a block may span
    // several lines.
    query.setSql(AlternaBlocosTexto(query.sqlText(), tags, ativar));
}

} // namespace etq::session
