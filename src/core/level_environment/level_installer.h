#pragma once

#include <memory>
#include <string>

#include "core/level_environment/level.h"
#include "core/level_environment/level_enemy_settings.h"
#include "core/level_switch/i_level_installer.h"
#include "core/points/points_manager_installer.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace Core::Bastions {
class Bastion;
}

namespace Core::LevelEnviroment {

/// The composition root of a level scene (exactly one per level): once the scene has loaded it
/// gathers the launcher marker, both bastions, the ball zones and the points into the
/// level's dependencies and builds and starts the level.
class LevelInstaller : public platform::Component, public LevelSwitch::ILevelInstaller {
public:
    static void Reflect(platform::TypeBuilder<LevelInstaller>& type);
    std::string TypeName() const override { return "LevelInstaller"; }
    ~LevelInstaller() override;

    /// The level built by `Initialize`; none before.
    LevelSwitch::ILevel* Level() const override { return _level.get(); }
    /// Builds and starts the level. `levelScene` is not used. Throws `NullReferenceError` when
    /// `gameDependencies` is not the game's or the launcher marker is missing.
    void Initialize(const LevelSwitch::LevelSwitchScene& levelScene,
                    LevelSwitch::IGameDependencies* gameDependencies) override;
    /// Stops the level when the level scene goes away.
    void OnDestroy() override;

    const platform::Ref<platform::SceneObject>& LauncherSpawnpoint() const { return _launcherSpawnpoint; }
    const platform::Ref<Bastions::Bastion>& PlayerBastion() const { return _playerBastion; }
    const platform::Ref<Bastions::Bastion>& EnemyBastion() const { return _enemyBastion; }

private:
    platform::Ref<platform::SceneObject> _launcherSpawnpoint;
    platform::Ref<Bastions::Bastion> _playerBastion;
    platform::Ref<Bastions::Bastion> _enemyBastion;
    Points::PointsManagerInstaller _pointsManagerInstaller;
    LevelEnemySettings _enemySettings;
    std::unique_ptr<LevelEnviroment::Level> _level;
    GameDependencies* _gameDependencies = nullptr;
};

}  // namespace Core::LevelEnviroment
