#pragma once
// Runs an anonymous PL/SQL block statement by statement on a connection:
//   BEGIN <statements> [EXCEPTION WHEN OTHERS THEN <statements>] END;
// Statements: host procedure calls (with or without arguments), package variable
// assignments ("pkg.var := expr"), DML, COMMIT, ROLLBACK, NULL, RAISE (inside a
// handler), RAISE_APPLICATION_ERROR and nested blocks. Arguments and assigned values
// are SQL expressions, evaluated on the connection with the block's parameters.
// A block that fails leaves nothing of its own work behind (statement-level atomicity,
// as in Oracle); work it committed stays committed.
#include "db/Param.h"
#include "db/ResultSet.h"

#include <QString>
#include <QVector>

namespace etq::db {

class Connection;
class Backend;

ResultSet runAnonymousBlock(Connection& connection, Backend& backend, const QString& sql,
                            const QVector<Param>& params);

} // namespace etq::db
