#pragma once
// A private PostgreSQL 15 cluster for the server backend's tests: initdb in a temporary
// directory, the server listening only on a Unix socket there (no TCP), logins by
// scram-sha-256. PostgreSQL refuses to run as root, so under root the server runs as the
// unprivileged "postgres" user, which owns the directory.
//
// CTest starts one cluster for the whole run (the fixture test "postgres_cluster", with
// etq-test-pg-cluster start/stop) and the test programs find it through ETQ_TEST_PG_DIR;
// a test program started by hand, without it, starts a cluster of its own and stops it
// when it ends.
//
//     auto* pg = etq::test::PgCluster::instance();   // nullptr: PgCluster::failure() says why
//     auto admin = pg->connectAdmin(pg->database("dialect"));
#include "db/Connection.h"

#include <QString>

#include <memory>

namespace etq::test {

class PgCluster {
public:
    // The cluster of this test run, started on first use; nullptr when it cannot start.
    static PgCluster* instance();
    static QString failure();

    // Starts a cluster in dir (created, must not exist) and leaves it running; the files
    // "location" and "admin-password" in dir let other processes use it. Returns an error
    // text, empty on success.
    static QString start(const QString& dir);
    static QString stop(const QString& dir);

    // The passwords every demo plant made on the cluster gives its users. Roles belong to
    // the cluster, not to a database: a plant made with other passwords would change the
    // users of every other test's plant while that test logs in.
    static QString demoOperatorPassword() { return QStringLiteral("senha-op-servidor"); }
    static QString demoSupervisorPassword() { return QStringLiteral("senha-sup-servidor"); }

    // The superuser role of the cluster and its password (random per cluster).
    static QString adminUser() { return QStringLiteral("ETQ_ADMIN"); }
    QString adminPassword() const { return password_; }
    // "host=DIR port=N": the server, without a database.
    QString server() const { return server_; }
    // The location of database name (created from a template prepared for Oracle SQL when
    // missing; several processes may ask at once).
    QString database(const QString& name);
    // A new database of its own for one test: name plus a unique suffix.
    QString freshDatabase(const QString& prefix);
    std::shared_ptr<db::Connection> connectAdmin(const QString& location) const;
    // Drops a database (its sessions ended first).
    void dropDatabase(const QString& location);

    ~PgCluster();

private:
    PgCluster() = default;
    QString dir_;
    QString server_;
    QString password_;
    bool owned_ = false;
};

} // namespace etq::test
