/*
 * Reads the database options the subcommands share and opens the database they name.
 * readDatabaseOptions takes --db, --user and --password-stdin out of the argument list and leaves
 * the rest for the subcommand. ToolDatabase then gets the password, opens an embedded connection,
 * registers the host routines on it and wraps it in a db::Database named "Data_Base", which its
 * destructor disconnects.
 */
#include "ToolDatabase.h"

#include "db/DbError.h"
#include "host/HostRoutines.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace etq::labeltool {

namespace {

// Reads up to a newline or end of input and drops a trailing '\r' of CRLF input. The byte buffer
// is zeroed once the text is copied out.
QString leLinha()
{
    std::string linha;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        linha.push_back(char(c));
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    const QString texto = QString::fromLocal8Bit(linha.data(), qsizetype(linha.size()));
    std::fill(linha.begin(), linha.end(), '\0');
    return texto;
}

QString leSenhaTerminal(const QString& usuario)
{
    // The prompt goes to standard error, leaving standard output to the subcommand's result.
    std::fputs(QStringLiteral("Senha de %1: ").arg(usuario.toUpper()).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios antes {};
    tcgetattr(STDIN_FILENO, &antes);
    termios quieto = antes;
    // Echo is off only while the line is read; the earlier terminal settings are restored right
    // after.
    quieto.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quieto);
    const QString senha = leLinha();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::fputc('\n', stderr);
    return senha;
}

} // namespace

bool readDatabaseOptions(QStringList& args, DatabaseOptions& opcoes, QString& erro)
{
    QStringList resto;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--db") || a == QLatin1String("--user")) {
            if (i + 1 >= args.size()) {
                erro = a + QStringLiteral(" precisa de um valor");
                return false;
            }
            (a == QLatin1String("--db") ? opcoes.diretorio : opcoes.usuario) = args[++i];
        } else if (a == QLatin1String("--password-stdin")) {
            opcoes.senhaEntrada = true;
        } else if (a == QLatin1String("--password") || a.startsWith(QLatin1String("--password="))) {
            erro = QStringLiteral("a senha não é aceita na linha de comando: use --password-stdin, "
                                  "ETIQUETAS_SQL_PASSWORD ou o terminal");
            return false;
        } else {
            resto << a;
        }
    }
    if (opcoes.diretorio.isEmpty()) {
        erro = QStringLiteral("falta --db DIR");
        return false;
    }
    // Only the arguments this function did not take are left for the caller.
    args = resto;
    return true;
}

ToolDatabase::ToolDatabase(const DatabaseOptions& opcoes)
{
    QString senha;
    // No password is read without --user. Otherwise the order is standard input, then
    // ETIQUETAS_SQL_PASSWORD, then the terminal; with none of them the password stays empty.
    if (!opcoes.usuario.isEmpty()) {
        if (opcoes.senhaEntrada)
            senha = leLinha();
        else if (qEnvironmentVariableIsSet("ETIQUETAS_SQL_PASSWORD"))
            senha = qEnvironmentVariable("ETIQUETAS_SQL_PASSWORD");
        else if (isatty(STDIN_FILENO))
            senha = leSenhaTerminal(opcoes.usuario);
    }
    connection_ = db::Connection::openEmbedded(opcoes.diretorio, opcoes.usuario, senha);
    // The password is overwritten once the connection has been opened with it.
    senha.fill(QLatin1Char('\0'));
    host::registerHostRoutines(*connection_);
    database_ = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database_->adopt(connection_.get());
}

ToolDatabase::~ToolDatabase()
{
    database_->disconnect();
}

} // namespace etq::labeltool
