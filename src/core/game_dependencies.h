/*
 * Bundles the game-wide services so that code given one object can reach all of them.
 * GameInstaller::InitializeGame fills it in one go after the last service is built, then gives it
 * to the game controller. LevelInstaller::Initialize receives it as the IGameDependencies
 * interface and casts it back to this class. Forward declarations are enough for the services
 * because the class stores references to them, so a source file that calls a service must include
 * that service's own header.
 */
#pragma once

#include "core/level_switch/i_game_dependencies.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform
namespace Core::BallSystem::Launch {
class LauncherFactory;
}
namespace Core::Bastions {
class BastionFactory;
}
namespace Core::BattleSystem {
class BattleFactory;
}
namespace Core::CameraSystem {
class CameraController;
}
namespace Core::Debugging {
class DebugScreen;
}
namespace Core::FX {
class FXPlayer;
}
namespace Core::LevelSwitch {
class LevelSwitcher;
}
namespace Core::Saving {
class LevelSaver;
}
namespace Core::Teams {
class TeamFactory;
}
namespace Core::UI::Screens {
class UIScreens;
}

namespace Core {

/// The game-wide services, built once by the composition root and shared by every holder.
/// The root owns them; this object only refers to them and lives as long as the game scene.
class GameDependencies : public LevelSwitch::IGameDependencies {
public:
    // Each reference is bound here and cannot be rebound, so every service must already exist and
    // must be destroyed after this object. Only the camera is taken by value, as a handle that is
    // moved into place.
    GameDependencies(platform::Ref<platform::Camera> camera, LevelSwitch::LevelSwitcher& levelSwitcher,
                     Saving::LevelSaver& levelSaver, BallSystem::Launch::LauncherFactory& launcherFactory,
                     UI::Screens::UIScreens& uiScreens, Teams::TeamFactory& teamFactory,
                     BattleSystem::BattleFactory& battleFactory,
                     CameraSystem::CameraController& cameraController,
                     Bastions::BastionFactory& bastionFactory, FX::FXPlayer& fxPlayer,
                     Debugging::DebugScreen& debugScreen)
        : Camera(std::move(camera)),
          LevelSwitcher(levelSwitcher),
          LevelSaver(levelSaver),
          LauncherFactory(launcherFactory),
          UIScreens(uiScreens),
          TeamFactory(teamFactory),
          BattleFactory(battleFactory),
          CameraController(cameraController),
          BastionFactory(bastionFactory),
          FXPlayer(fxPlayer),
          DebugScreen(debugScreen) {}

    // A handle can be empty, unlike the references below it, so users have to test it.
    const platform::Ref<platform::Camera> Camera;
    LevelSwitch::LevelSwitcher& LevelSwitcher;
    Saving::LevelSaver& LevelSaver;
    BallSystem::Launch::LauncherFactory& LauncherFactory;
    UI::Screens::UIScreens& UIScreens;
    Teams::TeamFactory& TeamFactory;
    BattleSystem::BattleFactory& BattleFactory;
    CameraSystem::CameraController& CameraController;
    Bastions::BastionFactory& BastionFactory;
    FX::FXPlayer& FXPlayer;
    Debugging::DebugScreen& DebugScreen;
};

}  // namespace Core
