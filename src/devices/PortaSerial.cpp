/*
 * Decides whether a serial character device is busy and puts that check in front of
 * QSerialPort::open. DispositivoOcupado first looks for a live lock file naming the device, then
 * scans the open descriptors of the processes under /proc. PortaSerial maps its station name to a
 * device path with CaminhoDispositivoSerial once, in setNomePorta. Its open then refuses an empty
 * path or a busy device before calling the base open.
 */
#include "devices/PortaSerial.h"

#include "devices/ConfiguracaoInstalacao.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace etq::devices {

namespace {

// Serial programs on Linux mark a port in use with a UUCP-style lock file "LCK..name"
// (QSerialPort does); a lock whose process is alive means the port is taken.
bool travadoPorArquivo(const QString& caminho)
{
    // Lock names drop "/dev/" and turn any further slashes into underscores: "/dev/ttyUSB0" gives
    // "LCK..ttyUSB0", and "/dev/serial/x" gives "LCK..serial_x".
    QString nome = caminho;
    if (nome.startsWith(QLatin1String("/dev/")))
        nome = nome.mid(5);
    nome.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList diretorios{QStringLiteral("/var/lock"),        QStringLiteral("/etc/locks"),
                                 QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                                 QStringLiteral("/tmp"),             QStringLiteral("/var/tmp"),
                                 QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
                                 QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    for (const QString& d : diretorios) {
        const QString arquivo = d + QStringLiteral("/LCK..") + nome;
        if (!QFileInfo::exists(arquivo))
            continue;
        QLockFile trava(arquivo);
        qint64 pid = 0;
        QString host, app;
        // An unreadable lock, or one without a positive pid, is ignored and the next directory is
        // tried.
        if (!trava.getLockInfo(&pid, &host, &app) || pid <= 0)
            continue;
        // Signal 0 only probes the pid. EPERM means the process exists but belongs to another
        // user, so it still holds the port.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            return true;
    }
    return false;
}

// Any process (this one included) with an open descriptor on the same character device.
bool abertoPorProcesso(dev_t dispositivo)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool aberto = false;
    while (!aberto) {
        dirent* e = ::readdir(proc);
        if (!e)
            break;
        // Only numeric /proc entries are processes.
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        const std::string dirFd = std::string("/proc/") + e->d_name + "/fd";
        DIR* fds = ::opendir(dirFd.c_str());
        if (!fds)
            continue;   // gone, or not ours to look at
        while (dirent* f = ::readdir(fds)) {
            if (f->d_name[0] == '.')
                continue;
            struct stat st {};
            // stat follows the descriptor's symlink to the opened file, so the target's device
            // number is what gets compared.
            if (::stat((dirFd + "/" + f->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
                st.st_rdev == dispositivo) {
                aberto = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return aberto;
}

} // namespace

bool DispositivoOcupado(const QString& caminhoDispositivo)
{
    struct stat st {};
    const QByteArray caminho = QFile::encodeName(caminhoDispositivo);
    if (::stat(caminho.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // A path that is missing or is not a character device is never busy. The lock-file check runs
    // before the /proc scan.
    return travadoPorArquivo(caminhoDispositivo) || abertoPorProcesso(st.st_rdev);
}

PortaSerial::PortaSerial(QObject* parent) : QSerialPort(parent) {}

PortaSerial::PortaSerial(const QString& nomePorta, QObject* parent) : QSerialPort(parent)
{
    setNomePorta(nomePorta);
}

void PortaSerial::setNomePorta(const QString& nomePorta)
{
    nomePorta_ = nomePorta;
    caminho_ = CaminhoDispositivoSerial(nomePorta);
    setPortName(caminho_);
}

bool PortaSerial::open(OpenMode mode)
{
    // The busy check would find this object's own descriptor, so a port that is already open skips
    // it.
    if (isOpen())
        return QSerialPort::open(mode);   // reports the "already open" error
    if (caminho_.isEmpty() || DispositivoOcupado(caminho_))
        return false;
    return QSerialPort::open(mode);
}

} // namespace etq::devices
