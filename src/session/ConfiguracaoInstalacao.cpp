/*
 * Resolves the installation's INI path: a path set through DefineArquivoConfiguracaoInstalacao
 * wins, then the ETQ_SETTINGS variable, then etiquetas.ini in the program's directory; the set
 * path is kept in g_arquivo, guarded by g_mutex.
 */
#include "session/ConfiguracaoInstalacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace etq::session {

namespace {
QMutex g_mutex;
QString g_arquivo;
} // namespace

QString ArquivoConfiguracaoInstalacao()
{
    {
        QMutexLocker lock(&g_mutex);
        if (!g_arquivo.isEmpty())
            return g_arquivo;
    }
    const QString env = qEnvironmentVariable("ETQ_SETTINGS");
    // An ETQ_SETTINGS that is present but empty counts as unset.
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("etiquetas.ini"));
}

void DefineArquivoConfiguracaoInstalacao(const QString& caminho)
{
    QMutexLocker lock(&g_mutex);
    // Setting an empty path makes later lookups fall back to the environment and the default
    // again.
    g_arquivo = caminho;
}

} // namespace etq::session
