/*
 * Loads the settings from the file once, at construction, then serves them from memory. Each
 * setter updates its field first, writes it to the file if there is one and raises `Changed` last,
 * so listeners already read the new value. The command line's overrides are kept beside the loaded
 * values and never reach the file.
 */
#include "core/settings/game_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/storage/settings_file.h"

namespace Core::Settings {
namespace {

constexpr const char* kSoundVolumeKey = "sound_volume";
constexpr const char* kMusicVolumeKey = "music_volume";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kFullscreenKey = "fullscreen";
constexpr const char* kDebugBarKey = "debug_bar";

// Turns a number from the file into a whole 0-100: 72.6 gives 73, 250 gives 100. NaN must be
// caught first, because clamping would let it through to the rounding.
int Percent(double value) {
    if (!std::isfinite(value)) return GameSettings::kDefaultVolume;
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0)));
}

}  // namespace

GameSettings::GameSettings(platform::SettingsFile* file, Overrides overrides)
    : _file(file), _fullscreenOverride(overrides.fullscreen), _muted(overrides.mute) {
    // Without a file the field initialisers' defaults stay in force.
    if (_file == nullptr) return;
    _soundVolume = Percent(_file->GetNumber(kSoundVolumeKey, kDefaultVolume));
    _musicVolume = Percent(_file->GetNumber(kMusicVolumeKey, kDefaultVolume));
    _vibration = _file->GetBool(kVibrationKey, true);
    _fullscreen = _file->GetBool(kFullscreenKey, false);
    _debugBar = _file->GetBool(kDebugBarKey, false);
}

void GameSettings::SetSoundVolume(int percent) {
    _soundVolume = std::clamp(percent, 0, 100);
    Write(kSoundVolumeKey, _soundVolume);
}

void GameSettings::SetMusicVolume(int percent) {
    _musicVolume = std::clamp(percent, 0, 100);
    Write(kMusicVolumeKey, _musicVolume);
}

void GameSettings::SetVibration(bool on) {
    _vibration = on;
    Write(kVibrationKey, on);
}

void GameSettings::SetFullscreen(bool on) {
    // The player's own choice replaces the command line's for the rest of the run.
    _fullscreenOverride.reset();
    _fullscreen = on;
    Write(kFullscreenKey, on);
}

void GameSettings::SetDebugBar(bool shown) {
    _debugBar = shown;
    Write(kDebugBarKey, shown);
}

void GameSettings::Write(const char* key, int value) {
    if (_file != nullptr) _file->Set(key, value);
    Changed.Raise();
}

void GameSettings::Write(const char* key, bool value) {
    if (_file != nullptr) _file->Set(key, value);
    Changed.Raise();
}

}  // namespace Core::Settings
