#pragma once
// The files of an embedded database hold the plant's production records and the users'
// password hashes: only their owner may read or write them. A database made here is
// private (directory 0700, files 0600; SQLite gives its WAL and shared-memory files the
// mode of the database file they belong to); one found open to others is reported.
#include <QString>
#include <QStringList>

namespace etq::db {

// Makes the directory 0700 and every file in it 0600.
void makePrivate(const QString& directory);

// The directory and the database's files in it (schemas, sequences, their WAL,
// shared-memory and journal files) that users other than the owner may read or write.
QStringList openToOthers(const QString& directory);

// Warns (qWarning) once per directory and process when openToOthers() is not empty,
// naming the files.
void warnIfOpenToOthers(const QString& directory);

} // namespace etq::db
