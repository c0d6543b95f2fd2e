#pragma once

#include <functional>
#include <string>

#include "platform/base/event.h"
#include "platform/scene/component.h"

namespace platform {
class KeyValueStore;
}
namespace Core::Settings {
class GameSettings;
}

namespace Core {

class Game;
class GameDependencies;

/// The pause menu and the screens behind it. Escape, a controller's Start button or the window
/// losing focus pause the game over the current screen (never while a level loads): game time
/// stands still and a press or drag in progress is let go. From the pause overlay: resume,
/// restart the level, the level map, the settings, quit. Escape or Start again goes back one
/// screen (the level map or the settings to the pause overlay, the overlay to the game).
class GameMenus : public platform::Component {
public:
    std::string TypeName() const override { return "GameMenus"; }

    /// Everything must outlive the menus; `store` holds the levels' best stars. `quit` ends the
    /// run (none: the quit button does nothing).
    void Initialize(Game& game, GameDependencies& dependencies, Settings::GameSettings& settings,
                    const platform::KeyValueStore* store, std::function<void()> quit);

    void Update() override;
    void OnDestroy() override;

    bool IsPaused() const { return _paused; }
    /// Pauses the game under the pause overlay; nothing while a level loads or when paused.
    void Pause();
    /// Hides the menus and lets game time run again.
    void Resume();
    /// Back one screen, as Escape does.
    void Back();
    /// The pause overlay's level map and settings buttons (only while paused).
    void ShowLevels();
    void ShowSettings();

    /// The store key of a level's best stars (0-3), `levelIndex` zero-based.
    static std::string StarsKey(int levelIndex);

private:
    void OnRestart();
    void OnLevelChosen(int levelIndex);
    void OnQuit();
    void ApplySettings();
    bool CanPause() const;
    void Listen(platform::Event<>& event, std::function<void()> handler);

    Game* _game = nullptr;
    GameDependencies* _dependencies = nullptr;
    Settings::GameSettings* _settings = nullptr;
    const platform::KeyValueStore* _store = nullptr;
    std::function<void()> _quit;
    bool _paused = false;

    struct Listening {
        platform::Event<>* event;
        platform::SubscriptionToken token;
    };
    std::vector<Listening> _listening;
    platform::SubscriptionToken _levelChosenToken = 0;
    platform::SubscriptionToken _focusToken = 0;
    platform::SubscriptionToken _settingsToken = 0;
};

}  // namespace Core
