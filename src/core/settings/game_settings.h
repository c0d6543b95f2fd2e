#pragma once

#include <optional>

#include "platform/base/event.h"

namespace platform {
class SettingsFile;
}

namespace Core::Settings {

/// What the command line decided for this run.
struct SettingsOverrides {
    std::optional<bool> fullscreen;
    bool mute = false;
};

/// The player's settings: sound and music volume (0-100 %), vibration, fullscreen and the
/// debug bar. Each change takes effect at once (`Changed`) and is written to the settings file.
/// What the command line asks for (`--fullscreen`, `--window`, `--mute`) wins for this run and
/// is never written; a change the player makes in the menu is theirs and is.
class GameSettings {
public:
    using Overrides = SettingsOverrides;

    static constexpr int kDefaultVolume = 100;

    /// `file` (it may be none: the settings then last for the run) must outlive this object.
    explicit GameSettings(platform::SettingsFile* file, Overrides overrides = Overrides());

    int SoundVolume() const { return _soundVolume; }
    int MusicVolume() const { return _musicVolume; }
    bool Vibration() const { return _vibration; }
    /// As in force: the command line's choice while the player has not changed it.
    bool Fullscreen() const { return _fullscreenOverride.value_or(_fullscreen); }
    bool DebugBar() const { return _debugBar; }
    /// `--mute`: no sound for this run, whatever the volumes say.
    bool Muted() const { return _muted; }

    /// Volumes are clamped to 0-100.
    void SetSoundVolume(int percent);
    void SetMusicVolume(int percent);
    void SetVibration(bool on);
    void SetFullscreen(bool on);
    void SetDebugBar(bool shown);

    /// Raised after every change.
    platform::Event<> Changed;

private:
    void Write(const char* key, int value);
    void Write(const char* key, bool value);

    platform::SettingsFile* _file;
    int _soundVolume = kDefaultVolume;
    int _musicVolume = kDefaultVolume;
    bool _vibration = true;
    bool _fullscreen = false;
    bool _debugBar = false;
    std::optional<bool> _fullscreenOverride;
    bool _muted = false;
};

}  // namespace Core::Settings
