#pragma once
// Rewriting a query's SQL text: plain replacement, and switching optional blocks that are
// written between tagged comment markers.
//
// For a tag T a block is either active,   /*T(I)*/ ... /*T(F)*/   (the SQL between runs),
// or inactive,                            /*T(R) ... T(R)*/       (one comment).
// Inside an inactive block every parameter colon is doubled so that the query does not
// take it for a parameter.
#include <QString>
#include <QStringList>

namespace etq::db {
class Query;
}

namespace etq::session {

// Replaces every occurrence of `busca` (exact, case-sensitive), scanning from the left;
// replacements are not scanned again. An empty `busca` leaves the text unchanged.
QString SubstituiTexto(const QString& texto, const QString& busca, const QString& substituto);

// SubstituiTexto on every line of the query's SQL, each line written back in place. Both
// texts must be names (isSqlName, session/SqlName.h), else SessionError: what a caller puts
// into a statement this way is a table or column name of the program, never a value.
void SubstituiTextoSQL(db::Query& query, const QString& busca, const QString& substituto);

// The text transformation behind AlternaBlocosSQL, for callers and tests that hold a text.
QString AlternaBlocosTexto(const QString& sql, const QStringList& tags, bool ativar);

// Switches every block of each tag on (ativar) or off, then writes the SQL back into the
// query, which closes it and rebuilds its parameters; parameters still present keep their
// values, so a caller may set values between two calls.
void AlternaBlocosSQL(db::Query& query, const QStringList& tags, bool ativar);

} // namespace etq::session
