#pragma once

#include <utility>
#include <vector>

#include "platform/math/vec2.h"

namespace Core::Teams::Enemy {

/// One candidate of the enemy's aiming search: its predicted arc, how near it comes down to
/// the target and the power it was tried with.
struct EnemyBastionShootSlingshotInputIteratedTrajectory {
    EnemyBastionShootSlingshotInputIteratedTrajectory(std::vector<platform::Vec2> trajectory,
                                                      float distanceToTarget, float power)
        : Trajectory(std::move(trajectory)), DistanceToTarget(distanceToTarget), Power(power) {}

    /// The arc as offsets from the launch point.
    std::vector<platform::Vec2> Trajectory;
    float DistanceToTarget;
    /// The power before it is scaled into a launch speed.
    float Power;
};

}  // namespace Core::Teams::Enemy
