/*
 * Creates a new host database, either as an embedded directory or as the host schema inside an
 * existing PostgreSQL database, optionally with the demo plant and its two users. initDatabase
 * checks the options and the demo passwords first, then chooses a route. Server locations go to
 * initServerDatabase, which works inside one transaction. Paths are built in a temporary sibling
 * directory that is renamed onto the name only once the schema and demo data are complete. Every
 * failure reaches the caller as InitError, with a Portuguese text naming the cause.
 */
#include "host/HostInit.h"

#include "db/DbError.h"
#include "db/PrivateFiles.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/Schema.h"
#include "host/ServerDatabase.h"
#include "db/postgres/PgBackend.h"
#include "host/Users.h"
#include "host/demo/DemoPlant.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace etq::host {

namespace {

// Passwords are typed at the station in lower case (the login lower-cases every letter),
// so a password with capitals could never be typed there.
void checkPassword(const QString& user, const QString& password)
{
    // An empty password fails here, before anything is created, whether it came from the file,
    // from the environment or from neither.
    if (password.isEmpty())
        throw InitError(QStringLiteral("A senha do usuário %1 não foi informada (arquivo de configuração "
                                       "ou variável de ambiente).").arg(user));
    // toLower leaves an all-lower-case password unchanged, so any difference means a capital
    // letter: "abc1" passes and "Abc1" fails.
    if (password != password.toLower())
        throw InitError(QStringLiteral("A senha do usuário %1 tem letras maiúsculas; a estação converte "
                                       "o que é digitado para minúsculas.").arg(user));
}

} // namespace

DemoPasswords readDemoPasswords(const QString& settingsFile)
{
    DemoPasswords passwords;
    // A missing or unnamed file leaves both passwords empty for the environment to fill.
    if (!settingsFile.isEmpty() && QFileInfo::exists(settingsFile)) {
        QSettings settings(settingsFile, QSettings::IniFormat);
        passwords.operador = settings.value(QStringLiteral("senhas/operador")).toString();
        passwords.supervisor = settings.value(QStringLiteral("senhas/supervisor")).toString();
    }
    // IsSet means a variable set to an empty value still overrides the file, and checkPassword
    // then rejects the empty password.
    if (qEnvironmentVariableIsSet("ETQ_DEMO_SENHA_OPERADOR"))
        passwords.operador = qEnvironmentVariable("ETQ_DEMO_SENHA_OPERADOR");
    if (qEnvironmentVariableIsSet("ETQ_DEMO_SENHA_SUPERVISOR"))
        passwords.supervisor = qEnvironmentVariable("ETQ_DEMO_SENHA_SUPERVISOR");
    return passwords;
}

QString demoPrinterFile(const QString& directory)
{
    return QDir(directory).absoluteFilePath(QStringLiteral("impressora.txt"));
}

namespace {

// A plant on a PostgreSQL server: the database exists (the server's administrator made it)
// and holds no host schema yet. Everything is made in one transaction, so a failure leaves
// the database as it was.
void initServerDatabase(const InitOptions& options)
{
    std::shared_ptr<db::Connection> connection;
    try {
        // Here options.directory carries the server location, not a file path.
        connection = db::Connection::open(options.directory);
    } catch (const db::DbError& e) {
        throw InitError(QStringLiteral("Não foi possível conectar ao servidor: %1").arg(e.text()));
    }
    try {
        db::preparePostgresDatabase(*connection);
        // An existing orbis_pcp schema stops the init before the transaction begins, so nothing is
        // changed.
        if (scalar(*connection, QStringLiteral(
                "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'orbis_pcp'")).toLongLong() > 0)
            throw InitError(QStringLiteral("O banco de dados já tem o esquema do host; nada foi alterado."));
        connection->startTransaction();
        createSchema(*connection);
        installServerRoutines(*connection);
        registerHostRoutines(*connection);
        if (options.demo) {
            DemoPlantOptions demo;
            demo.workstation = options.workstation.isEmpty() ? thisWorkstationName()
                                                              : options.workstation.toUpper();
            // Unlike the embedded route, the printer file is resolved against the current
            // directory.
            demo.printerFile = QDir::current().absoluteFilePath(QStringLiteral("impressora.txt"));
            createDemoPlant(*connection, demo);
            // Server users get the Interactive hash cost and a true flag; the embedded route uses
            // addUser's defaults.
            addUser(*connection, QString::fromLatin1(kDemoOperator), options.passwords.operador,
                    HashCost::Interactive, true);
            addUser(*connection, QString::fromLatin1(kDemoSupervisor), options.passwords.supervisor,
                    HashCost::Interactive, true);
        }
        connection->commit();
    } catch (const InitError&) {
        // An InitError raised inside the block is rethrown unchanged. Any other exception, DbError
        // included, is wrapped in a new InitError below.
        connection->rollback();
        throw;
    } catch (const std::exception& e) {
        // A failing rollback is swallowed, so the error reported is the one that started the
        // failure.
        try {
            connection->rollback();
        } catch (const db::DbError&) {
        }
        // A DbError supplies its own text; other exceptions supply what().
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        throw InitError(QStringLiteral("Não foi possível criar o banco de dados no servidor: %1")
                            .arg(dbError ? dbError->text() : QString::fromUtf8(e.what())));
    }
}

} // namespace

void initDatabase(const InitOptions& options)
{
    if (options.directory.isEmpty())
        throw InitError(QStringLiteral("Informe o diretório do banco de dados."));
    if (options.demo) {
        checkPassword(QString::fromLatin1(kDemoOperator), options.passwords.operador);
        checkPassword(QString::fromLatin1(kDemoSupervisor), options.passwords.supervisor);
    }
    if (db::isPostgresLocation(options.directory)) {
        initServerDatabase(options);
        return;
    }
    // Relative directories resolve against the current directory, and cleanPath removes "." and
    // ".." parts, so "a/../plant" becomes the current directory plus "/plant".
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(options.directory));
    if (QFileInfo::exists(path))
        throw InitError(QStringLiteral("%1 já existe; nada foi alterado.").arg(path));
    const QFileInfo target(path);
    // mkpath creates any missing parents and also succeeds when they already exist.
    if (!QDir().mkpath(target.absolutePath()))
        throw InitError(QStringLiteral("Não foi possível criar o diretório %1.").arg(target.absolutePath()));

    // The database is built beside its name and renamed into place only when complete: an
    // init that fails or is killed leaves no half-built database under the name.
    QTemporaryDir building(QDir(target.absolutePath()).filePath(QStringLiteral(".") + target.fileName()
                                                                 + QStringLiteral(".init-XXXXXX")));
    // For a target named "plant" the template gives ".plant.init-" plus random characters. This
    // hidden sibling sits in the same directory as the target, so the later rename stays within
    // one directory.
    if (!building.isValid())
        throw InitError(QStringLiteral("Não foi possível criar o diretório %1: %2.")
                            .arg(path, building.errorString()));
    try {
        // The database is built inside the temporary directory, which QTemporaryDir removes again
        // if anything below throws.
        auto connection = db::Connection::createEmbedded(building.path());
        createSchema(*connection);
        registerHostRoutines(*connection);
        if (options.demo) {
            DemoPlantOptions demo;
            demo.workstation = options.workstation.isEmpty() ? thisWorkstationName()
                                                              : options.workstation.toUpper();
            // The printer file names the final path, not the temporary one, so it is still correct
            // after the rename.
            demo.printerFile = demoPrinterFile(path);
            createDemoPlant(*connection, demo);
            addUser(*connection, QString::fromLatin1(kDemoOperator), options.passwords.operador);
            addUser(*connection, QString::fromLatin1(kDemoSupervisor), options.passwords.supervisor);
        }
        // Commits only when the calls above left a transaction open.
        if (connection->inTransaction())
            connection->commit();
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        throw InitError(QStringLiteral("Não foi possível criar o banco de dados em %1: %2")
                            .arg(path, dbError ? dbError->text() : QString::fromUtf8(e.what())));
    }
    // Access is narrowed before the rename, so the database never appears under its name with
    // wider permissions.
    db::makePrivate(building.path());
    // RENAME_NOREPLACE fails rather than replace anything that took the name after the existence
    // check; the throw below then leaves the temporary directory to be removed.
    if (::renameat2(AT_FDCWD, QFile::encodeName(building.path()).constData(), AT_FDCWD,
                    QFile::encodeName(path).constData(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        throw InitError(QStringLiteral("Não foi possível criar o banco de dados em %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // Auto-removal is turned off only after a successful rename, because the temporary path now no
    // longer exists.
    building.setAutoRemove(false);
}

} // namespace etq::host
