// etiquetas-sql: a SQL shell on the station's database layer, for support staff who need
// to look into the embedded database. Statements run in the order given, on one
// connection; the first failure ends the run with exit status 1.
// A password never comes from the command line (other users of the machine can read it
// there): it is typed without echo, piped (--password-stdin) or in ETIQUETAS_SQL_PASSWORD.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleFormat.h"
#include "db/PasswordHash.h"
#include "db/SqlScript.h"
#include "host/PasswordInput.h"
#include "host/HostRoutines.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace {

void usage()
{
    std::cerr << "usage: etiquetas-sql --db DIR|:memory:|postgresql://... [--user U [--password-stdin]] [--atomic]\n"
                 "                     [--busy-timeout MS] [--no-host-routines] [-c SQL]... [-f FILE]...\n"
                 "  A FILE holds statements separated by lines with a single \"/\" or by \";\" at line end.\n"
                 "  A database with users needs --user. The password is read from the first line of\n"
                 "  standard input with --password-stdin, else from ETIQUETAS_SQL_PASSWORD, else typed\n"
                 "  on the terminal without echo; never from the command line.\n"
                 "  --atomic runs every statement in one transaction: all of them take effect or none.\n"
                 "  --busy-timeout: how long to wait for another session's lock (default 10000 ms; on\n"
                 "  PostgreSQL it sets the session's lock_timeout, else the server's setting holds).\n"
                 "  On a host database the host's routines (ORBIS.SET_NLS_PARAMETERS, PKG_...) are registered,\n"
                 "  as the host program has them; --no-host-routines leaves them out.\n";
}

// NULL is printed as \N so it stays apart from an empty string. Dates use a fixed format with no
// zone, doubles go through plainNumberText, byte arrays are printed as hex, and any other type
// uses QVariant's own text.
QString cell(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\\N");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return etq::db::plainNumberText(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

// A host database holds the host's settings table. (Not the users table: session SQL may
// not read that one.)
bool isHostDatabase(etq::db::Connection& connection)
{
    // WHERE 1 = 0 returns no rows, so the query only checks that the table can be read; any
    // DbError, whatever its cause, counts as not a host database.
    try {
        connection.execute(QStringLiteral("SELECT 1 FROM ORBIS.CONFIG_ORBIS WHERE 1 = 0"));
        return true;
    } catch (const etq::db::DbError&) {
        return false;
    }
}

// One -c or -f argument: file means text is a path to read, else text is one statement. Steps keep
// command-line order, mixing -c and -f.
struct Step {
    bool file;
    QString text;
};

} // namespace

int main(int argc, char** argv)
{
    QString location, user, password;
    bool passwordStdin = false;
    bool atomic = false;
    // -1 means the option was not given, and the connection's own wait is then left unchanged.
    int busyTimeout = -1;
    bool hostRoutines = true;
    std::vector<Step> steps;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Reads the value after an option; an option with no value at the end shows usage and
        // exits with status 2.
        auto next = [&]() -> QString {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--db"))
            location = next();
        else if (arg == QLatin1String("--user"))
            user = next();
        else if (arg == QLatin1String("--password") || arg.startsWith(QLatin1String("--password="))) {
            std::cerr << "etiquetas-sql: a password on the command line is refused (other users can read it there).\n"
                         "  Pipe it with --password-stdin, set ETIQUETAS_SQL_PASSWORD, or type it when asked.\n";
            return 2;
        } else if (arg == QLatin1String("--password-stdin"))
            passwordStdin = true;
        else if (arg == QLatin1String("--atomic"))
            atomic = true;
        else if (arg == QLatin1String("--busy-timeout")) {
            bool ok = false;
            busyTimeout = next().toInt(&ok);
            // A non-number or a negative timeout is a usage error; 0 is accepted.
            if (!ok || busyTimeout < 0) {
                usage();
                return 2;
            }
        } else if (arg == QLatin1String("--no-host-routines"))
            hostRoutines = false;
        else if (arg == QLatin1String("-c"))
            steps.push_back({false, next()});
        else if (arg == QLatin1String("-f"))
            steps.push_back({true, next()});
        else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (location.isEmpty()) {
        usage();
        return 2;
    }
    // Without --user no password is read at all, so --password-stdin alone is refused.
    if (passwordStdin && user.isEmpty()) {
        std::cerr << "etiquetas-sql: --password-stdin needs --user.\n";
        return 2;
    }
    // Password sources in order: piped standard input with --password-stdin, then
    // ETIQUETAS_SQL_PASSWORD, then a prompt without echo when standard input is a terminal. With
    // none of them it exits with 2.
    if (!user.isEmpty()) {
        std::optional<QString> typed;
        if (passwordStdin) {
            if (isatty(STDIN_FILENO)) {
                std::cerr << "etiquetas-sql: --password-stdin reads a pipe or a file, not the terminal.\n";
                return 2;
            }
            // With an empty prompt nothing is asked; the password comes from the pipe or file on
            // standard input.
            typed = etq::host::readPassword(QString());
        } else if (qEnvironmentVariableIsSet("ETIQUETAS_SQL_PASSWORD")) {
            typed = etq::db::passwordFromUtf8(qgetenv("ETIQUETAS_SQL_PASSWORD"));
        } else if (isatty(STDIN_FILENO)) {
            typed = etq::host::readPassword(QStringLiteral("Password for %1: ").arg(user.toUpper()));
        } else {
            std::cerr << "etiquetas-sql: no password: use --password-stdin or ETIQUETAS_SQL_PASSWORD.\n";
            return 2;
        }
        if (!typed) {
            std::cerr << "etiquetas-sql: no password read (or it is not valid UTF-8).\n";
            return 2;
        }
        // The password is copied out and the optional is wiped at once. The copy is wiped after
        // the connection opens or in the error handler.
        password = *typed;
        etq::db::wipe(*typed);
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    std::shared_ptr<etq::db::Connection> connection;
    try {
        connection = etq::db::Connection::open(location, user, password);
        etq::db::wipe(password);
        if (busyTimeout >= 0)
            connection->setBusyTimeout(busyTimeout);
        // The host check runs before --atomic starts the transaction, so its probe query stays
        // outside it.
        if (hostRoutines && isHostDatabase(*connection))
            etq::host::registerHostRoutines(*connection);
        if (atomic)
            connection->startTransaction();
        for (const Step& step : steps) {
            QStringList statements;
            if (step.file) {
                // An unreadable file ends the run with status 1 directly, without going through
                // the error handler below.
                QFile f(step.text);
                if (!f.open(QIODevice::ReadOnly)) {
                    err << "Cannot read " << step.text << ": " << f.errorString() << "\n";
                    return 1;
                }
                // The file is read as UTF-8 and split on lines holding only "/" or on ";" at line
                // end.
                statements = etq::db::splitSqlScript(QString::fromUtf8(f.readAll()));
            } else {
                statements << step.text;
            }
            for (const QString& sql : statements) {
                const etq::db::ResultSet rs = connection->execute(sql);
                // Statements that return no columns, such as INSERT or UPDATE, print nothing.
                if (rs.columns.empty())
                    continue;
                QStringList header;
                for (const auto& c : rs.columns)
                    header << c.name;
                // Output is a tab-separated header line followed by one tab-separated line per
                // row.
                out << header.join(QLatin1Char('\t')) << "\n";
                for (const auto& row : rs.rows) {
                    QStringList cells;
                    for (const QVariant& v : row)
                        cells << cell(v);
                    out << cells.join(QLatin1Char('\t')) << "\n";
                }
                // Flushing after each statement keeps the results of earlier statements visible
                // when a later one fails.
                out.flush();
                // Checked after every statement because a COMMIT, ROLLBACK or DDL inside the run
                // would end the single transaction that --atomic needs.
                if (atomic && !connection->inTransaction())
                    throw etq::db::DbError(QStringLiteral(
                        "--atomic: the statement ended the transaction (COMMIT, ROLLBACK or DDL): \"%1\"")
                                               .arg(sql.simplified().left(80)));
            }
        }
        if (atomic)
            connection->commit();
    } catch (const etq::db::DbError& e) {
        etq::db::wipe(password);
        out.flush();
        // Rolls back only if a transaction is still open. After a failed open, connection is null
        // and only the error is printed.
        if (atomic && connection && connection->inTransaction()) {
            connection->rollback();
            err << e.text() << "\n" << "Nothing was changed (--atomic).\n";
        } else {
            err << e.text() << "\n";
        }
        return 1;
    }
    return 0;
}
