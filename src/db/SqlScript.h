#pragma once
// Splits a SQL script into statements: a line holding only "/" ends a statement, and so
// does a ";" at the end of a line outside BEGIN ... END blocks. A block keeps its own
// "END;"; a plain statement loses the ";".
#include <QString>
#include <QStringList>

namespace etq::db {

QStringList splitSqlScript(const QString& script);

} // namespace etq::db
