#pragma once

#include "platform/math/vec2.h"

namespace Core::Bastions {

/// The direction and strength of one bastion shot, in the screen-aligned x/y plane.
class AttackTrajectory {
public:
    AttackTrajectory() = default;
    /// From a drag between two screen-plane points: the unit direction from `pin` to
    /// `offset` (zero for a drag not longer than 1e-5) and the drag length over the full-power
    /// length, at most 1.
    AttackTrajectory(platform::Vec2 pin, platform::Vec2 offset);
    /// Both stored unchanged (the enemy's aim may report powers above 1).
    AttackTrajectory(platform::Vec2 direction, float power);

    platform::Vec2 Direction() const { return _direction; }
    float Power() const { return _power; }

private:
    platform::Vec2 _direction;
    float _power = 0.0f;
    /// The drag length that gives full power.
    float _maxPower = 8.0f;
};

}  // namespace Core::Bastions
