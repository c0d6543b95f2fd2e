/*
 * Passes the respawn events of a level's zones on as one event of the level. Start finds the
 * respawn zones and subscribes to each, the handler raises BallEnteredRespawnZone, and Stop takes
 * the subscriptions back. The destructor calls Stop because the subscribed lambdas capture this.
 */
#include "core/level_environment/level.h"

#include "core/level_environment/ball_zones/ball_respawn_zone.h"

namespace Core::LevelEnviroment {

Level::Level(std::unique_ptr<LevelDependencies> levelDependencies, Core::GameDependencies* gameDependencies)
    : _levelDependencies(std::move(levelDependencies)), _gameDependencies(gameDependencies) {}

Level::~Level() {
    Stop();
}

// Call Stop before a second Start: the old subscriptions are kept, so each ball would otherwise be
// reported twice.
void Level::Start() {
    for (const auto& zone : _levelDependencies->BallZones) {
        auto* respawnZone = dynamic_cast<BallZones::BallRespawnZone*>(zone.Get());
        if (respawnZone == nullptr) continue;
        const platform::SubscriptionToken token = respawnZone->BallEntered.Subscribe(
            [this](BallSystem::IBall& ball, BallZones::BallRespawnZone& entered) {
                OnBallEnteredRespawnZone(ball, entered);
            });
        _subscriptions.emplace_back(respawnZone, token);
    }
}

void Level::Stop() {
    for (const auto& [zone, token] : _subscriptions) {
        if (BallZones::BallRespawnZone* live = zone.Get()) live->BallEntered.Unsubscribe(token);
    }
    // Clearing the list leaves a repeated call nothing to do: LevelInstaller::OnDestroy stops the
    // level, and its destructor stops it again.
    _subscriptions.clear();
}

void Level::OnBallEnteredRespawnZone(BallSystem::IBall& ball, BallZones::BallRespawnZone& zone) {
    if (!BallEnteredRespawnZone.Empty()) BallEnteredRespawnZone.Raise(ball, zone);
}

}  // namespace Core::LevelEnviroment
