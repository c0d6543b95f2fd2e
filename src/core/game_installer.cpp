/*
 * Builds the game's services in one pass when the scene comes up, wires them to each other by
 * reference and starts the controller on top of them. The order follows what each step needs: the
 * screens come before the teams, for example, because the launcher and slingshot inputs are taken
 * from the game screen. The results live in one heap-allocated bundle that the controller and the
 * menus only refer to, so teardown runs in the opposite direction. A missing environment,
 * analytics manager or shoot input ends start-up with an exception before a controller exists.
 */
#include "core/game_installer.h"

#include "core/game.h"
#include "core/game_dependencies.h"
#include "core/game_environment.h"
#include "core/game_menus.h"
#include "core/saving/level_saver.h"
#include "core/settings/game_settings.h"
#include "core/settings/settings_haptics_player.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/teams/team_warriors_factory.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::GameInstaller, "GameInstaller")

namespace Core {

namespace {

/// The key of the saved level index in the key-value store.
constexpr const char* kLevelIndexKey = "levelindex";
/// The key of the furthest level reached, beside the saved level index.
constexpr const char* kFurthestLevelIndexKey = "furthestlevelindex";

}  // namespace

// References to these members are handed to one another and to `GameDependencies`, so an instance
// must stay at one address: it is made on the heap and only its pointer is moved. The optionals
// let a member be built in place at its own step of the start-up. Destruction runs in reverse
// order of declaration, from the bastion factory to the screens.
struct GameInstaller::Services {
    std::unique_ptr<UI::Screens::UIScreens> uiScreens;
    std::optional<BallSystem::Launch::LauncherFactory> launcherFactory;
    std::optional<FX::FXPlayer> fxPlayer;
    std::unique_ptr<LevelSwitch::LevelSwitcher> levelSwitcher;
    std::optional<Saving::LevelSaver> levelSaver;
    std::optional<Saving::LevelSaver> furthestSaver;
    std::optional<Settings::GameSettings> ownSettings;
    std::optional<Settings::SettingsHapticsPlayer> haptics;
    std::optional<Teams::TeamFactory> teamFactory;
    std::unique_ptr<BattleSystem::BattleFactory> battleFactory;
    std::unique_ptr<Bastions::BastionFactory> bastionFactory;
};

void GameInstaller::Reflect(platform::TypeBuilder<GameInstaller>& type) {
    type.Field("_camera", &GameInstaller::_camera)
        .Field("_analyticsManager", &GameInstaller::_analyticsManager)
        .Field("_levelSwitcherInstaller", &GameInstaller::_levelSwitcherInstaller)
        .Field("_launcherFactoryInstaller", &GameInstaller::_launcherFactoryInstaller)
        .Field("_uiScreensInstaller", &GameInstaller::_uiScreensInstaller)
        .Field("_teamFactoryInstaller", &GameInstaller::_teamFactoryInstaller)
        .Field("_battleFactoryInstaller", &GameInstaller::_battleFactoryInstaller)
        .Field("_cameraControllerInstaller", &GameInstaller::_cameraControllerInstaller)
        .Field("_bastionFactoryInstaller", &GameInstaller::_bastionFactoryInstaller)
        .Field("_fxInstaller", &GameInstaller::_fxInstaller)
        .Field("_debugScreenInstaller", &GameInstaller::_debugScreenInstaller);
}

// Defined here, where `Services`, `Game` and `GameDependencies` are complete types: the
// `unique_ptr` members need that to delete them, and the header only declares them.
GameInstaller::GameInstaller() = default;

GameInstaller::~GameInstaller() {
    // The controller goes before the services it refers to.
    _game.reset();
    // Holds references into the services, so it has to go before them.
    _dependencies.reset();
    _services.reset();
}

void GameInstaller::Awake() {
    InitializeGame();
}

void GameInstaller::OnDestroy() {
    // The controller is null when start-up threw before making it.
    if (_game != nullptr) _game->Stop();
}

void GameInstaller::InitializeGame() {
    if (_initialized) return;
    // Set before the work, so a start-up that throws is not tried again by a later call.
    _initialized = true;
    platform::World& world = GetWorld();
    GameEnvironment* environment = world.FindService<GameEnvironment>();
    if (environment == nullptr || environment->Store == nullptr || environment->Analytics == nullptr) {
        throw platform::ApplicationError(
            "The game scene needs the game's environment (saved progress, analytics)");
    }
    // Held in a local while the services are built: an exception on the way destroys those made so
    // far and leaves `_services` null.
    auto services = std::make_unique<Services>();
    Settings::GameSettings* settings = environment->Settings;
    if (settings == nullptr) settings = &services->ownSettings.emplace(nullptr);
    // Every vibration of the game goes through the player's vibration setting.
    platform::IHapticsPlayer* haptics = environment->Haptics != nullptr
                                            ? &services->haptics.emplace(*settings, environment->Haptics)
                                            : nullptr;
    _fxInstaller.LoadAllFXEffects(world);
    services->uiScreens = _uiScreensInstaller.Create(_camera);
    UI::Screens::Game::UIGameScreen& gameScreen =
        services->uiScreens->GetScreen<UI::Screens::Game::UIGameScreen>();
    services->launcherFactory.emplace(_launcherFactoryInstaller.Create(world));
    CameraSystem::CameraController& cameraController = _cameraControllerInstaller.Create();
    services->fxPlayer.emplace(_fxInstaller.CreateFXPlayer());
    Analytics::AnalyticsManager* analytics = _analyticsManager.Get();
    if (analytics == nullptr) throw platform::NullReferenceError();
    analytics->Initialize(*environment->Analytics);
    services->levelSwitcher = _levelSwitcherInstaller.Create(world.Service<platform::ContentLoader>());
    services->levelSaver.emplace(*environment->Store, kLevelIndexKey);
    Teams::IBastionShootSlingshotInput* shootInput = gameScreen.BastionShootSlingshotInput().Get();
    if (shootInput == nullptr) throw platform::NullReferenceError();
    // The lambda keeps the haptics pointer by value, since `haptics` is a local of this call while
    // the factory lives on after it.
    services->teamFactory.emplace(
        _teamFactoryInstaller.Create(world, &gameScreen.LauncherInput(), shootInput, *services->fxPlayer,
                                     [&world, haptics](const platform::AssetRef& factory) {
                                         return Teams::TeamWarriorsFactory::Load(world, factory, haptics);
                                     }));
    // The device's vibration for the balls' point hits and the explosive arrows' blasts.
    services->teamFactory->SetHapticsPlayer(haptics);
    services->battleFactory = _battleFactoryInstaller.Create(world, *services->launcherFactory,
                                                             cameraController, *services->fxPlayer);
    services->bastionFactory = _bastionFactoryInstaller.Create(*services->fxPlayer);
    Debugging::DebugScreen& debugScreen = _debugScreenInstaller.Create();
    _dependencies = std::make_unique<GameDependencies>(
        _camera, *services->levelSwitcher, *services->levelSaver, *services->launcherFactory,
        *services->uiScreens, *services->teamFactory, *services->battleFactory, cameraController,
        *services->bastionFactory, *services->fxPlayer, debugScreen);
    services->furthestSaver.emplace(*environment->Store, kFurthestLevelIndexKey);
    // Moves only the pointer: the references handed out above stay valid, and the local is null
    // from here on.
    _services = std::move(services);
    // The furthest-level saver is set between construction and `Start`, because `Start` already
    // asks for the first level.
    _game = std::make_unique<Core::Game>(*_dependencies, world, haptics, environment->StartLevel);
    _game->SetFurthestLevelSaver(&*_services->furthestSaver);
    _game->Start();
    // The menus come last, as they call into a controller that is already running. They are given
    // the same settings object as the haptics wrapper.
    GetObject().AddComponent<GameMenus>().Initialize(*_game, *_dependencies, *settings, environment->Store,
                                                     environment->Quit);
}

}  // namespace Core
