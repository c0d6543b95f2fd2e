/*
 * Stores what a level scene supplies in const members, so the set is fixed once built;
 * LevelInstaller fills it and Level reads the zones from it.
 */
#include "core/level_environment/level_dependencies.h"

#include <utility>

#include "core/bastions/i_bastion.h"
#include "core/level_environment/ball_zones/ball_zone.h"
#include "core/points/points_manager.h"

namespace Core::LevelEnviroment {

// The handles, the zone list and the shared pointer come by value and are moved in, so when
// LevelInstaller moves its zones and points here, no list is copied and no owner is added.
LevelDependencies::LevelDependencies(platform::Vec3 launcherSpawnpoint,
                                     platform::Ref<Bastions::IBastion> playerBastion,
                                     platform::Ref<Bastions::IBastion> enemyBastion,
                                     std::vector<platform::Ref<BallZones::BallZone>> ballZones,
                                     std::shared_ptr<Points::PointsManager> pointsManager,
                                     LevelEnemySettings enemySettings)
    : LauncherSpawnpoint(launcherSpawnpoint),
      PlayerBastion(std::move(playerBastion)),
      EnemyBastion(std::move(enemyBastion)),
      BallZones(std::move(ballZones)),
      PointsManager(std::move(pointsManager)),
      EnemySettings(enemySettings) {}

}  // namespace Core::LevelEnviroment
