#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/level_environment/level_dependencies.h"
#include "core/level_switch/i_level.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"

namespace Core {
class GameDependencies;
}
namespace Core::BallSystem {
class IBall;
}
namespace Core::LevelEnviroment::BallZones {
class BallRespawnZone;
}

namespace Core::LevelEnviroment {

/// One loaded level: its dependencies and the respawn zones it listens to.
class Level : public LevelSwitch::ILevel {
public:
    Level(std::unique_ptr<LevelDependencies> levelDependencies, GameDependencies* gameDependencies);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    /// Raised whenever one of the level's respawn zones reports a ball.
    platform::Event<BallSystem::IBall&, BallZones::BallRespawnZone&> BallEnteredRespawnZone;

    const LevelDependencies& Dependencies() const { return *_levelDependencies; }

    /// Subscribes to every respawn zone among the level's zones; other zones act on their own.
    void Start();
    /// Unsubscribes from them; zones already gone are passed over.
    void Stop();

private:
    void OnBallEnteredRespawnZone(BallSystem::IBall& ball, BallZones::BallRespawnZone& zone);

    std::unique_ptr<LevelDependencies> _levelDependencies;
    Core::GameDependencies* _gameDependencies;
    std::vector<std::pair<platform::Ref<BallZones::BallRespawnZone>, platform::SubscriptionToken>>
        _subscriptions;
};

}  // namespace Core::LevelEnviroment
