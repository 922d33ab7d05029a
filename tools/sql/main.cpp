// etiquetas-sql: a SQL shell on the station's database layer, for support staff who need
// to look into the embedded database. Statements run in the order given, on one
// connection; the first failure ends the run with exit status 1.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OracleFormat.h"
#include "db/SqlScript.h"
#include "host/HostRoutines.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

void usage()
{
    std::cerr << "usage: etiquetas-sql --db DIR|:memory:|postgresql://... [--user U [--password P]] [--no-host-routines]\n"
                 "                     [-c SQL]... [-f FILE]...\n"
                 "  A FILE holds statements separated by lines with a single \"/\" or by \";\" at line end.\n"
                 "  On a host database the host's routines (ORBIS.SET_NLS_PARAMETERS, PKG_...) are registered,\n"
                 "  as the host program has them; --no-host-routines leaves them out.\n"
                 "  Without --password the password is read from ETIQUETAS_SQL_PASSWORD.\n";
}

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

// A host database holds the host's users table.
bool isHostDatabase(etq::db::Connection& connection)
{
    try {
        connection.execute(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(QLatin1String(etq::db::kUsersTable)));
        return true;
    } catch (const etq::db::DbError&) {
        return false;
    }
}

struct Step {
    bool file;
    QString text;
};

} // namespace

int main(int argc, char** argv)
{
    QString location, user, password;
    bool passwordGiven = false;
    bool hostRoutines = true;
    std::vector<Step> steps;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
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
        else if (arg == QLatin1String("--password")) {
            password = next();
            passwordGiven = true;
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
    if (!user.isEmpty() && !passwordGiven)
        password = qEnvironmentVariable("ETIQUETAS_SQL_PASSWORD");

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        auto connection = etq::db::Connection::open(location, user, password);
        password.fill(QLatin1Char('\0'));
        if (hostRoutines && isHostDatabase(*connection))
            etq::host::registerHostRoutines(*connection);
        for (const Step& step : steps) {
            QStringList statements;
            if (step.file) {
                QFile f(step.text);
                if (!f.open(QIODevice::ReadOnly)) {
                    err << "Cannot read " << step.text << ": " << f.errorString() << "\n";
                    return 1;
                }
                statements = etq::db::splitSqlScript(QString::fromUtf8(f.readAll()));
            } else {
                statements << step.text;
            }
            for (const QString& sql : statements) {
                const etq::db::ResultSet rs = connection->execute(sql);
                if (rs.columns.empty())
                    continue;
                QStringList header;
                for (const auto& c : rs.columns)
                    header << c.name;
                out << header.join(QLatin1Char('\t')) << "\n";
                for (const auto& row : rs.rows) {
                    QStringList cells;
                    for (const QVariant& v : row)
                        cells << cell(v);
                    out << cells.join(QLatin1Char('\t')) << "\n";
                }
                out.flush();
            }
        }
    } catch (const etq::db::DbError& e) {
        out.flush();
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
