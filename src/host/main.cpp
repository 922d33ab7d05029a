// etiquetas-host: the small host program of the label station. For now it prepares host
// databases: `init DIR [--demo]` and `user add NAME --db DIR`.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PasswordHash.h"
#include "db/postgres/PgBackend.h"
#include "host/HostInit.h"
#include "host/HostRun.h"
#include "host/PasswordInput.h"
#include "host/Users.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// Writes the text in the local 8-bit encoding, followed by a newline.
void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// Prints the help text and returns 2, the exit status for every bad command line. Only --help or
// -h prints it to stdout and exits with 0.
int usage(FILE* stream = stderr)
{
    print(stream, QStringLiteral(
        "uso:\n"
        "  etiquetas-host init DIR|postgresql://... [--demo] [--settings ARQUIVO] [--estacao NOME]\n"
        "      cria o banco de dados do host no diretório DIR (que não pode existir) ou num\n"
        "      banco vazio de um servidor PostgreSQL (o usuário da URI cria esquemas e papéis;\n"
        "      a senha vem de PGPASSWORD ou ~/.pgpass);\n"
        "      com --demo, também a planta de demonstração e os usuários OPERADOR e\n"
        "      SUPERVISOR, cujas senhas vêm do arquivo de configuração (grupo [senhas],\n"
        "      chaves operador e supervisor; padrão: etiquetas-demo.ini ao lado deste\n"
        "      programa ou $ETQ_DEMO_SETTINGS) ou das variáveis ETQ_DEMO_SENHA_OPERADOR e\n"
        "      ETQ_DEMO_SENHA_SUPERVISOR. --estacao dá o nome da estação de demonstração\n"
        "      (padrão: o nome deste computador).\n"
        "  etiquetas-host run --db DIR --user NOME [--password-stdin] [--modeless]\n"
        "      entra no banco como NOME e abre o login da estação (etiquetas-host run sem\n"
        "      argumentos mostra as opções).\n"
        "  etiquetas-host user add NOME --db DIR|postgresql://...\n"
        "      cria um usuário do banco de dados; a senha é lida do terminal (sem eco) ou,\n"
        "      quando a entrada não é um terminal, da primeira linha da entrada padrão."));
    return 2;
}

int init(const QStringList& args)
{
    etq::host::InitOptions options;
    QString settings;
    // A flag that needs a value falls through to usage when it comes last. Only the first bare
    // word becomes the location; a second bare word or any unknown flag also ends in usage.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--demo"))
            options.demo = true;
        else if (a == QLatin1String("--settings") && i + 1 < args.size())
            settings = args[++i];
        else if (a == QLatin1String("--estacao") && i + 1 < args.size())
            options.workstation = args[++i];
        else if (!a.startsWith(QLatin1String("--")) && options.directory.isEmpty())
            options.directory = a;
        else
            return usage();
    }
    if (options.directory.isEmpty())
        return usage();
    // The password file is chosen from --settings first, then ETQ_DEMO_SETTINGS, then
    // etiquetas-demo.ini beside the program. Only a path the caller named is checked for existence
    // here; the default path goes to readDemoPasswords as it is.
    if (options.demo) {
        if (settings.isEmpty())
            settings = qEnvironmentVariable("ETQ_DEMO_SETTINGS");
        if (settings.isEmpty())
            settings = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("etiquetas-demo.ini"));
        else if (!QFileInfo::exists(settings)) {
            print(stderr, QStringLiteral("Arquivo de configuração %1 não encontrado.").arg(settings));
            return 1;
        }
        options.passwords = etq::host::readDemoPasswords(settings);
    }
    // Only InitError is caught here, and it exits with status 1.
    try {
        etq::host::initDatabase(options);
    } catch (const etq::host::InitError& e) {
        print(stderr, e.text());
        return 1;
    }
    // A server location is reported as "no servidor", and a directory as a cleaned absolute path.
    print(stdout, QStringLiteral("Banco de dados criado %1.")
                      .arg(etq::db::isPostgresLocation(options.directory)
                               ? QStringLiteral("no servidor")
                               : QStringLiteral("em ") + QDir::cleanPath(QDir::current().absoluteFilePath(options.directory))));
    return 0;
}

int userAdd(const QStringList& args)
{
    QString name;
    QString dir;
    // Parsed like init: --db takes the next word, the first bare word is the user name, and
    // anything else ends in usage.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            dir = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && name.isEmpty())
            name = args[i];
        else
            return usage();
    }
    if (name.isEmpty() || dir.isEmpty())
        return usage();
    // An embedded database is recognised by a main.db file inside the directory. A server location
    // is not checked before connecting.
    if (!etq::db::isPostgresLocation(dir) && !QFileInfo(QDir(dir).filePath(QStringLiteral("main.db"))).isFile()) {
        print(stderr, QStringLiteral("Banco de dados %1 não encontrado.").arg(dir));
        return 1;
    }
    // This is called before the password is read.
    etq::host::forbidCoreDumps();
    std::optional<QString> password = etq::host::readNewPassword(name);
    if (!password) {
        print(stderr, QStringLiteral("Senha não informada ou não confirmada; nada foi alterado."));
        return 1;
    }
    // Wipe's destructor clears the password on every return below and also when an exception
    // leaves the function. It wraps the password as soon as the empty case has been handled.
    struct Wipe {
        QString& secret;
        ~Wipe() { etq::db::wipe(secret); }
    } wipe{*password};
    // Refuses an empty password and any password that lowercasing would change.
    if (password->isEmpty() || *password != password->toLower()) {
        print(stderr, QStringLiteral("A senha deve ter ao menos um caractere e nenhuma letra maiúscula "
                                     "(a estação converte o que é digitado para minúsculas)."));
        return 1;
    }
    try {
        // On a server the role in the location adds users (the server's own rights); on an
        // embedded database the owner of the database files does, as an administrator would.
        auto connection = etq::db::isPostgresLocation(dir) ? etq::db::Connection::open(dir)
                                                           : etq::db::Connection::openEmbeddedAsOwner(dir);
        etq::host::addUser(*connection, name, *password);
        // Commits only when addUser has left a transaction open.
        if (connection->inTransaction())
            connection->commit();
    } catch (const etq::db::DbError& e) {
        print(stderr, QStringLiteral("Não foi possível criar o usuário %1: %2").arg(name, e.text()));
        return 1;
    }
    print(stdout, QStringLiteral("Usuário %1 criado.").arg(name.toUpper()));
    return 0;
}

} // namespace

// "run" is checked on the raw argv before any QCoreApplication exists, because runHost makes its
// own application object. All other commands share the core application below.
int main(int argc, char** argv)
{
    // `run` opens windows: it makes its own (graphical) application object.
    if (argc > 1 && std::strcmp(argv[1], "run") == 0)
        return etq::host::runHost(argc, argv);
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the command.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("init"))
        return init(args);
    // "user" must be followed by "add"; the remaining words go to userAdd.
    if (command == QLatin1String("user") && !args.isEmpty() && args.first() == QLatin1String("add"))
        return userAdd(args.mid(1));
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        usage(stdout);
        return 0;
    }
    return usage();
}
