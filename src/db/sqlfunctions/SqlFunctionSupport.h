#pragma once
// What every SQL function on SQLite shares: Oracle's implicit conversions of the arguments
// (NULL and the empty text are the same thing, as in Oracle), the ways a result is set,
// the guard that turns a C++ exception into the statement's error, and the tables by which
// each family of functions (SqliteFunctions.cpp lists them) registers itself.
#include "db/DbError.h"

#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <exception>
#include <span>

namespace etq::db {

class SqliteBackend;

namespace sqlfn {

using Args = sqlite3_value**;

bool isNull(sqlite3_value* v);
bool isNumeric(sqlite3_value* v);
QString rawText(sqlite3_value* v);
double numberFromInteger(sqlite3_value* v);
// Oracle's implicit conversion to a number.
double num(sqlite3_value* v);
// Oracle's implicit conversion to text.
QString text(sqlite3_value* v);
// A date argument: a day number, or a text in the session's date format.
double dateArg(sqlite3_value* v);
QVariant toVariant(sqlite3_value* v);

void resultText(sqlite3_context* ctx, const QString& s);
void resultNumber(sqlite3_context* ctx, double d);
void resultVariant(sqlite3_context* ctx, const QVariant& v);

SqliteBackend& backendOf(sqlite3_context* ctx);

struct FunctionEntry {
    const char* name;
    int argc;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, Args);
};

void registerFunctions(sqlite3* db, SqliteBackend* backend, std::span<const FunctionEntry> functions);

// Every function body runs inside this guard: a C++ exception becomes the statement's error.
template <typename F>
void guarded(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        const QByteArray b = e.text().toUtf8();
        sqlite3_result_error(ctx, b.constData(), int(b.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unexpected error in a database function", -1);
    }
}

#define ORA_FN(name) void name(sqlite3_context* ctx, int argc, Args argv)

// TRUNC and ROUND of a date (DateFunctions.cpp): the day number for a format.
double truncDate(double day, const QString& fmtIn);
double roundDate(double day, const QString& fmtIn);

// The families (one file each).
void registerComparisonFunctions(sqlite3* db, SqliteBackend* backend);
void registerNumberFunctions(sqlite3* db, SqliteBackend* backend);
void registerConversionFunctions(sqlite3* db, SqliteBackend* backend);
void registerTextFunctions(sqlite3* db, SqliteBackend* backend);
void registerDateFunctions(sqlite3* db, SqliteBackend* backend);
void registerSessionFunctions(sqlite3* db, SqliteBackend* backend);

} // namespace sqlfn

} // namespace etq::db
