/*
 * Ends a ball's flight when it enters the zone, first raising BallEntered and then telling the
 * ball.
 */
#include "core/level_environment/ball_zones/ball_respawn_zone.h"

#include "core/ball_system/i_ball.h"

SIEGEBALL_COMPONENT(Core::LevelEnviroment::BallZones::BallRespawnZone, "BallRespawnZone")

namespace Core::LevelEnviroment::BallZones {

void BallRespawnZone::Reflect(platform::TypeBuilder<BallRespawnZone>& type) {
    type.Inherit<BallZone>();
}

void BallRespawnZone::OnBallEntered(Core::BallSystem::IBall& ball) {
    // Listeners need the ball alive, and the call below can destroy it.
    BallEntered.Raise(ball, *this);
    ball.OnBallEnteredRespawnZone(*this);
}

}  // namespace Core::LevelEnviroment::BallZones
