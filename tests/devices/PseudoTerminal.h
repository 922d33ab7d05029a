#pragma once
// Real serial lines for the device tests: a pseudo-terminal pair whose slave side
// stands behind a COM name through the installation's port map, and whose master side
// plays the scale or the reader.
#include "devices/ConfiguracaoInstalacao.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace etq::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        slave_ = QString::fromLocal8Bit(::ptsname(master_));
        // Raw line: no echo back to the master, no line editing, before anybody opens it.
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0 && !slave_.isEmpty(); }
    int master() const { return master_; }
    QString slave() const { return slave_; }

    bool write(const QByteArray& bytes) const
    {
        return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // What the slave side sent: at least `minimo` bytes, or what came before the
    // deadline (bounded wait).
    QByteArray read(qsizetype minimo = 1, int msTotal = 5000) const
    {
        QByteArray got;
        QDeadlineTimer deadline(msTotal);
        while (got.size() < minimo && !deadline.hasExpired()) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buf[1024];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }

    // The slave side's line settings (the master reports its peer's).
    termios linha() const
    {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }

private:
    int master_ = -1;
    QString slave_;
};

// An installation settings file in a temporary directory with the given port map,
// installed as the installation's file for the test's lifetime.
class ConfiguracaoTeste {
public:
    explicit ConfiguracaoTeste(const QMap<QString, QString>& portas = {})
    {
        arquivo_ = dir_.filePath(QStringLiteral("etiquetas.ini"));
        define(portas);
        devices::DefineArquivoConfiguracaoInstalacao(arquivo_);
    }
    ~ConfiguracaoTeste() { devices::DefineArquivoConfiguracaoInstalacao({}); }

    void define(const QMap<QString, QString>& portas)
    {
        QSettings ini(arquivo_, QSettings::IniFormat);
        ini.remove(QStringLiteral("Portas"));
        ini.beginGroup(QStringLiteral("Portas"));
        for (auto it = portas.begin(); it != portas.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.endGroup();
        ini.sync();
    }
    QString diretorio() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString arquivo_;
};

// Every COM1..COM20 name pointed at a path that does not exist, so that a scan of the
// ports sees only the pseudo-terminals a test puts behind some of them.
inline QMap<QString, QString> portasInexistentes(const QString& diretorio)
{
    QMap<QString, QString> m;
    for (int n = 1; n <= 20; ++n)
        m[QStringLiteral("COM%1").arg(n)] = diretorio + QStringLiteral("/sem-porta-%1").arg(n);
    return m;
}

} // namespace etq::test
