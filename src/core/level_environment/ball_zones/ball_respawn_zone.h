#pragma once

#include <string>

#include "core/level_environment/ball_zones/ball_zone.h"
#include "platform/base/event.h"

namespace Core::LevelEnviroment::BallZones {

/// Lies below the field: a ball that enters it is done. The level hears it first, then the
/// ball reports it to its team and destroys itself with its copies.
class BallRespawnZone : public BallZone {
public:
    static void Reflect(platform::TypeBuilder<BallRespawnZone>& type);
    std::string TypeName() const override { return "BallRespawnZone"; }

    /// Raised with the ball and this zone, before the ball is told.
    platform::Event<Core::BallSystem::IBall&, BallRespawnZone&> BallEntered;

    void OnBallEntered(Core::BallSystem::IBall& ball) override;
};

}  // namespace Core::LevelEnviroment::BallZones
