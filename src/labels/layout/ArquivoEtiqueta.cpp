/*
 * Decides where a label file goes and what it is called. DiretorioEtiquetas reads the installation
 * settings and creates the directory, so call it first. NomeArquivoEtiqueta then builds a name in
 * that directory that no existing file uses.
 */
#include "labels/layout/ArquivoEtiqueta.h"

#include "devices/ConfiguracaoInstalacao.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace etq::labels {

QString DiretorioEtiquetas()
{
    QSettings configuracao(devices::ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    QString diretorio = configuracao.value(QStringLiteral("Etiquetas/Diretorio")).toString().trimmed();
    if (diretorio.isEmpty())
        diretorio = QDir(QDir::tempPath()).filePath(QStringLiteral("ORBIS"));
    QDir().mkpath(diretorio);
    return diretorio;
}

QString NomeArquivoEtiqueta(const QString& diretorio, const QString& numeroCaixa)
{
    QString numero = numeroCaixa;
    // Only ASCII letters and digits, "-" and "_" are kept. For example, "12/34 é" becomes
    // "12_34__", so no path separator from the box number can reach the file name.
    for (QChar& c : numero)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    const QString base = QDir(diretorio).filePath(QStringLiteral("etiqueta_") + numero);
    if (!QFileInfo::exists(base))
        return base;
    for (int tentativa = 0; tentativa < 11; ++tentativa) {
        const QString nome = base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        if (!QFileInfo::exists(nome))
            return nome;
    }
    return {};
}

} // namespace etq::labels
