/*
 * Runs a private PostgreSQL 15 server for the tests and hands out databases on it. instance()
 * keeps one PgCluster per process under a mutex: it reuses the cluster in the folder named by
 * ETQ_TEST_PG_DIR when that folder holds a "location" file, else start() builds one in a random
 * /tmp folder, which the destructor stops and removes. start() leaves the connection string and
 * admin password in files that instance() reads back, and prepares ETQ_TEMPLATE, the template that
 * database() and freshDatabase() copy and dropDatabase() removes copies of. A failed start is
 * remembered, so later calls return null without trying again.
 */
#include "support/PgCluster.h"

#include "db/DbError.h"
#include "db/postgres/PgBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

#include <mutex>

namespace etq::test {

namespace {

// Ends with a slash so program names are appended directly; start() checks for initdb here before
// anything else.
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

QString readFile(const QString& path)
{
    QFile f(path);
    // An empty string when the file cannot be opened; instance() treats an empty location or
    // password as an incomplete cluster.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // False when the file cannot be opened or fewer bytes than given were written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Runs a server program, as "postgres" when we are root. Returns the error text.
QString runServerTool(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // As root the tool runs under the postgres user, who owns the folders that giveToPostgres
    // handed over.
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), kBin + program} + args);
    else
        p.start(kBin + program, args);
    // An empty result means success; merged channels let the failure text carry both stdout and
    // stderr.
    if (!p.waitForStarted(10000))
        return QStringLiteral("%1 did not start: %2").arg(program, p.errorString());
    // A tool still running after the timeout is killed so no stray server tool outlives the call.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        return QStringLiteral("%1 did not finish in time").arg(program);
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()).trimmed());
    return {};
}

bool giveToPostgres(const QString& path)
{
    // Without root the running user already owns the files and runs the tools, so there is nothing
    // to change.
    if (geteuid() != 0)
        return true;
    const passwd* pw = getpwnam("postgres");
    if (!pw)
        return false;
    return chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}
std::unique_ptr<PgCluster>& instancePtr()
{
    static std::unique_ptr<PgCluster> p;
    return p;
}
QString& failureText()
{
    static QString s;
    return s;
}

} // namespace

QString PgCluster::start(const QString& dir)
{
    if (!QFileInfo::exists(kBin + QStringLiteral("initdb")))
        return QStringLiteral("PostgreSQL 15 is not installed (%1initdb is missing; package postgresql-15)").arg(kBin);
    if (geteuid() == 0 && !getpwnam("postgres"))
        return QStringLiteral("running as root and there is no \"postgres\" user to run the server as");
    if (!QDir().mkpath(dir))
        return QStringLiteral("cannot create %1").arg(dir);
    // Owner-only access for the cluster folder.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!giveToPostgres(dir))
        return QStringLiteral("cannot give %1 to the postgres user").arg(dir);
    // Two random 64-bit numbers written in base 36 and joined.
    const QByteArray password = QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                                QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const QString pwfile = dir + QStringLiteral("/pwfile");
    // The password reaches initdb only through this file, which is removed at once whether initdb
    // succeeded or not.
    if (!writeFile(pwfile, password + '\n') || !giveToPostgres(pwfile))
        return QStringLiteral("cannot write %1").arg(pwfile);
    QString error = runServerTool(QStringLiteral("initdb"),
                                  {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-U"), adminUser(),
                                   QStringLiteral("--pwfile=") + pwfile, QStringLiteral("--auth=scram-sha-256"),
                                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                                   QStringLiteral("--no-sync")});
    QFile::remove(pwfile);
    if (!error.isEmpty())
        return error;
    // The tests' server: a socket in the directory only, no durability (the data is thrown away).
    const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off -c max_connections=200 "
                                           "-c shared_buffers=64MB")
                                .arg(dir);
    error = runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir + QStringLiteral("/data"),
                                                     QStringLiteral("-o"), options, QStringLiteral("-l"),
                                                     dir + QStringLiteral("/server.log"), QStringLiteral("-w"),
                                                     QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
    if (!error.isEmpty())
        return error + QStringLiteral("\n") + readFile(dir + QStringLiteral("/server.log"));
    // libpq reads a host starting with a slash as a socket folder; with listen_addresses empty the
    // socket is the only way in, and the port picks the socket's file name.
    const QString server = QStringLiteral("host=%1 port=5432").arg(dir);
    if (!writeFile(dir + QStringLiteral("/admin-password"), password) ||
        !writeFile(dir + QStringLiteral("/location"), server.toUtf8()))
        return QStringLiteral("cannot write the cluster's files in %1").arg(dir);
    // Only the owner may read the stored admin password.
    QFile::setPermissions(dir + QStringLiteral("/admin-password"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The template every test database is copied from: Oracle's SQL prepared once.
    try {
        auto admin = db::Connection::open(server + QStringLiteral(" dbname=postgres"), adminUser(),
                                          QString::fromUtf8(password));
        // The unquoted name is folded to lower case by PostgreSQL, hence etq_template below.
        admin->execute(QStringLiteral("CREATE DATABASE ETQ_TEMPLATE"));
        admin.reset();
        auto t = db::Connection::open(server + QStringLiteral(" dbname=etq_template"), adminUser(),
                                      QString::fromUtf8(password));
        // Every database later created from this template starts with what this call sets up.
        db::preparePostgresDatabase(*t);
    } catch (const db::DbError& e) {
        return QStringLiteral("cannot prepare the template database: %1").arg(e.text());
    }
    return {};
}

QString PgCluster::stop(const QString& dir)
{
    QString error;
    // pg_ctl runs only when a postmaster.pid shows a server may be up; the folder is removed even
    // if stopping fails.
    if (QFileInfo::exists(dir + QStringLiteral("/data/postmaster.pid")))
        error = runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir + QStringLiteral("/data"),
                                                         QStringLiteral("-m"), QStringLiteral("immediate"),
                                                         QStringLiteral("-w"), QStringLiteral("stop")});
    QDir(dir).removeRecursively();
    return error;
}

PgCluster* PgCluster::instance()
{
    std::lock_guard lock(instanceMutex());
    auto& p = instancePtr();
    if (p)
        return p.get();
    // A cluster that failed once is not retried; failure() gives the reason.
    if (!failureText().isEmpty())
        return nullptr;
    std::unique_ptr<PgCluster> c(new PgCluster);
    const QString shared = qEnvironmentVariable("ETQ_TEST_PG_DIR");
    // A shared cluster is used as found: only the other branch sets owned_, so the destructor
    // stops only clusters this process started.
    if (!shared.isEmpty() && QFileInfo::exists(shared + QStringLiteral("/location"))) {
        c->dir_ = shared;
    } else {
        // For example "/tmp/etq-pg-" followed by the first 12 hex digits of a new UUID.
        c->dir_ = QStringLiteral("/tmp/etq-pg-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        c->owned_ = true;
        const QString error = start(c->dir_);
        if (!error.isEmpty()) {
            failureText() = QStringLiteral("the private PostgreSQL cluster did not start: ") + error;
            // Removes whatever the failed start left in the folder.
            stop(c->dir_);
            return nullptr;
        }
    }
    c->server_ = readFile(c->dir_ + QStringLiteral("/location"));
    c->password_ = readFile(c->dir_ + QStringLiteral("/admin-password"));
    if (c->server_.isEmpty() || c->password_.isEmpty()) {
        failureText() = QStringLiteral("the PostgreSQL cluster in %1 is incomplete").arg(c->dir_);
        // c is destroyed on return; when this process started the cluster, its destructor stops
        // it.
        return nullptr;
    }
    p = std::move(c);
    return p.get();
}

QString PgCluster::failure()
{
    std::lock_guard lock(instanceMutex());
    return failureText();
}

PgCluster::~PgCluster()
{
    if (owned_)
        stop(dir_);
}

std::shared_ptr<db::Connection> PgCluster::connectAdmin(const QString& location) const
{
    return db::Connection::open(location, adminUser(), password_);
}

QString PgCluster::database(const QString& name)
{
    // Names go unquoted into SQL, where PostgreSQL folds them to lower case, so the catalog check
    // below must compare the lowered name.
    const QString lower = name.toLower();
    const QString location = server_ + QStringLiteral(" dbname=") + lower;
    auto admin = connectAdmin(server_ + QStringLiteral(" dbname=postgres"));
    auto* pg = dynamic_cast<db::PgBackend*>(&admin->backend());
    std::lock_guard lock(admin->lock());
    // Several test processes may ask for the same database at once: one creates it.
    pg->executeNative(QStringLiteral("SELECT pg_advisory_lock(764302)"));
    try {
        if (pg->queryNative(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {lower}).empty())
            pg->executeNative(QStringLiteral("CREATE DATABASE %1 TEMPLATE etq_template").arg(lower));
    } catch (...) {
        // The lock is released before the error propagates, so other processes are not left
        // waiting.
        pg->executeNative(QStringLiteral("SELECT pg_advisory_unlock(764302)"));
        throw;
    }
    pg->executeNative(QStringLiteral("SELECT pg_advisory_unlock(764302)"));
    return location;
}

QString PgCluster::freshDatabase(const QString& prefix)
{
    // For prefix "LABELS" this asks for "LABELS_" plus 10 hex digits, which database() lowers.
    return database(prefix + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(10));
}

void PgCluster::dropDatabase(const QString& location)
{
    // A location from database() looks like "host=/tmp/etq-pg-x port=5432 dbname=labels_ab"; one
    // without dbname= is ignored.
    const int at = int(location.indexOf(QLatin1String("dbname=")));
    if (at < 0)
        return;
    // Skips the seven characters of "dbname=" and takes up to the next space, giving "labels_ab"
    // in the example.
    const QString name = location.mid(at + 7).section(u' ', 0, 0);
    auto admin = connectAdmin(server_ + QStringLiteral(" dbname=postgres"));
    auto* pg = dynamic_cast<db::PgBackend*>(&admin->backend());
    std::lock_guard lock(admin->lock());
    // FORCE ends other sessions still connected to it; IF EXISTS makes a second drop harmless.
    pg->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

} // namespace etq::test
