#pragma once

#include <memory>
#include <vector>

#include "core/level_environment/level_enemy_settings.h"
#include "core/level_switch/i_level_dependencies.h"
#include "platform/base/ref.h"
#include "platform/math/vec3.h"

namespace Core::Bastions {
class IBastion;
}
namespace Core::Points {
class PointsManager;
}
namespace Core::LevelEnviroment::BallZones {
class BallZone;
}

namespace Core::LevelEnviroment {

/// What one level scene provides to its battle: where the slingshots stand, both bastions,
/// the ball zones and the points. The bastions and zones belong to the level scene.
class LevelDependencies : public LevelSwitch::ILevelDependencies {
public:
    LevelDependencies(platform::Vec3 launcherSpawnpoint, platform::Ref<Bastions::IBastion> playerBastion,
                      platform::Ref<Bastions::IBastion> enemyBastion,
                      std::vector<platform::Ref<BallZones::BallZone>> ballZones,
                      std::shared_ptr<Points::PointsManager> pointsManager,
                      LevelEnemySettings enemySettings = {});

    /// World position of the level's launcher marker when the level was built.
    const platform::Vec3 LauncherSpawnpoint;
    const platform::Ref<Bastions::IBastion> PlayerBastion;
    const platform::Ref<Bastions::IBastion> EnemyBastion;
    /// The level's zones, in the order they were found.
    const std::vector<platform::Ref<BallZones::BallZone>> BallZones;
    const std::shared_ptr<Points::PointsManager> PointsManager;
    /// How this level's enemy throws and aims, over the game's settings.
    const LevelEnemySettings EnemySettings;
};

}  // namespace Core::LevelEnviroment
