#pragma once

#include <functional>

namespace platform {
class World;
class KeyValueStore;
class AnalyticsClient;
class IHapticsPlayer;
}  // namespace platform

namespace Core::Settings {
class GameSettings;
}

namespace Core {

/// What the game takes from the program that runs it: the saved progress, the analytics
/// service and the haptics of the device. The program fills it in before the game scene
/// loads (`world.Service<GameEnvironment>()`); the composition root reads it at start-up.
class GameEnvironment {
public:
    explicit GameEnvironment(platform::World& world) : _world(&world) {}

    platform::World& World() const { return *_world; }

    /// The key-value store of the saved level index; must outlive the game scene.
    platform::KeyValueStore* Store = nullptr;
    /// The analytics service the reporter starts; must outlive the game scene.
    platform::AnalyticsClient* Analytics = nullptr;
    /// Where vibrations go; none plays nothing.
    platform::IHapticsPlayer* Haptics = nullptr;
    /// The zero-based level to start at instead of the saved one (a command-line choice, not
    /// saved); negative: the saved level.
    int StartLevel = -1;
    /// Whether the debug overlay (frame rate, heap, restart, skip, reset) is on screen. Off for a
    /// player; `siegeball play --debug` and the settings screen turn it on. The overlay follows
    /// it from the next frame.
    bool ShowDebugOverlay = false;
    /// `siegeball play --debug`: the overlay is shown for this run whatever the settings say.
    bool DebugOverlayForTheRun = false;
    /// The player's settings; none: the defaults, kept for the run only. Must outlive the scene.
    Settings::GameSettings* Settings = nullptr;
    /// Ends the run (the pause menu's quit button); none: that button does nothing.
    std::function<void()> Quit;

private:
    platform::World* _world;
};

}  // namespace Core
