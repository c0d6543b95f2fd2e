#pragma once

#include "core/level_switch/i_game_dependencies.h"
#include "core/level_switch/i_level.h"
#include "core/level_switch/level_switch_scene.h"

namespace Core::LevelSwitch {

/// The one component of a level scene that wires the level up once its scene has loaded.
class ILevelInstaller {
public:
    virtual ~ILevelInstaller() = default;
    /// The level built by `Initialize`; owned by the installer, none before.
    virtual ILevel* Level() const = 0;
    /// Builds and starts the level. `gameDependencies` is what the switcher was initialised with.
    virtual void Initialize(const LevelSwitchScene& levelScene, IGameDependencies* gameDependencies) = 0;
};

}  // namespace Core::LevelSwitch
