#pragma once
// The shop floor's error sound. The WAV file is the installation setting
// [Som] ArquivoErro; it is played by a child process ([Som] Tocador, "aplay -q" by
// default) so the screen never waits for it. Without the file or the player the system
// beep sounds instead.
#include <QString>

#include <atomic>

namespace etq::dialogs {

class SoundService {
public:
    enum class Outcome { None, File, Beep };

    static SoundService& instance();

    // Plays the error sound; never throws, never blocks.
    Outcome playError();
    // The system beep (also used by edit boxes that refuse a key).
    void beep();

    // The configured sound file and player command, as read from the settings now.
    QString errorFile() const;
    QString playerCommand() const;

    Outcome lastOutcome() const { return lastOutcome_.load(); }
    int beepCount() const { return beeps_.load(); }
    int fileCount() const { return files_.load(); }

private:
    SoundService() = default;
    bool startPlayer(const QString& file);

    std::atomic<Outcome> lastOutcome_{Outcome::None};
    std::atomic<int> beeps_{0};
    std::atomic<int> files_{0};
};

// Shorthands for the instance.
SoundService::Outcome playErrorSound();
void beep();

} // namespace etq::dialogs
