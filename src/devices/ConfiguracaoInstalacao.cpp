/*
 * Maps a port name to a device path from the [Portas] group of the installation settings,
 * comparing names without regard to case. For a serial port, COM1 to COM20 fall back to /dev/ttyS0
 * to /dev/ttyS19 when no entry exists.
 */
#include "devices/ConfiguracaoInstalacao.h"

#include <QRegularExpression>
#include <QSettings>

namespace etq::devices {

namespace {
QString entradaPortas(const QString& nome)
{
    // The name is trimmed and upper-cased; an empty name returns empty without opening the file.
    const QString chave = nome.trimmed().toUpper();
    if (chave.isEmpty())
        return {};
    QSettings ini(ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Portas"));
    // INI keys are case sensitive; installers write them in upper case, but accept
    // whatever case the file uses.
    for (const QString& k : ini.childKeys())
        if (k.toUpper() == chave)
            return ini.value(k).toString().trimmed();
    return {};
}
} // namespace

QString CaminhoDispositivoSerial(const QString& nomePorta)
{
    const QString configurado = entradaPortas(nomePorta);
    if (!configurado.isEmpty())
        return configurado;
    // The pattern accepts COM1 to COM99, and the range check narrows it to 20 ports. So COM3 gives
    // /dev/ttyS2, while COM21 gives an empty path.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"));
    const auto m = com.match(nomePorta.trimmed().toUpper());
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= 20)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return {};
}

QString CaminhoDispositivoImpressora(const QString& porta) { return entradaPortas(porta); }

} // namespace etq::devices
