#include "core/teams/shoot_trajectory_calculator.h"

namespace Core::Teams {

std::vector<platform::Vec2> ShootTrajectoryCalculator::CalculateTrajectory(platform::Vec2 direction,
                                                                           float power, float mass) const {
    std::vector<platform::Vec2> points;
    if (_pointsCount <= 0) return points;
    points.reserve(static_cast<std::size_t>(_pointsCount));
    const float vx = direction.x * power / mass * _iterationStep;
    const float vy = direction.y * power / mass * _iterationStep;
    // c runs through minus the flight time, in equal steps up to the return to launch height.
    const float k = 2.0f * vy / _gravitation / static_cast<float>(_pointsCount);
    for (int i = 0; i < _pointsCount; ++i) {
        const float c = k * static_cast<float>(i);
        points.push_back({-vx * c, -(vy * c + c * (c * (_gravitation * -0.5f)))});
    }
    return points;
}

}  // namespace Core::Teams
