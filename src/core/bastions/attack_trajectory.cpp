/*
 * Turns a drag into a unit direction and a capped power share.
 */
#include "core/bastions/attack_trajectory.h"

#include <algorithm>

namespace Core::Bastions {

AttackTrajectory::AttackTrajectory(platform::Vec2 pin, platform::Vec2 offset) {
    const platform::Vec2 drag = offset - pin;
    const float length = drag.Magnitude();
    _direction = length > 1e-5f ? drag / length : platform::Vec2::Zero();
    // With a full-power length of 8, a drag of 4 gives 0.5 and one of 12 gives 1.
    _power = std::min(length, _maxPower) / _maxPower;
}

AttackTrajectory::AttackTrajectory(platform::Vec2 direction, float power)
    : _direction(direction), _power(power) {}

}  // namespace Core::Bastions
