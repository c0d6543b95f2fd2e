/*
 * Turns a drag into a direction and a capped power, or carries given values.
 */
#include "core/teams/bastion_shoot_slingshot_result.h"

#include <algorithm>

namespace Core::Teams {

BastionShootSlingshotResult::BastionShootSlingshotResult(platform::Vec2 pin, platform::Vec2 offset) {
    const platform::Vec2 d = offset - pin;
    const float length = d.Magnitude();
    // A drag of almost no length has no direction, and dividing by it would blow up.
    _direction = length > 1e-5f ? d / length : platform::Vec2{};
    // A drag of 4 gives 0.5; 8 and 12 both give 1.
    _power = std::min(length, _maxPower) / _maxPower;
}

BastionShootSlingshotResult::BastionShootSlingshotResult(platform::Vec2 direction, float power)
    : _direction(direction), _power(power) {}

}  // namespace Core::Teams
