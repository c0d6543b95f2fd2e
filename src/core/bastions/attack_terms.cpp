/*
 * Builds the description of one attack and formats it as log text.
 */
#include "core/bastions/attack_terms.h"

#include <cstdio>

#include "core/bastions/i_bastion.h"

namespace Core::Bastions {

AttackTerms::AttackTerms(AttackTrajectory trajectory, IBastion* attackBastion, bool isExplosive)
    : Trajectory(trajectory), IsExplosive(isExplosive), AttackBastion(attackBastion) {}

std::string AttackTerms::ToString() const {
    const platform::Vec2 direction = Trajectory.Direction();
    char text[160];
    // `snprintf` cuts the text at the buffer's size instead of overrunning it. Direction (0.6,
    // 0.8) with power 0.5 prints as "(0.60, 0.80), Power: 0.5".
    std::snprintf(text, sizeof text, "Attack Trajectory: Direction: (%.2f, %.2f), Power: %g \n",
                  static_cast<double>(direction.x), static_cast<double>(direction.y),
                  static_cast<double>(Trajectory.Power()));
    return std::string(text) + "IsExplosive: " + (IsExplosive ? "True" : "False");
}

}  // namespace Core::Bastions
