#pragma once

#include "platform/math/vec2.h"

namespace Core::Teams {

/// One aimed bastion shot: a direction in the plane of play and a power.
class BastionShootSlingshotResult {
public:
    /// From a drag: the direction from `pin` to `offset`, and its length as a share of the
    /// drag that gives full power (0..1).
    BastionShootSlingshotResult(platform::Vec2 pin, platform::Vec2 offset);
    /// Stores both unchanged; the power may be any value (the enemy's search goes past 1).
    BastionShootSlingshotResult(platform::Vec2 direction, float power);

    /// Unit direction of the shot, or (0, 0).
    platform::Vec2 Direction() const { return _direction; }
    float Power() const { return _power; }

private:
    platform::Vec2 _direction;
    float _power = 0.0f;
    /// The drag length that gives full power.
    float _maxPower = 8.0f;
};

}  // namespace Core::Teams
