/*
 * Plays the error and OK sounds through one shared instance. Each call reads the current file and
 * player command from the installation settings and starts the player as a detached process. When
 * anything is missing or fails, it beeps instead. Atomic counters and the last outcome record what
 * happened.
 */
#include "dialogs/SoundService.h"

#include "session/ConfiguracaoInstalacao.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace etq::dialogs {

SoundService& SoundService::instance()
{
    // A function-local static: created on first use and initialised once, even with concurrent
    // callers.
    static SoundService service;
    return service;
}

namespace {

QVariant setting(const QString& key, const QVariant& fallback = {})
{
    // The file is opened on every read, so edits to the settings take effect without a restart.
    QSettings ini(session::ArquivoConfiguracaoInstalacao(), QSettings::IniFormat);
    return ini.value(key, fallback);
}

} // namespace

QString SoundService::errorFile() const
{
    return setting(QStringLiteral("Som/ArquivoErro")).toString().trimmed();
}

QString SoundService::okFile() const
{
    return setting(QStringLiteral("Som/ArquivoOK"), QStringLiteral("C:\\Work\\Ok.wav")).toString().trimmed();
}

QString SoundService::playerCommand() const
{
    return setting(QStringLiteral("Som/Tocador"), QStringLiteral("aplay -q")).toString().trimmed();
}

bool SoundService::startPlayer(const QString& file)
{
    // The player setting is split like a shell command: "aplay -q" gives program "aplay" and
    // argument "-q", and the sound file is appended after them.
    QStringList command = QProcess::splitCommand(playerCommand());
    if (command.isEmpty())
        return false;
    // The program is resolved through the executable search path; if it is not found, no file is
    // played.
    const QString program = QStandardPaths::findExecutable(command.takeFirst());
    if (program.isEmpty())
        return false;
    command << file;
    // Detached: the dialog shows at once and the player ends on its own.
    return QProcess::startDetached(program, command);
}

SoundService::Outcome SoundService::playError() { return play(&SoundService::errorFile); }

SoundService::Outcome SoundService::playOk() { return play(&SoundService::okFile); }

SoundService::Outcome SoundService::play(QString (SoundService::*file)() const)
{
    try {
        const QString path = (this->*file)();
        // A missing setting, a missing file or a player that will not start all fall through to
        // the beep below.
        if (!path.isEmpty() && QFileInfo(path).isFile() && startPlayer(path)) {
            ++files_;
            lastOutcome_ = Outcome::File;
            return Outcome::File;
        }
    } catch (...) {
        // A sound must never stop a message from being shown, nor the next label read.
    }
    beep();
    return Outcome::Beep;
}

void SoundService::beep()
{
    ++beeps_;
    lastOutcome_ = Outcome::Beep;
    // The beep is counted even without a GUI application object; only the system beep itself is
    // skipped then.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

SoundService::Outcome playErrorSound() { return SoundService::instance().playError(); }

SoundService::Outcome playOkSound() { return SoundService::instance().playOk(); }

void beep() { SoundService::instance().beep(); }

} // namespace etq::dialogs
