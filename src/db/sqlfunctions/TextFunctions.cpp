// Text: padding, SUBSTR, INSTR, LENGTH, case, trimming, REPLACE, TRANSLATE, CHR, ASCII and
// concatenation, each refusing a result longer than Oracle's longest text.
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include <cmath>

namespace etq::db::sqlfn {

namespace {

// ---------------------------------------------------------------- text

// Oracle's longest text value in SQL (VARCHAR2, in bytes). Functions that build text check
// the size before they build it, so a wide LPAD or a long chain of REPLACE cannot make the
// process allocate gigabytes.
constexpr qsizetype kMaxTextBytes = 4000;

// Inside guarded, this DbError becomes the statement's error text.
[[noreturn]] void textTooLong(const char* function)
{
    throw DbError(QStringLiteral("ORA-01489: result of string concatenation is too long (%1 longer than %2 bytes)")
                      .arg(QLatin1String(function))
                      .arg(kMaxTextBytes));
}

// The built text as UTF-8, refused when it exceeds the limit. A character is at least one
// byte, so a count of characters above the limit is refused before any encoding.
void resultLimitedText(sqlite3_context* ctx, const QString& s, const char* function,
                       qsizetype limit = kMaxTextBytes)
{
    // A character is at least one byte, so this check rejects, say, 5000 characters before any
    // encoding. Text of 3000 characters with multi-byte ones can still fail the byte check below.
    if (s.size() > limit)
        textTooLong(function);
    const QByteArray b = s.toUtf8();
    if (b.size() > limit)
        textTooLong(function);
    // An empty result is NULL, as resultText does elsewhere.
    if (b.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void pad(sqlite3_context* ctx, int argc, Args argv, bool right)
{
    guarded(ctx, [&] {
        // A NULL text, width or padding argument gives NULL; empty padding counts as NULL too.
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const double w = num(argv[1]);
        // A width below 1 gives NULL; a fractional width is truncated by the int conversion, so
        // 3.9 becomes 3.
        if (w < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        // Checked before the fill loop, so the loop never builds more than the limit.
        if (w > double(kMaxTextBytes))
            textTooLong(right ? "RPAD" : "LPAD");
        const int width = int(w);
        const QString s = text(argv[0]);
        const QString with = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
        // Width counts UTF-16 units; text at least as wide is cut from the left end, so
        // LPAD('abcdef', 3) gives 'abc'.
        if (s.size() >= width) {
            resultText(ctx, s.left(width));
            return;
        }
        QString fill;
        // Repeats the padding and then cuts it to the gap. For LPAD('7', 4, 'ab'), the gap is 3,
        // fill grows to 'abab', is cut to 'aba', and the result is 'aba7'.
        while (fill.size() < width - s.size())
            fill += with;
        fill.truncate(width - s.size());
        resultLimitedText(ctx, right ? s + fill : fill + s, right ? "RPAD" : "LPAD");
    });
}

ORA_FN(fnRpad) { pad(ctx, argc, argv, true); }
ORA_FN(fnLpad) { pad(ctx, argc, argv, false); }

ORA_FN(fnSubstr)
{
    guarded(ctx, [&] {
        // Any NULL argument, including empty text, gives NULL.
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const QString s = text(argv[0]);
        qint64 start = qint64(std::trunc(num(argv[1])));
        const qint64 n = s.size();
        // Start 0 acts as 1, and a negative start counts from the end. With n = 5, a start of -2
        // becomes 4, so SUBSTR('hello', -2) gives 'lo'.
        if (start == 0)
            start = 1;
        if (start < 0)
            start = n + start + 1;
        // A start past either end gives NULL; for example, -7 on a 5-character text becomes -1.
        if (start < 1 || start > n) {
            sqlite3_result_null(ctx);
            return;
        }
        qint64 len = n - start + 1;
        if (argc > 2) {
            const double l = std::trunc(num(argv[2]));
            // A length below 1 gives NULL; a fractional length is truncated, and the length is
            // capped at the characters that remain.
            if (l < 1) {
                sqlite3_result_null(ctx);
                return;
            }
            len = std::min<qint64>(len, qint64(l));
        }
        resultText(ctx, s.mid(start - 1, len));
    });
}

ORA_FN(fnInstr)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const QString s = text(argv[0]);
        const QString sub = text(argv[1]);
        // Position and occurrence default to 1 and are truncated toward zero.
        const qint64 pos = argc > 2 ? qint64(std::trunc(num(argv[2]))) : 1;
        const qint64 occurrence = argc > 3 ? qint64(std::trunc(num(argv[3]))) : 1;
        // Position 0 finds nothing and returns 0 before occurrence is validated.
        if (pos == 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        if (occurrence < 1)
            throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
        qint64 found = 0;
        if (pos > 0) {
            // Each match restarts the search one past its own start, so overlapping matches count.
            // For INSTR('aaa', 'aa', 1, 2), the first match is at index 0, the next search starts
            // at 1, and the result is 2.
            qint64 from = pos - 1;
            for (qint64 k = 0; k < occurrence; ++k) {
                const qint64 at = s.indexOf(sub, from);
                if (at < 0) {
                    found = 0;
                    break;
                }
                found = at + 1;
                from = at + 1;
            }
        } else {
            // lastIndexOf finds a match starting at or before 'from', so position -1 covers a
            // match at the last character. For INSTR('abcabc', 'bc', -1), 'from' is 5, the match
            // is at 4, and the result is 5.
            qint64 from = s.size() + pos; // start of the backward search
            for (qint64 k = 0; k < occurrence; ++k) {
                // Each backward step resumes one before the last match; once that falls below 0,
                // no further occurrence exists.
                if (from < 0) {
                    found = 0;
                    break;
                }
                const qint64 at = s.lastIndexOf(sub, from);
                if (at < 0) {
                    found = 0;
                    break;
                }
                found = at + 1;
                from = at - 1;
            }
        }
        sqlite3_result_int64(ctx, found);
    });
}

ORA_FN(fnLength)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            sqlite3_result_null(ctx);
        else
            sqlite3_result_int64(ctx, text(argv[0]).size());
    });
}

ORA_FN(fnUpper)
{
    (void)argc;
    guarded(ctx, [&] { isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toUpper()); });
}

ORA_FN(fnLower)
{
    (void)argc;
    guarded(ctx, [&] { isNull(argv[0]) ? sqlite3_result_null(ctx) : resultText(ctx, text(argv[0]).toLower()); });
}

ORA_FN(fnInitcap)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // The text is lowered first, then the first letter or digit of each run is raised, so
        // 'hELLO wORLD-x' becomes 'Hello World-X'.
        QString s = text(argv[0]).toLower();
        bool start = true;
        for (QChar& c : s) {
            if (c.isLetterOrNumber()) {
                if (start)
                    c = c.toUpper();
                start = false;
            } else {
                start = true;
            }
        }
        resultText(ctx, s);
    });
}

QString trimSet(const QString& s, const QString& set, bool left, bool right)
{
    // Each character of the set is stripped on its own, not the set as a word, so LTRIM('xxyab',
    // 'xy') gives 'ab'.
    int b = 0, e = int(s.size());
    if (left)
        while (b < e && set.contains(s[b]))
            ++b;
    if (right)
        while (e > b && set.contains(s[e - 1]))
            --e;
    return s.mid(b, e - b);
}

void trimFn(sqlite3_context* ctx, int argc, Args argv, bool left, bool right)
{
    guarded(ctx, [&] {
        // A NULL text, or a NULL or empty set, gives NULL.
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        // The default set is one space; text trimmed to nothing comes back as NULL.
        resultText(ctx, trimSet(text(argv[0]), argc > 1 ? text(argv[1]) : QStringLiteral(" "), left, right));
    });
}

ORA_FN(fnTrim) { trimFn(ctx, argc, argv, true, true); }
ORA_FN(fnLtrim) { trimFn(ctx, argc, argv, true, false); }
ORA_FN(fnRtrim) { trimFn(ctx, argc, argv, false, true); }

ORA_FN(fnReplace)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]);
        // A NULL search string returns the text unchanged.
        if (isNull(argv[1])) {
            resultText(ctx, s);
            return;
        }
        // A missing or NULL replacement removes each match.
        const QString with = argc > 2 && !isNull(argv[2]) ? text(argv[2]) : QString();
        const QString search = text(argv[1]);
        // The size of the result is known before it is built. A long text (a CLOB) may
        // be edited, but not grown past the limit.
        const qsizetype limit = std::max<qsizetype>(kMaxTextBytes, sqlite3_value_bytes(argv[0]));
        // Growth per match is known in advance. For example, 3900 characters with 100 'a' matches
        // replaced by 'abc' grow by 2 each, reach 4100, and are refused before replace runs.
        const qsizetype grows = with.size() - search.size();
        if (grows > 0 && !search.isEmpty() && s.size() + s.count(search) * grows > limit)
            textTooLong("REPLACE");
        QString out = s;
        out.replace(search, with);
        // The limit is checked again on the UTF-8 bytes of the built text.
        resultLimitedText(ctx, out, "REPLACE", limit);
    });
}

ORA_FN(fnTranslate)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]), from = text(argv[1]), to = text(argv[2]);
        QString out;
        for (QChar c : s) {
            // Only the first occurrence in the source set counts, and a character with no
            // counterpart in the target is dropped. So TRANSLATE('abc', 'ab', 'X') gives 'Xc'.
            const qsizetype at = from.indexOf(c);
            if (at < 0)
                out += c;
            else if (at < to.size())
                out += to[at];
        }
        resultText(ctx, out);
    });
}

ORA_FN(fnChr)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // The number is converted to an unsigned code. Codes below 256 become one UTF-16 unit;
        // larger ones, such as 300, are read as a UCS-4 code point.
        const uint code = uint(num(argv[0]));
        resultText(ctx, code < 256 ? QString(QChar(char16_t(code))) : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
    });
}

ORA_FN(fnAscii)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // Returns the first UTF-16 unit of the text form, so ASCII('Abc') is 65; empty text never
        // gets here, because it counts as NULL.
        sqlite3_result_int(ctx, text(argv[0]).at(0).unicode());
    });
}

ORA_FN(fnConcat)
{
    guarded(ctx, [&] {
        QString s;
        for (int i = 0; i < argc; ++i) {
            // NULL arguments are skipped, so CONCAT(NULL, 'a') gives 'a'; when every argument is
            // NULL, the empty result becomes NULL.
            if (isNull(argv[i]))
                continue;
            // The byte size is checked before conversion, so an oversized value is never copied
            // into s.
            if (sqlite3_value_bytes(argv[i]) > kMaxTextBytes)
                textTooLong("||");
            s += text(argv[i]);
            // The running character count is checked after each append, before the next argument
            // is read.
            if (s.size() > kMaxTextBytes)
                textTooLong("||");
        }
        resultLimitedText(ctx, s, "||");
    });
}

// Names repeat once per accepted argument count, and ETQ_CONCAT takes any number. All entries are
// deterministic, so SQLite may reuse a call's result for identical arguments.
const FunctionEntry kFunctions[] = {
    {"RPAD", 2, true, fnRpad},
    {"RPAD", 3, true, fnRpad},
    {"LPAD", 2, true, fnLpad},
    {"LPAD", 3, true, fnLpad},
    {"SUBSTR", 2, true, fnSubstr},
    {"SUBSTR", 3, true, fnSubstr},
    {"INSTR", 2, true, fnInstr},
    {"INSTR", 3, true, fnInstr},
    {"INSTR", 4, true, fnInstr},
    {"LENGTH", 1, true, fnLength},
    {"UPPER", 1, true, fnUpper},
    {"LOWER", 1, true, fnLower},
    {"INITCAP", 1, true, fnInitcap},
    {"TRIM", 1, true, fnTrim},
    {"LTRIM", 1, true, fnLtrim},
    {"LTRIM", 2, true, fnLtrim},
    {"RTRIM", 1, true, fnRtrim},
    {"RTRIM", 2, true, fnRtrim},
    {"REPLACE", 2, true, fnReplace},
    {"REPLACE", 3, true, fnReplace},
    {"TRANSLATE", 3, true, fnTranslate},
    {"CHR", 1, true, fnChr},
    {"ASCII", 1, true, fnAscii},
    {"CONCAT", 2, true, fnConcat},
    {"ETQ_CONCAT", -1, true, fnConcat},
};

} // namespace

void registerTextFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
