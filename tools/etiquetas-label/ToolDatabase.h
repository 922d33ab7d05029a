#pragma once
// Opening a station database for a support tool: the embedded database in a directory,
// logged in as a database user, with the host's routines, as the "Data_Base" component
// the module's code runs its SQL on.
//
// The password never comes from the command line (other users of the machine can read
// it there): --password-stdin reads the first line of standard input, else the
// environment variable ETIQUETAS_SQL_PASSWORD, else the terminal is asked without echo.
#include "db/Connection.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace etq::labeltool {

struct DatabaseOptions {
    QString diretorio;       // --db
    QString usuario;         // --user
    bool senhaEntrada = false; // --password-stdin
};

// Takes --db, --user and --password-stdin out of `args`; returns false with a message in
// `erro` when one is malformed, or when --password is given.
bool readDatabaseOptions(QStringList& args, DatabaseOptions& opcoes, QString& erro);

class ToolDatabase {
public:
    // Throws db::DbError when the database cannot be opened or the login fails.
    explicit ToolDatabase(const DatabaseOptions& opcoes);
    ~ToolDatabase();
    db::Database& database() { return *database_; }

private:
    std::shared_ptr<db::Connection> connection_;
    std::unique_ptr<db::Database> database_;
};

} // namespace etq::labeltool
