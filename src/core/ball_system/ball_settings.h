#pragma once

#include <string>

#include "platform/content/reflection.h"

namespace Core::BallSystem {

/// Authored per team: how that team's balls look when they hit something.
class BallSettings {
public:
    static void Reflect(platform::TypeBuilder<BallSettings>& type);

    /// Id of the effect played at every contact of the ball.
    const std::string& BallCollisionFXName() const { return _ballCollisionFXName; }

private:
    std::string _ballCollisionFXName = "BallCollision/Player";
};

}  // namespace Core::BallSystem
