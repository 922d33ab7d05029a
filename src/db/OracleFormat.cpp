/*
 * Converts numbers and dates to and from text under Oracle-style format masks, and reads NLS
 * parameter strings. Number formatting strips the mask's flag prefixes and suffixes, splits the
 * rest into integer and fraction masks, rounds the magnitude with roundHalfAway, then lays the
 * digits out right to left and adds the sign last. For dates, parseDateMask turns a mask into a
 * list of Elements, which formatDate and parseDate both walk in order; the shared month and day
 * tables serve both directions. Every rejected mask or input throws a DbError carrying the
 * matching ORA text.
 */
#include "db/OracleFormat.h"

#include "db/DbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <vector>

namespace etq::db {

// ---------------------------------------------------------------- numbers

NumericCharacters parseNlsNumeric(const QString& nlsParams, NumericCharacters fallback)
{
    // Static, so it is compiled once; each group takes exactly one character, and the two become
    // the struct's two members in order, as in NLS_NUMERIC_CHARACTERS = ',.'. The pattern is not
    // anchored, so it may appear anywhere in the string.
    static const QRegularExpression re(
        QStringLiteral("NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(nlsParams);
    // A blank string means no parameter and yields the fallback; any other text without the
    // setting is an error.
    if (!m.hasMatch()) {
        if (nlsParams.trimmed().isEmpty())
            return fallback;
        throw DbError(QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"));
    }
    return NumericCharacters{m.captured(1).at(0), m.captured(2).at(0)};
}

// Works on the magnitude and puts the sign back, so halves go away from zero. With negative digits
// it rounds to tens, hundreds and so on: 1250 with −2 gives f = 100, floor(12.5 + 0.5) = 13, so
// 1300.
double roundHalfAway(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const double sign = value < 0 ? -1.0 : 1.0;
    const double a = std::fabs(value);
    if (digits < 0) {
        const double f = std::pow(10.0, -digits);
        return sign * std::floor(a / f + 0.5) * f;
    }
    // Round the shortest decimal text, so 2.675 rounds as written (2.68), not as stored.
    const QString text = QString::number(a, 'f', QLocale::FloatingPointShortest);
    const int dot = int(text.indexOf(u'.'));
    // No point, or no more decimals than asked, leaves the value exactly as it was.
    if (dot < 0 || text.size() - dot - 1 <= digits)
        return value;
    // Only the first dropped digit decides. For 2.675 at 2 digits the text is "2.675", text[4] is
    // '5', so "2.67" gains 0.01; the final number-to-text-to-number step drops the binary noise of
    // that addition.
    const bool up = text[dot + 1 + digits] >= u'5';
    // With zero digits this keeps only the whole part: "2.5" becomes 2, then 3 after rounding up.
    double cut = text.left(digits == 0 ? dot : dot + 1 + digits).toDouble();
    if (up)
        cut += std::pow(10.0, -digits);
    return sign * QString::number(cut, 'f', digits).toDouble();
}

// Truncates toward zero, so the sign needs no special handling. With negative digits, 1299 at −2
// gives trunc(12.99) × 100 = 1200.
double truncDigits(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    if (digits < 0) {
        const double f = std::pow(10.0, -digits);
        return std::trunc(value / f) * f;
    }
    // No decimals: the whole part, exactly what cutting the text at its point gives (the
    // shortest text of a fraction never reads as a whole number).
    if (digits == 0)
        return std::trunc(value);
    // Cut the decimal text, so 0.29 truncated to 2 digits stays 0.29.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Without a point the shortest text is already whole, so nothing is cut.
    const int dot = int(text.indexOf(u'.'));
    if (dot < 0)
        return value;
    // For −3.14159 at 2 digits the text "-3.14159" is cut to "-3.14".
    if (text.size() - dot - 1 > digits)
        text.truncate(digits == 0 ? dot : dot + 1 + digits);
    return text.toDouble();
}

// Gives the shortest text of a number with no exponent. Whole values below 9.2e18 in magnitude
// stay within qint64 and print with no point; zero, including −0, prints as "0".
QString plainNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
        return QString::number(qint64(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Drops the zero before the point, as Oracle prints numbers: 0.5 becomes ".5" and −0.25 becomes
// "-.25".
QString oracleNumberText(double value)
{
    QString t = plainNumberText(value);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

namespace {

[[noreturn]] void badNumberMask()
{
    throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
}

} // namespace

namespace {

// exactInteger: the digits of a whole number too long for a double ("" for value itself).
QString formatNumberDigits(double value, const QString& exactInteger, const QString& maskIn, NumericCharacters nls)
{
    // Leading FM, B, $ and S flags may come in any order and may repeat; the loop strips them
    // until none is left at the front.
    QString mask = maskIn.trimmed();
    bool fm = false, leadingS = false, trailingS = false, trailingMI = false, dollar = false,
         blankZero = false;
    for (;;) {
        if (mask.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
            fm = true;
            mask.remove(0, 2);
        } else if (mask.startsWith(u'B', Qt::CaseInsensitive)) {
            blankZero = true;
            mask.remove(0, 1);
        } else if (mask.startsWith(u'$')) {
            dollar = true;
            mask.remove(0, 1);
        } else if (mask.startsWith(u'S', Qt::CaseInsensitive)) {
            leadingS = true;
            mask.remove(0, 1);
        } else {
            break;
        }
    }
    // A trailing MI, or else a trailing S when none led, is the sign position at the end.
    if (mask.endsWith(QLatin1String("MI"), Qt::CaseInsensitive)) {
        trailingMI = true;
        mask.chop(2);
    } else if (!leadingS && mask.endsWith(u'S', Qt::CaseInsensitive)) {
        trailingS = true;
        mask.chop(1);
    }
    // A mask made only of flags has no digit positions and is rejected.
    if (mask.isEmpty())
        badNumberMask();
    QString intMask, fracMask;
    QChar decimalChar;
    bool inFraction = false;
    // What is left may hold only 9 and 0 digit positions, ',' or G separators before the decimal,
    // and at most one '.' or D. A literal '.' prints as '.', while D prints the NLS decimal
    // character.
    for (QChar c : mask) {
        const QChar u = c.toUpper();
        if (u == u'9' || u == u'0') {
            (inFraction ? fracMask : intMask) += u;
        } else if (u == u',' || u == u'G') {
            if (inFraction)
                badNumberMask();
            intMask += u;
        } else if (u == u'.' || u == u'D') {
            if (inFraction)
                badNumberMask();
            inFraction = true;
            decimalChar = u == u'.' ? QChar(u'.') : nls.decimal;
        } else {
            badNumberMask();
        }
    }
    // This is the width of the '#' overflow fill: the trimmed mask without FM, plus one sign
    // position. For example, "999.99" gives 7.
    const int width = int(maskIn.trimmed().size()) - (fm ? 2 : 0) + 1;
    if (!std::isfinite(value))
        return QString(width, u'#');

    const int fracDigits = int(fracMask.size());
    // The magnitude is rounded to the mask's fraction length; the sign is added last.
    const double rounded = roundHalfAway(std::fabs(value), fracDigits);
    // A whole number too long for a double uses its exact digits, with zeros for any fraction.
    const QString digits = exactInteger.isEmpty()
                               ? QString::number(rounded, 'f', fracDigits)
                               : exactInteger + (fracDigits > 0 ? QLatin1Char('.') + QString(fracDigits, u'0') : QString());
    QString intDigits = fracDigits > 0 ? digits.left(digits.indexOf(u'.')) : digits;
    const QString fracDigitsText = fracDigits > 0 ? digits.mid(digits.indexOf(u'.') + 1) : QString();
    // A lone zero integer part is dropped, so 0.5 under "99.99" prints "   .50", not "  0.50".
    if (intDigits == QLatin1String("0") && (fracDigits > 0 || !intMask.isEmpty()))
        intDigits.clear();
    int intPositions = 0;
    int firstZero = -1;
    for (QChar c : intMask) {
        if (c == u'9' || c == u'0') {
            if (c == u'0' && firstZero < 0)
                firstZero = intPositions;
            ++intPositions;
        }
    }
    // When there is no fraction and no 0 position, a zero value would print blank, so its "0" is
    // restored: 0 under "999" gives "   0".
    if (intDigits.isEmpty() && fracDigits == 0 && firstZero < 0)
        intDigits = QStringLiteral("0");
    // More digits than positions fills the whole width with '#': 1234 under "999" gives "####".
    if (int(intDigits.size()) > intPositions)
        return QString(width, u'#');
    // From the first 0 in the mask rightward every position prints a digit, so 5 under "0999"
    // gives "0005".
    const int zeroRun = firstZero < 0 ? 0 : intPositions - firstZero;
    const int printed = std::max(int(intDigits.size()), zeroRun);

    QString intOut;
    int p = 0; // digit positions to the right
    // Walks the mask right to left. p counts digit positions filled, and a separator prints only
    // within the printed digits; 1234567 under "9,999,999" gives "1,234,567".
    for (int i = int(intMask.size()) - 1; i >= 0; --i) {
        const QChar c = intMask[i];
        if (c == u'9' || c == u'0') {
            QChar out = u' ';
            if (p < int(intDigits.size()))
                out = intDigits[intDigits.size() - 1 - p];
            else if (p < printed)
                out = u'0';
            intOut.prepend(out);
            ++p;
        } else {
            // ',' is always a comma; G takes the NLS group character.
            const QChar sep = c == u',' ? QChar(u',') : nls.group;
            intOut.prepend(p < printed ? sep : QChar(u' '));
        }
    }
    QString frac = fracDigitsText;
    // FM drops trailing fraction zeros only where the mask has 9; zeros under 0 positions stay.
    if (fm) {
        int keep = int(frac.size());
        while (keep > 0 && fracMask[keep - 1] == u'9' && frac[keep - 1] == u'0')
            --keep;
        frac.truncate(keep);
    }
    // A value that rounds to zero gets no minus sign, so −0.001 under "9.99" carries none.
    const bool negative = value < 0 && rounded != 0;
    // B prints a zero result as blanks of the full width.
    if (blankZero && rounded == 0)
        return QString(width, u' ');

    QString body = intOut;
    if (!decimalChar.isNull())
        body += decimalChar + frac;
    // The dollar sign goes just before the first non-blank character.
    if (dollar) {
        int first = 0;
        while (first < body.size() && body[first] == u' ')
            ++first;
        body.insert(first, u'$');
    }
    // FM removes the leading blanks; an empty result or a bare decimal character gets a leading 0.
    if (fm) {
        while (body.startsWith(u' '))
            body.remove(0, 1);
        if (body.isEmpty() || body == QString(decimalChar))
            body.prepend(u'0');
    }
    QString out;
    // S prints '+' or '-', MI prints ' ' or '-'. A leading S goes before the first digit; the
    // others are appended.
    if (leadingS || trailingS || trailingMI) {
        const QChar sign = negative ? QChar(u'-') : (trailingMI ? QChar(u' ') : QChar(u'+'));
        if (leadingS) {
            int first = 0;
            while (first < body.size() && body[first] == u' ')
                ++first;
            out = body;
            out.insert(first, sign);
        } else {
            out = body + sign;
        }
    } else if (fm) {
        out = negative ? QLatin1Char('-') + body : body;
    } else {
        // Without flags or FM, the extra sign position sits just before the first non-blank: a
        // space, or '-' when the value is negative.
        int first = 0;
        while (first < body.size() && body[first] == u' ')
            ++first;
        out = body.left(first) + (negative ? QChar(u'-') : QChar(u' ')) + body.mid(first);
    }
    // Under FM a positive value's blank MI sign is dropped.
    if (fm && trailingMI && out.endsWith(u' '))
        out.chop(1);
    return out;
}

} // namespace

QString formatNumber(double value, const QString& mask, NumericCharacters nls)
{
    // An empty exact-integer text makes the digits come from the double.
    return formatNumberDigits(value, {}, mask, nls);
}

// Only the magnitude's digits are passed as text; the sign still comes from the double, which
// keeps it even when rounded.
QString formatWholeNumber(qint64 value, const QString& mask, NumericCharacters nls)
{
    // Beyond 2^53 a double drops digits; the text of the integer keeps them all.
    if (value > -(qint64(1) << 53) && value < (qint64(1) << 53))
        return formatNumberDigits(double(value), {}, mask, nls);
    QString digits = QString::number(value);
    if (digits.startsWith(u'-'))
        digits.remove(0, 1);
    return formatNumberDigits(double(value), digits, mask, nls);
}

// The mask only guides cleanup. Group characters and '$' are dropped, the decimal becomes '.', and
// a trailing sign moves to the front; its digit positions are not checked against the text.
double parseNumber(const QString& textIn, const QString& mask, NumericCharacters nls)
{
    QString text = textIn.trimmed();
    auto invalid = [] { return DbError(QStringLiteral("ORA-01722: invalid number")); };
    if (text.isEmpty())
        throw invalid();
    if (!mask.isEmpty()) {
        // A D or G anywhere in the mask switches both characters to the NLS ones.
        const bool usesNls = mask.contains(u'D', Qt::CaseInsensitive) || mask.contains(u'G', Qt::CaseInsensitive);
        const QChar dec = usesNls ? nls.decimal : QChar(u'.');
        const QChar grp = usesNls ? nls.group : QChar(u',');
        QString clean;
        for (QChar c : text) {
            if (c == grp)
                continue;
            if (c == u'$')
                continue;
            clean += c == dec ? QChar(u'.') : c;
        }
        if (clean.endsWith(u'-')) {
            clean.chop(1);
            clean.prepend(u'-');
        } else if (clean.endsWith(u'+')) {
            clean.chop(1);
        }
        text = clean;
    }
    // Accepts digits with an optional point and exponent, and nothing else; without a mask,
    // "1,000" is therefore invalid.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(text).hasMatch())
        throw invalid();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        throw invalid();
    return v;
}

// ---------------------------------------------------------------- dates

namespace {

// The session-language names come first, then the English ones; each table is indexed by month −
// 1.
const char* const kMonthsShort[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                    "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* const kMonthsLong[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",
                                   "MAIO",    "JUNHO",     "JULHO",    "AGOSTO",
                                   "SETEMBRO", "OUTUBRO",  "NOVEMBRO", "DEZEMBRO"};
const char* const kMonthsShortEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kMonthsLongEn[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Indexed by QDate's dayOfWeek() % 7, which maps Sunday (7) to 0 and Monday (1) to 1.
const char* const kDaysShortEn[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const kDaysLongEn[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
// Sunday first, as Oracle's D counts in this territory.
const char* const kDaysShort[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};
const char* const kDaysLong[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                 "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};

// One kind per mask element. AM stands for AM, PM, A.M. and P.M. alike, and HH is read as HH12.
enum class El {
    Literal, YYYY, YYY, YY, Y, RRRR, RR, MM, MON, MONTH, DD, DDD, D, DY, DAY, HH24, HH12,
    MI, SS, SSSSS, AM, Q, WW, J, FM, FX
};

struct Element {
    El kind;
    // formatDate copies this letter case into month and day names and into AM/PM.
    QString text; // literal text, or the element as written (for its letter case)
};

struct Spelling {
    const char* name;
    El kind;
};

// Longest spellings first.
const Spelling kSpellings[] = {
    {"SSSSS", El::SSSSS}, {"MONTH", El::MONTH}, {"HH24", El::HH24}, {"HH12", El::HH12},
    {"YYYY", El::YYYY},   {"RRRR", El::RRRR},   {"A.M.", El::AM},   {"P.M.", El::AM},
    {"YYY", El::YYY},     {"MON", El::MON},     {"DDD", El::DDD},   {"DAY", El::DAY},
    {"YY", El::YY},       {"RR", El::RR},       {"MM", El::MM},     {"DD", El::DD},
    {"DY", El::DY},       {"HH", El::HH12},     {"MI", El::MI},     {"SS", El::SS},
    {"AM", El::AM},       {"PM", El::AM},       {"WW", El::WW},     {"FM", El::FM},
    {"FX", El::FX},       {"Y", El::Y},         {"D", El::D},       {"Q", El::Q},
    {"J", El::J},
};

[[noreturn]] void badDateMask()
{
    throw DbError(QStringLiteral("ORA-01821: date format not recognized"));
}

// Splits a mask into elements. Quoted text becomes one literal, and an unclosed quote runs to the
// end. Letters take the first matching spelling, which thanks to the longest-first order is the
// longest; a digit or an unknown word fails. Any other character is a one-character literal:
// "DD/MM/YYYY" gives DD, "/", MM, "/", YYYY. When strict, a failure throws; otherwise it returns
// an empty list.
std::vector<Element> parseDateMask(const QString& mask, bool strict)
{
    std::vector<Element> out;
    int i = 0;
    const int n = int(mask.size());
    while (i < n) {
        const QChar c = mask[i];
        if (c == u'"') {
            const int close = int(mask.indexOf(u'"', i + 1));
            const int end = close < 0 ? n : close;
            out.push_back({El::Literal, mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (c.isLetter()) {
            bool matched = false;
            for (const Spelling& s : kSpellings) {
                const QLatin1String name(s.name);
                // Case-insensitive. At the end of the mask, mid() returns fewer characters, so a
                // longer spelling cannot match there.
                if (mask.mid(i, int(name.size())).compare(name, Qt::CaseInsensitive) == 0) {
                    out.push_back({s.kind, mask.mid(i, int(name.size()))});
                    i += int(name.size());
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (strict)
                    badDateMask();
                return {};
            }
            continue;
        }
        if (c.isDigit()) {
            if (strict)
                badDateMask();
            return {};
        }
        out.push_back({El::Literal, QString(c)});
        ++i;
    }
    return out;
}

// "Month" gives "Janeiro", "month" gives "janeiro", and anything else, "MONTH" or "MOnth"
// included, gives "JANEIRO".
QString applyCase(const QString& name, const QString& written)
{
    if (written.size() >= 2 && written[0].isUpper() && written[1].isLower())
        return name.left(1).toUpper() + name.mid(1).toLower();
    if (!written.isEmpty() && written[0].isLower())
        return name.toLower();
    return name.toUpper();
}

// Zero-pads to the width unless FM is on, which prints the plain number.
QString pad(int value, int width, bool fm)
{
    return fm ? QString::number(value) : QString::number(value).rightJustified(width, u'0');
}

} // namespace

// True when at least one element is a real date field. A mask that fails to parse gives an empty
// list, so "999" is false and "DD" is true.
bool looksLikeDateMask(const QString& mask)
{
    const auto els = parseDateMask(mask, false);
    for (const Element& e : els)
        if (e.kind != El::Literal && e.kind != El::FM && e.kind != El::FX)
            return true;
    return false;
}

// A blank string keeps the session language. The setting must be the whole string, with optional
// quotes. AMERICAN and ENGLISH select English, the two Portuguese names keep the session language,
// and anything else throws.
DateLanguage parseNlsDateLanguage(const QString& nlsParams)
{
    if (nlsParams.trimmed().isEmpty())
        return DateLanguage::Session;
    static const QRegularExpression re(QStringLiteral("^\\s*NLS_DATE_LANGUAGE\\s*=\\s*'?\\s*([A-Z ]+?)\\s*'?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(nlsParams);
    if (m.hasMatch()) {
        const QString language = m.captured(1).toUpper();
        if (language == QLatin1String("AMERICAN") || language == QLatin1String("ENGLISH"))
            return DateLanguage::English;
        if (language == QLatin1String("BRAZILIAN PORTUGUESE") || language == QLatin1String("PORTUGUESE"))
            return DateLanguage::Session;
    }
    throw DbError(QStringLiteral("ORA-12702: invalid NLS parameter string used in SQL function"));
}

QString formatDate(const QDateTime& value, const QString& mask, DateLanguage language)
{
    const bool en = language == DateLanguage::English;
    const char* const* monthsShort = en ? kMonthsShortEn : kMonthsShort;
    const char* const* monthsLong = en ? kMonthsLongEn : kMonthsLong;
    const char* const* daysShort = en ? kDaysShortEn : kDaysShort;
    const char* const* daysLong = en ? kDaysLongEn : kDaysLong;
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool fm = false;
    // FM toggles, so a second FM turns padding back on for later elements.
    for (const Element& e : parseDateMask(mask, true)) {
        switch (e.kind) {
        case El::Literal: out += e.text; break;
        case El::FM: fm = !fm; break;
        case El::FX: break;
        case El::YYYY:
        case El::RRRR: out += pad(d.year(), 4, fm); break;
        case El::YYY: out += pad(d.year() % 1000, 3, fm); break;
        case El::YY:
        case El::RR: out += pad(d.year() % 100, 2, fm); break;
        case El::Y: out += QString::number(d.year() % 10); break;
        case El::MM: out += pad(d.month(), 2, fm); break;
        case El::MON: out += applyCase(QString::fromUtf8(monthsShort[d.month() - 1]), e.text); break;
        case El::MONTH: {
            QString name = applyCase(QString::fromUtf8(monthsLong[d.month() - 1]), e.text);
            // Unless FM is on, month names are padded to 9 characters and day names to 13.
            out += fm ? name : name.leftJustified(9, u' ');
            break;
        }
        case El::DD: out += pad(d.day(), 2, fm); break;
        case El::DDD: out += pad(d.dayOfYear(), 3, fm); break;
        // Counts Sunday as 1 through Saturday as 7: Sunday's dayOfWeek 7 % 7 + 1 gives 1.
        case El::D: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        case El::DY: out += applyCase(QString::fromUtf8(daysShort[d.dayOfWeek() % 7]), e.text); break;
        case El::DAY: {
            QString name = applyCase(QString::fromUtf8(daysLong[d.dayOfWeek() % 7]), e.text);
            out += fm ? name : name.leftJustified(13, u' ');
            break;
        }
        case El::HH24: out += pad(t.hour(), 2, fm); break;
        // Hour 0 prints 12 and hour 13 prints 1.
        case El::HH12: out += pad(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fm); break;
        case El::MI: out += pad(t.minute(), 2, fm); break;
        case El::SS: out += pad(t.second(), 2, fm); break;
        // Seconds since midnight, padded to five digits.
        case El::SSSSS: out += pad(t.msecsSinceStartOfDay() / 1000, 5, fm); break;
        case El::AM: {
            // The dots follow the mask, but AM or PM follows the hour, whichever of the two the
            // mask wrote.
            const bool dots = e.text.contains(u'.');
            QString s = t.hour() < 12 ? (dots ? QStringLiteral("A.M.") : QStringLiteral("AM"))
                                      : (dots ? QStringLiteral("P.M.") : QStringLiteral("PM"));
            out += applyCase(s, e.text);
            break;
        }
        case El::Q: out += QString::number((d.month() - 1) / 3 + 1); break;
        // Week 1 is days 1 to 7 of the year, so day 8 prints 02.
        case El::WW: out += pad((d.dayOfYear() - 1) / 7 + 1, 2, fm); break;
        case El::J: out += QString::number(d.toJulianDay()); break;
        }
    }
    return out;
}

namespace {

// A cursor over the input text, which it holds by reference, so the text must outlive the parser.
struct DateParser {
    const QString& s;
    int i = 0;

    // Skips every character that is neither letter nor digit.
    void skipSeparators()
    {
        while (i < s.size() && !s[i].isLetterOrNumber())
            ++i;
    }

    // Reads at most maxDigits digits, so "20240115" under YYYYMMDD yields 2024, then 01, then 15.
    // A sign does not count toward the limit, and a missing digit throws ORA-01858.
    int number(int maxDigits)
    {
        skipBlanks();
        int start = i;
        bool neg = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            neg = s[i] == u'-';
            ++i;
            ++start;
        }
        while (i < s.size() && s[i].isDigit() && i - start < maxDigits)
            ++i;
        if (i == start)
            throw DbError(QStringLiteral(
                "ORA-01858: a non-numeric character was found where a numeric was expected"));
        const int v = s.mid(start, i - start).toInt();
        return neg ? -v : v;
    }

    void skipBlanks()
    {
        while (i < s.size() && s[i] == u' ')
            ++i;
    }

    // Long names are tried first, session language before English. A short name then skips the
    // rest of its word, so "MARCH" under MON reads as month 3. The input is upper-cased, so
    // "Março" matches.
    int monthName(bool longName)
    {
        skipBlanks();
        const QString rest = s.mid(i).toUpper();
        if (longName) {
            for (const auto* table : {kMonthsLong, kMonthsLongEn}) {
                for (int m = 0; m < 12; ++m) {
                    const QString name = QString::fromUtf8(table[m]);
                    if (rest.startsWith(name)) {
                        i += int(name.size());
                        return m + 1;
                    }
                }
            }
        }
        for (const auto* table : {kMonthsShort, kMonthsShortEn}) {
            for (int m = 0; m < 12; ++m) {
                const QString name = QString::fromUtf8(table[m]);
                if (rest.startsWith(name)) {
                    i += int(name.size());
                    while (i < s.size() && s[i].isLetter())
                        ++i;
                    return m + 1;
                }
            }
        }
        throw DbError(QStringLiteral("ORA-01843: not a valid month"));
    }
};

} // namespace

QDateTime parseDate(const QString& textIn, const QString& mask)
{
    const QString text = textIn.trimmed();
    // With a blank mask, a '-' at index 4 picks the ISO layout: "2024-01-15" uses the second
    // default.
    if (mask.trimmed().isEmpty()) {
        static const char* const defaults[] = {"DD/MM/YYYY HH24:MI:SS", "YYYY-MM-DD HH24:MI:SS"};
        const bool iso = text.size() >= 5 && text[4] == u'-';
        return parseDate(text, QString::fromLatin1(defaults[iso ? 1 : 0]));
    }
    // Fields missing from the mask default to the current year and month, day 1, and midnight.
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false;
    int dayOfYear = -1;
    DateParser p{text};
    for (const Element& e : parseDateMask(mask, true)) {
        if (e.kind == El::Literal) {
            // A blank or punctuation literal skips any run of separators. A literal starting with
            // a letter or digit is consumed only when it matches; otherwise it is passed over and
            // the input is left as it is.
            if (e.text.trimmed().isEmpty() || !e.text[0].isLetterOrNumber())
                p.skipSeparators();
            else if (text.mid(p.i, e.text.size()).compare(e.text, Qt::CaseInsensitive) == 0)
                p.i += int(e.text.size());
            continue;
        }
        if (e.kind == El::FM || e.kind == El::FX)
            continue;
        // Input that ends early keeps the defaults for the remaining fields.
        if (p.i >= text.size())
            break; // Oracle accepts input that ends before the mask
        p.skipSeparators();
        switch (e.kind) {
        case El::YYYY: year = p.number(4); break;
        case El::RRRR: {
            const int start = p.i;
            year = p.number(4);
            // Two or fewer digits place the year by a pivot: 49 gives 2049 and 50 gives 1950. Four
            // digits stand as written.
            if (p.i - start <= 2)
                year += year < 50 ? 2000 : 1900;
            break;
        }
        case El::YYY: year = today.year() / 1000 * 1000 + p.number(3); break;
        // The missing leading digits come from the current year: YY "24" read during 2025 gives
        // 2024.
        case El::YY: year = today.year() / 100 * 100 + p.number(2); break;
        case El::Y: year = today.year() / 10 * 10 + p.number(1); break;
        case El::RR: {
            const int start = p.i;
            year = p.number(4);
            if (p.i - start <= 2)
                year += year < 50 ? 2000 : 1900;
            break;
        }
        case El::MM: month = p.number(2); break;
        case El::MON: month = p.monthName(false); break;
        case El::MONTH: month = p.monthName(true); break;
        case El::DD: day = p.number(2); break;
        // A day of year replaces the month and day at the end.
        case El::DDD: dayOfYear = p.number(3); break;
        case El::HH24: hour = p.number(2); break;
        case El::HH12: hour = p.number(2); break;
        case El::MI: minute = p.number(2); break;
        case El::SS: second = p.number(2); break;
        // 45296 seconds gives 12:34:56.
        case El::SSSSS: {
            const int secs = p.number(5);
            hour = secs / 3600;
            minute = secs / 60 % 60;
            second = secs % 60;
            break;
        }
        // Only the first letter decides PM; the letters and dots that follow are skipped.
        case El::AM: {
            hasAmPm = true;
            const QString rest = text.mid(p.i).toUpper();
            pm = rest.startsWith(u'P');
            while (p.i < text.size() && (text[p.i].isLetter() || text[p.i] == u'.'))
                ++p.i;
            break;
        }
        case El::J: {
            const QDate jd = QDate::fromJulianDay(p.number(7));
            year = jd.year();
            month = jd.month();
            day = jd.day();
            break;
        }
        // DY, DAY, D, Q and WW have their word skipped and set nothing.
        default:
            // Day names, quarters and weeks carry no date of their own.
            while (p.i < text.size() && text[p.i].isLetterOrNumber())
                ++p.i;
            break;
        }
    }
    p.skipBlanks();
    // Non-blank input left after the mask is an error.
    if (p.i < text.size())
        throw DbError(QStringLiteral(
            "ORA-01830: date format picture ends before converting entire input string"));
    if (hasAmPm) {
        if (hour < 1 || hour > 12)
            throw DbError(QStringLiteral("ORA-01849: hour must be between 1 and 12"));
        // 12 AM gives 0, 12 PM stays 12, and 1 PM gives 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (month < 1 || month > 12)
        throw DbError(QStringLiteral("ORA-01843: not a valid month"));
    if (year < 1 || year > 9999)
        throw DbError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    QDate date;
    if (dayOfYear > 0) {
        date = QDate(year, 1, 1).addDays(dayOfYear - 1);
        // A day of year past the year's end rolls into the next year and is caught here: 366 in a
        // non-leap year fails.
        if (date.year() != year)
            throw DbError(QStringLiteral("ORA-01848: day of year must be between 1 and 365 (366 for leap year)"));
    } else {
        date = QDate(year, month, day);
        // QDate rejects impossible days such as 31/02.
        if (!date.isValid())
            throw DbError(QStringLiteral(
                "ORA-01847: day of month must be between 1 and last day of month"));
    }
    if (hour < 0 || hour > 23)
        throw DbError(QStringLiteral("ORA-01850: hour must be between 0 and 23"));
    if (minute < 0 || minute > 59)
        throw DbError(QStringLiteral("ORA-01851: minutes must be between 0 and 59"));
    if (second < 0 || second > 59)
        throw DbError(QStringLiteral("ORA-01852: seconds must be between 0 and 59"));
    return QDateTime(date, QTime(hour, minute, second));
}

} // namespace etq::db
