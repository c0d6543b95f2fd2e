/*
 * Turns key presses, lost window focus and menu buttons into a paused or running game, and moves
 * between the pause overlay, the level map and the settings. `_paused` and the world's paused time
 * are switched together in `Pause` and `Resume`, and the other menu steps do nothing unless the
 * game is paused. Choices that change the level first resume and then hand over to the controller.
 * `Initialize` has to run before the rest has any effect; `OnDestroy` undoes its subscriptions and
 * clears `_dependencies`, which turns later calls into no-ops.
 */
#include "core/game_menus.h"

#include <utility>

#include "core/debugging/debug_screen.h"
#include "core/game.h"
#include "core/game_dependencies.h"
#include "core/game_environment.h"
#include "core/level_switch/level_switcher.h"
#include "core/settings/game_settings.h"
#include "core/ui/screens/levels/ui_levels_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/pause/ui_pause_screen.h"
#include "core/ui/screens/settings/ui_settings_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "platform/base/log.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/storage/key_value_store.h"

namespace Core {
namespace {

using UI::Screens::Levels::UILevelsScreen;
using UI::Screens::Loading::UILoadingScreen;
using UI::Screens::Pause::UIPauseScreen;
using UI::Screens::Settings::UISettingsScreen;

}  // namespace

// The index is appended as it is, so the first level's key is "levelstars0" and the fourth's
// "levelstars3".
std::string GameMenus::StarsKey(int levelIndex) {
    return "levelstars" + std::to_string(levelIndex);
}

// Keeps the event's address beside the token so that `OnDestroy` can unsubscribe in one loop. Only
// events without arguments fit; the level choice and the focus change carry a value, so their
// tokens have fields of their own.
void GameMenus::Listen(platform::Event<>& event, std::function<void()> handler) {
    _listening.push_back({&event, event.Subscribe(std::move(handler))});
}

// Meant to run once: a second call would subscribe each handler again and overwrite the three
// separate tokens, leaving the earlier subscriptions with no way to be removed.
void GameMenus::Initialize(Game& game, GameDependencies& dependencies, Settings::GameSettings& settings,
                           const platform::KeyValueStore* store, std::function<void()> quit) {
    _game = &game;
    _dependencies = &dependencies;
    _settings = &settings;
    _store = store;
    _quit = std::move(quit);
    UI::Screens::UIScreens& screens = dependencies.UIScreens;
    auto& pause = screens.GetScreen<UIPauseScreen>();
    Listen(pause.ResumePressed, [this] { Resume(); });
    Listen(pause.RestartPressed, [this] { OnRestart(); });
    Listen(pause.LevelsPressed, [this] { ShowLevels(); });
    Listen(pause.SettingsPressed, [this] { ShowSettings(); });
    Listen(pause.QuitPressed, [this] { OnQuit(); });
    auto& levels = screens.GetScreen<UILevelsScreen>();
    Listen(levels.BackPressed, [this] { Back(); });
    _levelChosenToken = levels.LevelChosen.Subscribe([this](int index) { OnLevelChosen(index); });
    auto& settingsScreen = screens.GetScreen<UISettingsScreen>();
    Listen(settingsScreen.BackPressed, [this] { Back(); });
    settingsScreen.Bind(settings);
    _settingsToken = settings.Changed.Subscribe([this] { ApplySettings(); });
    // Only losing focus acts. Getting it back leaves the game paused until the player resumes.
    _focusToken = GetWorld().Service<platform::Input>().FocusChanged.Subscribe([this](bool focused) {
        if (!focused) Pause();
    });
    // `Changed` reports later changes only, so the settings as they stand now are applied by hand.
    ApplySettings();
}

void GameMenus::OnDestroy() {
    for (const Listening& listening : _listening) listening.event->Unsubscribe(listening.token);
    _listening.clear();
    // Null when `Initialize` never ran or this clean-up has already been done.
    if (_dependencies == nullptr) return;
    // The screens may go with the game scene before this object does.
    for (const auto& screen : _dependencies->UIScreens.Screens()) {
        if (auto* levels = dynamic_cast<UILevelsScreen*>(screen.Get()))
            levels->LevelChosen.Unsubscribe(_levelChosenToken);
    }
    if (_settings != nullptr) _settings->Changed.Unsubscribe(_settingsToken);
    GetWorld().Service<platform::Input>().FocusChanged.Unsubscribe(_focusToken);
    // The paused flag belongs to the world, not to this object; going away while paused would
    // otherwise leave game time stopped.
    GetWorld().Time().paused = false;
    _dependencies = nullptr;
}

void GameMenus::Update() {
    if (_dependencies == nullptr) return;
    platform::World& world = GetWorld();
    const bool escape = world.Service<platform::Input>().GetKeyDown(platform::Key::Escape);
    platform::Gamepads* pads = world.FindService<platform::Gamepads>();
    const bool start = pads != nullptr && pads->Pressed(platform::Gamepads::Button::Start);
    // Escape and Start in the same frame count as one press, so they cannot pause and resume at
    // once. From the settings, one press leads to the pause overlay and a second one to the game.
    if (!escape && !start) return;
    if (_paused) {
        Back();
    } else {
        Pause();
    }
}

bool GameMenus::CanPause() const {
    // A level loads whatever the game time does; its loading screen is not paused.
    const auto& loading = _dependencies->UIScreens.GetScreen<UILoadingScreen>();
    return !loading.GetObject().IsActiveInHierarchy();
}

void GameMenus::Pause() {
    // The null test has to stay in front: `CanPause` uses `_dependencies` without checking it.
    if (_dependencies == nullptr || _paused || !CanPause()) return;
    _paused = true;
    platform::World& world = GetWorld();
    world.Time().paused = true;
    // A throw or a shot being aimed is let go where it is; it goes on when the game does.
    world.Service<platform::Input>().ReleaseAllPointers();
    _dependencies->UIScreens.GetScreen<UIPauseScreen>().Toggle(true);
    platform::Log::Info("Game paused");
}

void GameMenus::Resume() {
    if (_dependencies == nullptr || !_paused) return;
    UI::Screens::UIScreens& screens = _dependencies->UIScreens;
    // All three screens are hidden, whichever is showing, so resuming works from the level map and
    // the settings as well as from the overlay.
    screens.GetScreen<UIPauseScreen>().Toggle(false);
    screens.GetScreen<UILevelsScreen>().Toggle(false);
    screens.GetScreen<UISettingsScreen>().Toggle(false);
    _paused = false;
    GetWorld().Time().paused = false;
    platform::Log::Info("Game resumed");
}

void GameMenus::Back() {
    if (_dependencies == nullptr || !_paused) return;
    UI::Screens::UIScreens& screens = _dependencies->UIScreens;
    auto& levels = screens.GetScreen<UILevelsScreen>();
    auto& settings = screens.GetScreen<UISettingsScreen>();
    // Either sub-screen leads back to the overlay and the game stays paused; with neither open,
    // the overlay itself is closed by `Resume`.
    if (levels.GetObject().IsActiveInHierarchy() || settings.GetObject().IsActiveInHierarchy()) {
        levels.Toggle(false);
        settings.Toggle(false);
        screens.GetScreen<UIPauseScreen>().Toggle(true);
        return;
    }
    Resume();
}

void GameMenus::OnRestart() {
    // Resuming comes first, since the restart itself does not touch the menus' state: without it
    // the level would restart behind the overlay with game time stopped.
    Resume();
    _game->RequestRestart();
}

void GameMenus::ShowLevels() {
    if (_dependencies == nullptr || !_paused) return;
    UI::Screens::UIScreens& screens = _dependencies->UIScreens;
    auto& levels = screens.GetScreen<UILevelsScreen>();
    const int count = _dependencies->LevelSwitcher.LevelsCount();
    const int furthest = _game->Progress().FurthestLevelIndex();
    // The callback gives the map a level's saved stars, or -1 when there is no store or no entry,
    // which keeps a level without a result apart from one saved with 0 stars. For index 2 it looks
    // up "levelstars2".
    levels.Build(count, furthest, _game->CurrentLevelIndex(), [this](int index) {
        const std::string key = StarsKey(index);
        return _store != nullptr && _store->HasKey(key) ? _store->GetInt(key) : -1;
    });
    screens.GetScreen<UIPauseScreen>().Toggle(false);
    levels.Toggle(true);
}

void GameMenus::ShowSettings() {
    if (_dependencies == nullptr || !_paused) return;
    UI::Screens::UIScreens& screens = _dependencies->UIScreens;
    auto& settings = screens.GetScreen<UISettingsScreen>();
    settings.Refresh();
    screens.GetScreen<UIPauseScreen>().Toggle(false);
    settings.Toggle(true);
}

void GameMenus::OnLevelChosen(int levelIndex) {
    Resume();
    _game->RequestLevel(levelIndex);
}

void GameMenus::OnQuit() {
    platform::Log::Info("Quit pressed");
    // Calling an empty `std::function` throws, hence the test.
    if (_quit) _quit();
}

void GameMenus::ApplySettings() {
    if (_dependencies == nullptr || _settings == nullptr) return;
    // The overlay follows the flag from its next frame; hidden, the bar still measures, so that
    // it reads true figures as soon as it is shown. `play --debug` shows it whatever is saved.
    GameEnvironment& environment = GetWorld().Service<GameEnvironment>();
    // Worked out afresh from both sources on each change: switching the debug bar off clears the
    // flag, unless the overlay was asked for on the command line for this run.
    environment.ShowDebugOverlay = environment.DebugOverlayForTheRun || _settings->DebugBar();
}

}  // namespace Core
