#pragma once

#include "platform/base/event.h"

namespace Core::Settings {
class GameSettings;
}
namespace platform {
class AudioService;
class Window;
}  // namespace platform

namespace app {

/// Puts the player's settings into the running program as they change: fullscreen into the
/// window, the volumes into the sound (`Applied` keeps what was last put there).
class SettingsBinding {
public:
    /// The sound's volumes, 0..1 each.
    struct Volumes {
        float sound = 1.0f;
        float music = 1.0f;
        bool muted = false;
    };

    /// All must outlive the binding; `window` and `audio` may be none. Applies them once now.
    SettingsBinding(Core::Settings::GameSettings& settings, platform::Window* window,
                    platform::AudioService* audio);
    ~SettingsBinding();
    SettingsBinding(const SettingsBinding&) = delete;
    SettingsBinding& operator=(const SettingsBinding&) = delete;

    static Volumes VolumesOf(const Core::Settings::GameSettings& settings);
    const Volumes& Applied() const { return _applied; }

private:
    void Apply();

    Core::Settings::GameSettings* _settings;
    platform::Window* _window;
    platform::AudioService* _audio;
    platform::SubscriptionToken _token = 0;
    Volumes _applied;
    bool _fullscreen = false;
    bool _first = true;
};

}  // namespace app
