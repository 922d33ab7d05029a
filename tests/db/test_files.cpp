// The files of an embedded database: private to their owner when made, reported when
// found open to others, and never made by merely opening a directory.
#include "DbTestSupport.h"

#include "db/DbError.h"
#include "db/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace etq::db;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

TEST(DbFiles, ANewDatabaseIsPrivateWithItsWalFilesAndLaterSchemas)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("banco"));
    auto c = Connection::createEmbedded(dir);
    c->execute(QStringLiteral("CREATE TABLE ORBIS.T (X NUMBER)"));
    c->execute(QStringLiteral("CREATE SEQUENCE ORBIS.SQ_T"));
    c->execute(QStringLiteral("INSERT INTO ORBIS.T VALUES (ORBIS.SQ_T.NEXTVAL)"));
    auto other = Connection::openEmbedded(dir);
    other->execute(QStringLiteral("CREATE TABLE ORBIS_PCP.U (X NUMBER)")); // a schema made later
    EXPECT_EQ(modeOf(dir), mode_t(0700));
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    QStringList names;
    for (const QFileInfo& f : files) {
        names << f.fileName();
        EXPECT_EQ(modeOf(f.absoluteFilePath()), mode_t(0600)) << f.fileName().toStdString();
    }
    for (const char* expected : {"main.db", "ORBIS.db", "ORBIS.db-wal", "ORBIS_PCP.db", "sequences.sqlite"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected << " in " << names.join(' ').toStdString();
    EXPECT_TRUE(openToOthers(dir).isEmpty());
}

TEST(DbFiles, OpeningADatabaseOthersCanReadWarnsOnceNamingTheFiles)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("banco"));
    Connection::createEmbedded(dir)->execute(QStringLiteral("CREATE TABLE ORBIS.T (X NUMBER)"));
    const QString orbis = QDir(dir).filePath(QStringLiteral("ORBIS.db"));
    ::chmod(QFile::encodeName(orbis).constData(), 0644);
    // A label file a printer port writes beside the database is not one of its files.
    const QString etiqueta = QDir(dir).filePath(QStringLiteral("impressora.txt"));
    QFile arquivo(etiqueta);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ::chmod(QFile::encodeName(etiqueta).constData(), 0644);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    Connection::openEmbedded(dir);
    Connection::openEmbedded(dir);
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.front().contains(orbis)) << warnings.front().toStdString();
    EXPECT_FALSE(warnings.front().contains(QDir(dir).filePath(QStringLiteral("main.db"))));
    EXPECT_EQ(openToOthers(dir), QStringList{orbis});
}

TEST(DbFiles, OpeningADirectoryThatIsNotADatabaseCreatesNothing)
{
    QTemporaryDir tmp;
    const QString missing = tmp.filePath(QStringLiteral("nao-existe"));
    EXPECT_THROW(Connection::openEmbedded(missing), DbError);
    EXPECT_FALSE(QFileInfo::exists(missing));
    const QString empty = tmp.filePath(QStringLiteral("vazio"));
    ASSERT_TRUE(QDir().mkpath(empty));
    try {
        Connection::openEmbedded(empty);
        ADD_FAILURE() << "opened a directory without a database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("not a database"))) << e.text().toStdString();
    }
    EXPECT_TRUE(QDir(empty).isEmpty());
}

} // namespace
