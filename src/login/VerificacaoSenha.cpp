/*
 * Tests a user and password by connecting a separate Database with the "Data_Base" module's
 * parameters, minus its credentials, plus the given ones. Failures in any step are swallowed and
 * the result is only whether the connection ended up connected. Afterwards it disconnects and
 * leaves the parameters with the user name but without the password.
 */
#include "login/VerificacaoSenha.h"

#include "db/Database.h"

#include <QStringList>

namespace etq::login {

namespace {

// The name is the text before the first '=', trimmed and upper-cased: " user name = X" gives "USER
// NAME".
QString nomeParametro(const QString& linha) { return linha.section(QLatin1Char('='), 0, 0).trimmed().toUpper(); }

bool credencial(const QString& linha)
{
    const QString nome = nomeParametro(linha);
    return nome == QLatin1String("USER NAME") || nome == QLatin1String("USERNAME")
        || nome == QLatin1String("PASSWORD");
}

} // namespace

bool ConectaComo(db::Database& verificacao, const QString& usuario, const QString& senha)
{
    QStringList parametros;
    try {
        verificacao.disconnect();
        // The module's whole parameter list (its "SERVER NAME" included), with the
        // location of its connection when the list does not name one.
        bool temLocal = false;
        // When the module is missing or is the verification object itself, only the given user and
        // password are set.
        if (db::Database* modulo = db::Database::find(QStringLiteral("Data_Base"));
            modulo && modulo != &verificacao) {
            for (const QString& linha : modulo->params()) {
                if (credencial(linha))
                    continue;
                const QString nome = nomeParametro(linha);
                temLocal = temLocal || nome == QLatin1String("PATH") || nome == QLatin1String("DATABASE NAME");
                parametros << linha;
            }
            if (!temLocal && modulo->connected())
                parametros << QStringLiteral("PATH=") + modulo->connection().location();
        }
        verificacao.setParams(parametros + QStringList{QStringLiteral("USER NAME=") + usuario,
                                                       QStringLiteral("PASSWORD=") + senha});
        verificacao.connect();
    } catch (...) {
    }
    // Read before the final disconnect, so it reflects connect() even if that threw partway.
    const bool conectou = verificacao.connected();
    try {
        verificacao.disconnect();
        verificacao.setParams(parametros + QStringList{QStringLiteral("USER NAME=") + usuario});
    } catch (...) {
    }
    return conectou;
}

} // namespace etq::login
