#pragma once
// A named database component. Queries find their database by name ("Data_Base",
// compared ignoring case). The component either adopts a connection that somebody
// else owns (the host's, through DBSync) or opens one of its own from its parameters.
#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace etq::db {

class Query;

class Database {
public:
    explicit Database(const QString& name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The registered component of that name (case-insensitive), or nullptr.
    static Database* find(const QString& name);

    QString name() const { return name_; }

    // Parameter lines "NAME=VALUE". The list can only be replaced while disconnected.
    QStringList params() const { return params_; }
    void setParams(const QStringList& lines);
    // Value of a parameter by name (case-insensitive); empty when absent.
    QString param(const QString& name) const;

    // Uses a connection owned by somebody else. Disconnecting forgets it and never closes it.
    // Closes the open queries and drops the connection in use first.
    void adopt(Connection* connection);
    // Opens a connection of its own from the parameters: "PATH" (or "DATABASE NAME"; a
    // "postgresql://" URI names a server), or "HOST", "PORT" and "DATABASE" of a server,
    // "USER NAME" (or "USERNAME") and "PASSWORD". Runs afterConnect when set.
    // Without a location parameter the location of the alias's connection is used (a login
    // check opens a second connection "through the same alias").
    void connect();
    // Closes every open query, then forgets (adopted) or closes (own) the connection.
    void disconnect();
    bool connected() const { return current_ != nullptr; }

    // The connection in use; throws DbError when not connected.
    Connection& connection() const;

    // Closes every open query of this database.
    void closeDatasets();

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    std::function<void(Database&)> afterConnect;

    // The alias ("Data_Base" unless set) whose connection's location connect() falls back to.
    QString aliasName() const { return aliasName_; }
    void setAliasName(const QString& alias) { aliasName_ = alias; }

private:
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);

    QString name_;
    QString aliasName_ = QStringLiteral("Data_Base");
    QStringList params_;
    std::shared_ptr<Connection> owned_;
    Connection* current_ = nullptr;
    std::vector<Query*> queries_;
    mutable std::recursive_mutex queriesMutex_;
};

} // namespace etq::db
