/*
 * Sets and checks POSIX permissions on an embedded database's directory and files. makePrivate
 * chmods the directory and every file in it. openToOthers lstats the directory and only the files
 * matching SQLite's name patterns, and collects those with any group or other bit set.
 * warnIfOpenToOthers uses that list and keeps a process-wide set of directories already reported,
 * so each directory warns at most once.
 */
#include "db/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <sys/stat.h>

namespace etq::db {

namespace {

// Any group or other bit counts as open, whether read, write or execute.
constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

bool isOpen(const QString& path)
{
    struct stat st {};
    // lstat describes a symbolic link itself rather than its target. A path that cannot be
    // examined is not reported.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & kOthers) != 0;
}

// The files SQLite keeps for the database: its schemas, the sequences and their
// write-ahead logs, shared-memory indexes and rollback journals. Anything else in the
// directory (a demo printer's label file, say) is not the database's to judge.
QStringList databaseFiles()
{
    QStringList patterns;
    // Builds eight patterns: "*.db" and "*.sqlite", each bare and with "-wal", "-shm" or
    // "-journal", such as "*.db-wal".
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        for (const char* kind : {"*.db", "*.sqlite"})
            patterns << QLatin1String(kind) + QLatin1String(suffix);
    return patterns;
}

} // namespace

void makePrivate(const QString& directory)
{
    const QDir dir(directory);
    ::chmod(QFile::encodeName(dir.absolutePath()).constData(), S_IRWXU);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        ::chmod(QFile::encodeName(fi.absoluteFilePath()).constData(), S_IRUSR | S_IWUSR);
}

QStringList openToOthers(const QString& directory)
{
    const QDir dir(directory);
    QStringList open;
    if (isOpen(dir.absolutePath()))
        open << dir.absolutePath();
    for (const QFileInfo& fi : dir.entryInfoList(databaseFiles(), QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isOpen(fi.absoluteFilePath()))
            open << fi.absoluteFilePath();
    return open;
}

void warnIfOpenToOthers(const QString& directory)
{
    const QStringList open = openToOthers(directory);
    if (open.isEmpty())
        return;
    // The set is static and shared by every thread, hence the mutex. It is keyed by absolute path.
    static QMutex mutex;
    static QSet<QString> warned;
    {
        QMutexLocker lock(&mutex);
        const QString key = QDir(directory).absolutePath();
        if (warned.contains(key))
            return;
        warned.insert(key);
    }
    qWarning("Warning: other users of this machine may read or change the database %s: %s "
             "(make the directory 0700 and its files 0600)",
             qPrintable(QDir(directory).absolutePath()), qPrintable(open.join(QStringLiteral(", "))));
}

} // namespace etq::db
