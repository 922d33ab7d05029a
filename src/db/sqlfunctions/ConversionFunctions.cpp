// Conversions between numbers, dates and text: TO_CHAR, TO_DATE, TO_NUMBER and the
// date-typed forms the rewriter writes (ETQ_TO_CHAR_DATE, ETQ_TEXT_TO_DATE).
#include "db/sqlfunctions/SqlFunctionSupport.h"

#include "db/OracleDate.h"
#include "db/OracleFormat.h"
#include "db/SqliteBackend.h"

#include <QRegularExpression>

#include <cmath>

namespace etq::db::sqlfn {

namespace {

// ---------------------------------------------------------------- conversions

ORA_FN(fnToChar)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // A missing or empty mask both leave the mask empty, but a NULL mask is caught below and
        // gives NULL.
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QString();
        const QString nlsParams = argc > 2 && !isNull(argv[2]) ? rawText(argv[2]) : QString();
        if (argc > 1 && isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        // With no mask the value comes back as its plain text, whatever its type.
        if (mask.isEmpty()) {
            resultText(ctx, text(argv[0]));
            return;
        }
        // A date mask makes the first argument a day number. The date language comes from the
        // third argument's NLS text, or an empty string when there is none.
        if (looksLikeDateMask(mask)) {
            resultText(ctx, formatDate(fromDayNumber(dateArg(argv[0])), mask, parseNlsDateLanguage(nlsParams)));
            return;
        }
        // Decimal and group characters come from the session unless the third argument overrides
        // them.
        const NumericCharacters session = backendOf(ctx).numericCharacters();
        const NumericCharacters nls = parseNlsNumeric(nlsParams, session);
        // Integers go through a 64-bit path so that values beyond a double's exact range keep
        // every digit.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
            resultText(ctx, formatWholeNumber(qint64(sqlite3_value_int64(argv[0])), mask, nls));
        else
            resultText(ctx, formatNumber(num(argv[0]), mask, nls));
    });
}

ORA_FN(fnToCharDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        // With one argument the date is written as DD/MM/YYYY. With two or more, the second
        // argument is the mask; a NULL mask was already turned into a NULL result above.
        const QString mask = argc > 1 ? rawText(argv[1]) : QStringLiteral("DD/MM/YYYY");
        const DateLanguage language = argc > 2 && !isNull(argv[2]) ? parseNlsDateLanguage(rawText(argv[2]))
                                                                   : DateLanguage::Session;
        resultText(ctx, formatDate(fromDayNumber(dateArg(argv[0])), mask, language));
    });
}

ORA_FN(fnToDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        // A number with no mask is already a day number. The 1e-9 keeps a value a hair under
        // midnight from rounding error, such as 45000.9999999999, on the day it stands for: 45001.
        if (isNumeric(argv[0]) && argc < 2) {
            // A date converted to text and back in the session's format: the time goes.
            resultNumber(ctx, std::floor(sqlite3_value_double(argv[0]) + 1e-9));
            return;
        }
        const QString mask = argc > 1 ? rawText(argv[1]) : QString();
        if (argc > 2 && !isNull(argv[2]))
            parseNlsDateLanguage(rawText(argv[2])); // month names of either language are read
        // Text is parsed with the mask, which is empty when only one argument is given, and stored
        // as a day number.
        sqlite3_result_double(ctx, toDayNumber(parseDate(text(argv[0]), mask)));
    });
}

ORA_FN(fnTextToDate)
{
    (void)argc;
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // Numbers already are day numbers and pass through with their type. Text is parsed by the
        // one-argument parseDate.
        if (isNumeric(argv[0])) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        sqlite3_result_double(ctx, toDayNumber(parseDate(rawText(argv[0]))));
    });
}

ORA_FN(fnToNumber)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // A value that is already numeric comes back unchanged, integer or real, and any mask is
        // ignored.
        if (isNumeric(argv[0])) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QString();
        if (mask.isEmpty()) {
            // A whole number keeps every digit a 64-bit integer holds; a longer one is refused
            // rather than rounded.
            const QString t = rawText(argv[0]).trimmed();
            static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
            // Only unmasked whole numbers longer than 15 characters, sign included, take this
            // path. For example, "12345678901234567" becomes an exact integer, while a 20-digit
            // number fails toLongLong and raises ORA-01426.
            if (t.size() > 15 && whole.match(t).hasMatch()) {
                bool ok = false;
                const qlonglong v = t.toLongLong(&ok);
                if (!ok)
                    throw DbError(QStringLiteral("ORA-01426: numeric overflow (%1 has more digits than are kept "
                                                 "exactly)").arg(t));
                sqlite3_result_int64(ctx, v);
                return;
            }
        }
        const NumericCharacters session = backendOf(ctx).numericCharacters();
        // A third argument overrides the session's numeric characters, as it does for TO_CHAR.
        const NumericCharacters nls = argc > 2 && !isNull(argv[2]) ? parseNlsNumeric(rawText(argv[2]), session) : session;
        // Everything else goes through parseNumber, including masked input and whole numbers of up
        // to 15 characters.
        resultNumber(ctx, parseNumber(rawText(argv[0]), mask, nls));
    });
}

// TO_CHAR, TO_DATE and TO_NUMBER are listed once for each argument count from one to three, and
// the functions read argc to tell the forms apart.
const FunctionEntry kFunctions[] = {
    {"TO_CHAR", 1, true, fnToChar},
    {"TO_CHAR", 2, true, fnToChar},
    {"TO_CHAR", 3, true, fnToChar},
    {"ETQ_TO_CHAR_DATE", 1, true, fnToCharDate},
    {"ETQ_TO_CHAR_DATE", 2, true, fnToCharDate},
    {"ETQ_TO_CHAR_DATE", 3, true, fnToCharDate},
    {"TO_DATE", 1, true, fnToDate},
    {"TO_DATE", 2, true, fnToDate},
    {"TO_DATE", 3, true, fnToDate},
    {"ETQ_TEXT_TO_DATE", 1, true, fnTextToDate},
    {"TO_NUMBER", 1, true, fnToNumber},
    {"TO_NUMBER", 2, true, fnToNumber},
    {"TO_NUMBER", 3, true, fnToNumber},
};

} // namespace

void registerConversionFunctions(sqlite3* db, SqliteBackend* backend)
{
    registerFunctions(db, backend, kFunctions);
}

} // namespace etq::db::sqlfn
