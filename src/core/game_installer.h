#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_manager.h"
#include "core/ball_system/launch/launcher_factory_installer.h"
#include "core/bastions/bastion_factory_installer.h"
#include "core/battle_system/battle_factory_installer.h"
#include "core/camera_system/camera_controller_installer.h"
#include "core/debugging/debug_screen_installer.h"
#include "core/fx/fx_installer.h"
#include "core/level_switch/level_switcher_installer.h"
#include "core/teams/team_factory_installer.h"
#include "core/ui/screens/ui_screens_installer.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace Core::Saving {
class LevelSaver;
}

namespace Core {

class Game;
class GameDependencies;

/// The composition root of the game scene: when the scene comes up it builds every game-wide
/// service from its authored installers, in a fixed order, bundles them into the
/// `GameDependencies`, and creates and starts the game controller; when the scene goes away
/// it stops the controller. It owns the services for the life of the game scene.
///
/// What comes from the program that runs the game (the saved progress, the analytics service,
/// haptics) is the world's `GameEnvironment` service, filled in before the scene loads.
class GameInstaller : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<GameInstaller>& type);
    std::string TypeName() const override { return "GameInstaller"; }
    GameInstaller();
    ~GameInstaller() override;

    /// Builds the services and starts the game: once, when the root is created.
    void Awake() override;
    /// Stops the controller when it was started; nothing otherwise.
    void OnDestroy() override;

    /// The start-up sequence; runs once (later calls do nothing).
    void InitializeGame();

    /// The controller; none before start-up.
    Core::Game* Game() const { return _game.get(); }
    /// The services; none before start-up.
    GameDependencies* Dependencies() const { return _dependencies.get(); }

private:
    platform::Ref<platform::Camera> _camera;
    platform::Ref<Analytics::AnalyticsManager> _analyticsManager;
    LevelSwitch::LevelSwitcherInstaller _levelSwitcherInstaller;
    BallSystem::Launch::LauncherFactoryInstaller _launcherFactoryInstaller;
    UI::Screens::UIScreensInstaller _uiScreensInstaller;
    Teams::TeamFactoryInstaller _teamFactoryInstaller;
    BattleSystem::BattleFactoryInstaller _battleFactoryInstaller;
    CameraSystem::CameraControllerInstaller _cameraControllerInstaller;
    Bastions::BastionFactoryInstaller _bastionFactoryInstaller;
    FX::FXInstaller _fxInstaller;
    Debugging::DebugScreenInstaller _debugScreenInstaller;
    std::unique_ptr<Core::Game> _game;

    // The services built at start-up, owned here for the life of the game scene. Declared
    // after the controller's pointer so that they outlive it when the root goes.
    struct Services;
    std::unique_ptr<Services> _services;
    std::unique_ptr<GameDependencies> _dependencies;
    bool _initialized = false;
};

}  // namespace Core
