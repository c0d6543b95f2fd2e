/*
 * Builds a level from its scene and keeps it listening until the installer is destroyed.
 * Initialize reads the launcher marker, gathers the ball zones, creates the points manager and
 * hands all of it to a Level, which it starts. OnDestroy stops that level. The interface passed to
 * Initialize must be a GameDependencies underneath, since the FX player is reached through it.
 */
#include "core/level_environment/level_installer.h"

#include <vector>

#include "core/bastions/bastion.h"
#include "core/game_dependencies.h"
#include "core/level_environment/ball_zones/ball_zone.h"
#include "platform/base/error.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::LevelEnviroment::LevelInstaller, "LevelInstaller")

namespace Core::LevelEnviroment {

void LevelInstaller::Reflect(platform::TypeBuilder<LevelInstaller>& type) {
    type.Field("_launcherSpawnpoint", &LevelInstaller::_launcherSpawnpoint)
        .Field("_playerBastion", &LevelInstaller::_playerBastion)
        .Field("_enemyBastion", &LevelInstaller::_enemyBastion)
        .Field("_pointsManagerInstaller", &LevelInstaller::_pointsManagerInstaller)
        .Field("_enemySettings", &LevelInstaller::_enemySettings);
}

LevelInstaller::~LevelInstaller() = default;

void LevelInstaller::Initialize(const LevelSwitch::LevelSwitchScene&,
                                LevelSwitch::IGameDependencies* gameDependencies) {
    // The cast gives null for a null pointer as well as for another implementation, and the test
    // further down stops both before FXPlayer is used.
    _gameDependencies = dynamic_cast<GameDependencies*>(gameDependencies);
    platform::SceneObject* marker = _launcherSpawnpoint.Get();
    if (marker == nullptr) throw platform::NullReferenceError();
    const platform::Vec3 launcherPosition = marker->Position();
    std::vector<platform::Ref<BallZones::BallZone>> zones;
    for (BallZones::BallZone* zone : GetWorld().FindObjectsOfType<BallZones::BallZone>())
        zones.emplace_back(zone);
    if (_gameDependencies == nullptr) throw platform::NullReferenceError();
    std::shared_ptr<Points::PointsManager> points =
        _pointsManagerInstaller.Create(GetWorld(), _gameDependencies->FXPlayer);
    auto dependencies = std::make_unique<LevelDependencies>(
        launcherPosition, platform::Ref<Bastions::IBastion>(_playerBastion.Get()),
        platform::Ref<Bastions::IBastion>(_enemyBastion.Get()), std::move(zones), std::move(points),
        _enemySettings);
    // If Initialize runs again, this assignment destroys the earlier level, whose destructor
    // unsubscribes it before the new one starts.
    _level = std::make_unique<LevelEnviroment::Level>(std::move(dependencies), _gameDependencies);
    _level->Start();
}

void LevelInstaller::OnDestroy() {
    // _level is null when Initialize never ran or threw before building it.
    if (_level != nullptr) _level->Stop();
}

}  // namespace Core::LevelEnviroment
