#pragma once

#include "platform/base/event.h"

namespace Core::Settings {
class GameSettings;
}
namespace platform {
class Window;
}

namespace app {

/// Puts the player's settings into the running program as they change: fullscreen into the
/// window, the volumes into the sound. Until the sound engine takes volumes, they are kept here
/// (`Applied`) and logged, so the seam is the one place to connect.
class SettingsBinding {
public:
    /// The sound's volumes, 0..1 each.
    struct Volumes {
        float sound = 1.0f;
        float music = 1.0f;
        bool muted = false;
    };

    /// Both must outlive the binding; `window` may be none (headless). Applies them once now.
    SettingsBinding(Core::Settings::GameSettings& settings, platform::Window* window);
    ~SettingsBinding();
    SettingsBinding(const SettingsBinding&) = delete;
    SettingsBinding& operator=(const SettingsBinding&) = delete;

    static Volumes VolumesOf(const Core::Settings::GameSettings& settings);
    const Volumes& Applied() const { return _applied; }

private:
    void Apply();

    Core::Settings::GameSettings* _settings;
    platform::Window* _window;
    platform::SubscriptionToken _token = 0;
    Volumes _applied;
    bool _fullscreen = false;
    bool _first = true;
};

}  // namespace app
