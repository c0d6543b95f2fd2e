/*
 * Carries the player's settings to the window and the sound when the settings report a change. The
 * constructor subscribes Apply and runs it once itself; later runs come through `Changed` until
 * the destructor unsubscribes. Apply compares with the values kept from its last run, so a change
 * to one setting does not set the other again.
 */
#include "app/settings_binding.h"

#include <cstdio>
#include <string>

#include "core/settings/game_settings.h"
#include "platform/audio/audio_service.h"
#include "platform/base/log.h"
#include "platform/input/window.h"

namespace app {

SettingsBinding::SettingsBinding(Core::Settings::GameSettings& settings, platform::Window* window,
                                 platform::AudioService* audio)
    : _settings(&settings), _window(window), _audio(audio) {
    _token = settings.Changed.Subscribe([this] { Apply(); });
    Apply();
}

SettingsBinding::~SettingsBinding() {
    // The callback holds `this`; left subscribed, a later change would call Apply on a destroyed
    // object.
    _settings->Changed.Unsubscribe(_token);
}

SettingsBinding::Volumes SettingsBinding::VolumesOf(const Core::Settings::GameSettings& settings) {
    // Percent becomes a fraction: 80 gives 0.8.
    return {settings.SoundVolume() / 100.0f, settings.MusicVolume() / 100.0f, settings.Muted()};
}

void SettingsBinding::Apply() {
    const Volumes volumes = VolumesOf(*_settings);
    if (_first || volumes.sound != _applied.sound || volumes.music != _applied.music ||
        volumes.muted != _applied.muted) {
        _applied = volumes;
        if (_audio != nullptr) {
            _audio->SetSoundVolume(volumes.sound);
            _audio->SetMusicVolume(volumes.music);
        }
        platform::Log::Info("Sound volume " + std::to_string(_settings->SoundVolume()) + " %, music volume " +
                            std::to_string(_settings->MusicVolume()) + " %" +
                            (volumes.muted ? " (muted)" : ""));
    }
    const bool fullscreen = _settings->Fullscreen();
    if (_window != nullptr && !_first && fullscreen != _fullscreen && !_window->SetFullscreen(fullscreen))
        platform::Log::Warning("The window could not change to " +
                               std::string(fullscreen ? "fullscreen" : "windowed"));
    // Stored even when the window refused, so the same change is not tried again at the next
    // volume change.
    _fullscreen = fullscreen;
    _first = false;
}

}  // namespace app
