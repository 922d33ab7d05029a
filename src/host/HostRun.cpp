/*
 * Implements the run command. It parses the options, decides whether a display exists, opens the
 * database with a password read from a dialog or standard input, registers the host routines and
 * writes the session rows. It then loads the module with dlopen and drives it through DBSync, the
 * login entry and LibExit. Without a display, a ScreenRecorder captures and closes windows, and a
 * single-shot timer closes whatever is left after the limit. The password is wiped once the open
 * attempt ends, and the connection stays open through the module's calls and is committed after
 * LibExit.
 */
#include "host/HostRun.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PasswordHash.h"
#include "db/postgres/PgBackend.h"
#include "host/HostPasswordDialog.h"
#include "host/HostRoutines.h"
#include "host/HostSql.h"
#include "host/PasswordInput.h"
#include "host/ScreenRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <dlfcn.h>

namespace etq::host {

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using LoginFn = void (*)(void*, bool);
using LibExitFn = void (*)();

// How long a run without a display may take before the host closes what is left.
constexpr int kUnattendedLimitMs = 120000;

// Writes the text in the local 8-bit encoding with a newline and flushes, so each message is out
// before the next step runs.
void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int usage()
{
    print(stderr, QStringLiteral(
        "uso: etiquetas-host run --db DIR|postgresql://... --user NOME [--password-stdin] [--modeless]\n"
        "                        [--language N] [--screens DIR]\n"
        "  Entra no banco de dados DIR como NOME (a senha é pedida numa janela ou, com\n"
        "  --password-stdin, lida da primeira linha da entrada padrão), carrega o módulo\n"
        "  libetiquetas.so e abre o login da estação (modal; --modeless abre sem esperar).\n"
        "  --language dá o idioma do usuário (1 português, 2 espanhol, 3 inglês; padrão 1).\n"
        "  Sem tela (nenhum DISPLAY), roda fora da tela: cada janela que aparece é salva como\n"
        "  imagem em --screens (padrão: demo-out) e fechada."));
    // Exit code 2 marks a usage error, apart from the 1 returned for failures during the run.
    return 2;
}

struct Options {
    QString database;
    QString user;
    bool passwordStdin = false;
    bool modeless = false;
    QString language = QStringLiteral("1");
    QString screens = QStringLiteral("demo-out");
};

std::optional<Options> parse(int argc, char** argv)
{
    Options o;
    // Starts at 2 because argv[1] is the command word "run". A value option given last without its
    // value, or any unknown word, fails the whole parse.
    for (int i = 2; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (a == QLatin1String("--db") && hasValue)
            o.database = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--user") && hasValue)
            o.user = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--language") && hasValue)
            o.language = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--screens") && hasValue)
            o.screens = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--password-stdin"))
            o.passwordStdin = true;
        else if (a == QLatin1String("--modeless"))
            o.modeless = true;
        else
            return std::nullopt;
    }
    // --db and --user have no default; without either, the usage text is printed.
    if (o.database.isEmpty() || o.user.isEmpty())
        return std::nullopt;
    bool numeric = false;
    // Only checks that the language is an integer; it is passed on as the text given, so "2"
    // becomes the C_VALUE of the LANGUAGE row.
    o.language.toInt(&numeric);
    if (!numeric) {
        print(stderr, QStringLiteral("--language deve ser um número (1 português, 2 espanhol, 3 inglês)."));
        return std::nullopt;
    }
    return o;
}

bool hasDisplay()
{
    // Either an X11 or a Wayland display counts as a display.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The module beside this program, or in the lib folder next to its bin folder.
QString findModule()
{
    // ETQ_LIBETIQUETAS, when set, is used as is, without checking that the file exists; otherwise
    // the first candidate that exists wins, and an empty result means none was found.
    const QString override = qEnvironmentVariable("ETQ_LIBETIQUETAS");
    if (!override.isEmpty())
        return override;
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath(QStringLiteral("libetiquetas.so")),
                                     here.filePath(QStringLiteral("../lib/libetiquetas.so"))}) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

// The database as the operator sees it: a folder by its whole path, a server without any
// password written in its location.
QString shownLocation(const QString& database)
{
    // For example, a folder given as "data" is shown by its absolute path.
    return db::isPostgresLocation(database) ? db::locationWithoutPassword(database) : QDir(database).absolutePath();
}

std::optional<QString> readPassword(const Options& o)
{
    // With --password-stdin no dialog is built: the terminal is read without echo, or piped input
    // is read as its first line.
    if (o.passwordStdin)
        return host::readPassword(QStringLiteral("Senha de %1: ").arg(o.user.toUpper()));
    HostPasswordDialog dialog(o.user, shownLocation(o.database));
    // Cancelling or closing the dialog yields nothing, which runHost reports as no password given.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

// The parameters the host hands the module, one session row each, in N_VALUE order.
void writeSessionRows(db::Connection& connection, const Options& o)
{
    // Rows a previous run left (it ended before the module read them) are not this session's.
    exec(connection, QStringLiteral("DELETE FROM ORBIS.ORBIS_SESSION WHERE NAME LIKE '*BDE*%'"));
    // The result is null when the query returns no row, and the company then defaults to 1.
    const QVariant company = scalar(connection, QStringLiteral("SELECT ORBIS.PKG_ORBIS.GET_EMPRESA EMPRESA FROM DUAL"));
    const std::pair<const char*, QString> rows[] = {
        {"LANGUAGE", o.language},
        {"DEFAULT COMPANY", company.isNull() ? QStringLiteral("1") : QString::number(company.toLongLong())},
        {"SERVER NAME", connection.location()},
        {"USER NAME", connection.user()},
    };
    // N_VALUE numbers the rows from 1 in array order: LANGUAGE 1, DEFAULT COMPANY 2, SERVER NAME
    // 3, USER NAME 4.
    int order = 0;
    for (const auto& [name, value] : rows)
        insertRow(connection, QStringLiteral("ORBIS.ORBIS_SESSION"),
                  {{QStringLiteral("NAME"), QStringLiteral("*BDE*") + QString::fromLatin1(name)},
                   {QStringLiteral("C_VALUE"), value},
                   {QStringLiteral("N_VALUE"), ++order}});
    // Commits the delete and the inserts when they opened a transaction on the connection.
    if (connection.inTransaction())
        connection.commit();
}

// Owns the dlopen handle and closes it in the destructor, so the three function pointers are
// usable only while the Module lives.
class Module {
public:
    ~Module()
    {
        if (handle_)
            dlclose(handle_);
    }

    bool load(const QString& path)
    {
        // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here;
        // RTLD_LOCAL keeps the module's symbols out of later symbol lookups.
        handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            print(stderr, QStringLiteral("Não foi possível carregar o módulo %1: %2")
                              .arg(path, QString::fromLocal8Bit(dlerror())));
            return false;
        }
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(handle_, "DBSync"));
        login = reinterpret_cast<LoginFn>(dlsym(handle_, "Ex_F_ImpressaoEtiquetasLogin"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(handle_, "LibExit"));
        // All three entry points are required. On failure the handle stays open until the
        // destructor closes it.
        if (!dbSync || !login || !libExit) {
            print(stderr, QStringLiteral("O módulo %1 não exporta DBSync, Ex_F_ImpressaoEtiquetasLogin e LibExit.").arg(path));
            return false;
        }
        return true;
    }

    DBSyncFn dbSync = nullptr;
    LoginFn login = nullptr;
    LibExitFn libExit = nullptr;

private:
    void* handle_ = nullptr;
};

// Not modal, the host's own loop runs until no window of the module is left on screen.
void runUntilWindowsClose(QApplication& app)
{
    QTimer watch;
    // Every 200 ms this checks the top-level widgets and quits the loop once none is visible; a
    // single visible one keeps it running.
    QObject::connect(&watch, &QTimer::timeout, &app, [&app] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return;
        app.quit();
    });
    watch.start(200);
    app.exec();
}

} // namespace

int runHost(int argc, char** argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options)
        return usage();
    const Options& o = *options;

    // An explicit QT_QPA_PLATFORM decides, and only "offscreen" counts as unattended. Without it,
    // the absence of a display decides, and offscreen is then set before QApplication is
    // constructed, because the platform must be set before that happens.
    const bool unattended = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? !hasDisplay()
                                                                           : qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("etiquetas-host"));
    // The host decides when the module is done; closing a window is not the end of the run.
    app.setQuitOnLastWindowClosed(false);

    // Both live until runHost returns; the recorder stays null and the limit never starts when a
    // display is present.
    std::unique_ptr<ScreenRecorder> recorder;
    QTimer limit;
    if (unattended) {
        print(stdout, QStringLiteral("Sem tela: as janelas são salvas como imagens em %1 e fechadas.")
                          .arg(QDir(o.screens).absolutePath()));
        // The pictures are the run's only output: a folder they cannot be written to ends it.
        const QFileInfo screens(o.screens);
        // mkpath also succeeds on an existing folder, so the writability check is what catches a
        // folder that exists but cannot take files.
        if (!QDir().mkpath(o.screens) || !QFileInfo(screens.absoluteFilePath()).isWritable()) {
            print(stderr, QStringLiteral("Não é possível gravar as imagens em %1.").arg(screens.absoluteFilePath()));
            return 1;
        }
        recorder = std::make_unique<ScreenRecorder>(o.screens);
        limit.setSingleShot(true);
        // On timeout every top-level widget is closed, which ends a modal dialog's exec and lets
        // runUntilWindowsClose find nothing visible.
        QObject::connect(&limit, &QTimer::timeout, &app, [] {
            print(stderr, QStringLiteral("Tempo esgotado: as janelas que restam são fechadas."));
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
        });
        limit.start(kUnattendedLimitMs);
    }

    // A server's location is checked by the server when the operator logs in.
    if (!db::isPostgresLocation(o.database) && !QFileInfo(o.database).isDir()) {
        print(stderr, QStringLiteral("Banco de dados %1 não encontrado (crie-o com etiquetas-host init).").arg(o.database));
        return 1;
    }
    const QString modulePath = findModule();
    if (modulePath.isEmpty()) {
        print(stderr, QStringLiteral("O módulo libetiquetas.so não está ao lado do programa nem em ../lib."));
        return 1;
    }

    // Core dumps are disabled before the password enters the process.
    forbidCoreDumps();
    std::optional<QString> password = readPassword(o);
    if (!password) {
        print(stderr, QStringLiteral("Senha não informada."));
        return 1;
    }
    // The recorder gets the password so it can type it into the module's login window.
    if (recorder)
        recorder->setLoginPassword(*password);

    std::shared_ptr<db::Connection> connection;
    try {
        // Wipe clears the password when the try block ends, whether the open succeeds or throws.
        struct Wipe {
            QString& secret;
            ~Wipe() { db::wipe(secret); }
        } wipe{*password};
        connection = db::Connection::open(o.database, o.user, *password);
        // Routines are registered right after the open and before the session rows are written,
        // because those statements run on the same connection.
        registerHostRoutines(*connection);
        writeSessionRows(*connection, o);
    } catch (const db::DbError& e) {
        print(stderr, QStringLiteral("Não foi possível entrar no banco de dados %1 como %2: %3")
                          .arg(shownLocation(o.database), o.user.toUpper(), e.text()));
        return 1;
    }

    Module module;
    if (!module.load(modulePath))
        return 1;
    int result = 0;
    try {
        // The module gets the raw Connection pointer; the shared_ptr keeps the connection alive
        // until runHost returns, past LibExit.
        module.dbSync(nullptr, connection.get(), nullptr);
        // The bool asks for a modal login unless --modeless was given; in modeless mode the host's
        // own loop then runs until the module's windows are gone.
        module.login(nullptr, !o.modeless);
        if (o.modeless)
            runUntilWindowsClose(app);
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("O módulo falhou: %1").arg(QString::fromUtf8(e.what())));
        result = 1;
    }
    // LibExit runs after success and after a caught failure alike, before the connection's last
    // commit.
    module.libExit();
    if (connection->inTransaction())
        connection->commit();
    return result;
}

} // namespace etq::host
