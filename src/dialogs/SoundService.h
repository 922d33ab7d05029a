#pragma once
// The shop floor's sounds. The error sound's WAV file is the installation setting
// [Som] ArquivoErro; the OK sound of an accepted label is [Som] ArquivoOK, by default
// the file the workstations have always had (C:\Work\Ok.wav). Both are played by a child
// process ([Som] Tocador, "aplay -q" by default) so the screen never waits for them.
// Without the file or the player the system beep sounds instead.
#include <QString>

#include <atomic>

namespace etq::dialogs {

class SoundService {
public:
    enum class Outcome { None, File, Beep };

    static SoundService& instance();

    // Plays the error sound; never throws, never blocks.
    Outcome playError();
    // Plays the OK sound (a label accepted); never throws, never blocks.
    Outcome playOk();
    // The system beep (also used by edit boxes that refuse a key).
    void beep();

    // The configured sound file and player command, as read from the settings now.
    QString errorFile() const;
    QString okFile() const;
    QString playerCommand() const;

    Outcome lastOutcome() const { return lastOutcome_.load(); }
    int beepCount() const { return beeps_.load(); }
    int fileCount() const { return files_.load(); }

private:
    SoundService() = default;
    bool startPlayer(const QString& file);
    // Plays the file the setting names, else beeps; never throws.
    Outcome play(QString (SoundService::*file)() const);

    std::atomic<Outcome> lastOutcome_{Outcome::None};
    std::atomic<int> beeps_{0};
    std::atomic<int> files_{0};
};

// Shorthands for the instance.
SoundService::Outcome playErrorSound();
SoundService::Outcome playOkSound();
void beep();

} // namespace etq::dialogs
