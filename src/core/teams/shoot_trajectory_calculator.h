#pragma once

#include <vector>

#include "platform/math/vec2.h"

namespace Core::Teams {

/// Predicts the flight arc of a bastion shot; shared by the player's preview and the enemy's
/// search. A plain object, made with the values of its user.
class ShootTrajectoryCalculator {
public:
    ShootTrajectoryCalculator(float gravitation, int pointsCount)
        : _gravitation(gravitation), _pointsCount(pointsCount) {}

    /// Vertical acceleration of the preview (negative pulls down).
    float Gravitation() const { return _gravitation; }
    void SetGravitation(float gravitation) { _gravitation = gravitation; }
    /// Number of points computed.
    int PointsCount() const { return _pointsCount; }
    void SetPointsCount(int pointsCount) { _pointsCount = pointsCount; }

    /// `PointsCount` points of the arc as offsets from the launch point, at equal time steps
    /// from the launch up to (not including) the return to launch height.
    std::vector<platform::Vec2> CalculateTrajectory(platform::Vec2 direction, float power, float mass) const;

private:
    float _gravitation;
    int _pointsCount;
    /// Turns power into initial speed.
    float _iterationStep = 0.1f;
};

}  // namespace Core::Teams
