#pragma once
// Oracle's conversions between numbers, dates and text: TO_CHAR with number and date
// masks, TO_DATE, TO_NUMBER, and the default text of a number. Plain functions so the
// SQL functions and the tests share them. Errors throw DbError with Oracle's text.
#include <QDateTime>
#include <QString>

namespace etq::db {

struct NumericCharacters {
    QChar decimal = u'.';
    QChar group = u',';
};

// Reads "NLS_NUMERIC_CHARACTERS='dg'" (the third argument of TO_CHAR and TO_NUMBER).
NumericCharacters parseNlsNumeric(const QString& nlsParams, NumericCharacters fallback = {});

// Rounds half away from zero to `digits` decimals (negative digits round to tens, ...).
double roundHalfAway(double value, int digits);
double truncDigits(double value, int digits);

// Text of a number as Oracle writes it without a mask: shortest exact decimal form,
// no exponent, "." as separator, no leading zero before the point (".5", "-.5").
QString oracleNumberText(double value);
// Shortest exact decimal form with "." and a leading zero ("0.5"); no exponent.
QString plainNumberText(double value);

// TO_CHAR(number, mask): elements 9 0 . , D G FM S MI $ (and B). A value that does not
// fit the mask gives '#' repeated over the width.
QString formatNumber(double value, const QString& mask, NumericCharacters nls = {});
// The same for a whole number, every digit kept (up to 19).
QString formatWholeNumber(qint64 value, const QString& mask, NumericCharacters nls = {});

// Whether a mask is a date mask (holds date elements such as DD, MM, YYYY, HH24).
bool looksLikeDateMask(const QString& mask);

// The language of month and day names: the host session's (Brazilian Portuguese) unless a
// call names another with NLS_DATE_LANGUAGE.
enum class DateLanguage { Session, English };
// Reads "NLS_DATE_LANGUAGE = AMERICAN" (the third argument of TO_CHAR and TO_DATE); an
// empty text is the session's language.
DateLanguage parseNlsDateLanguage(const QString& nlsParams);

// TO_CHAR(date, mask): DD MM YY YYYY RR RRRR HH HH12 HH24 MI SS AM PM MON MONTH DY DAY
// D DDD Q, FM, "literal" and punctuation.
QString formatDate(const QDateTime& value, const QString& mask, DateLanguage language = DateLanguage::Session);

// TO_DATE(text, mask). Without a mask the session's date format "DD/MM/YYYY" is used,
// with an optional time "HH24:MI:SS"; ISO "YYYY-MM-DD[ HH24:MI:SS]" is accepted too.
QDateTime parseDate(const QString& text, const QString& mask = {});

// TO_NUMBER(text[, mask[, nls]]).
double parseNumber(const QString& text, const QString& mask = {}, NumericCharacters nls = {});

} // namespace etq::db
