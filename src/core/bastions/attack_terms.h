#pragma once

#include <string>

#include "core/bastions/attack_trajectory.h"
#include "platform/base/ref.h"

namespace Core::Bastions {

class IBastion;

/// What one attack is: the aimed trajectory, the bastion under attack and whether the
/// archers fire explosive arrows.
class AttackTerms {
public:
    AttackTerms() = default;
    AttackTerms(AttackTrajectory trajectory, IBastion* attackBastion, bool isExplosive);

    /// "Attack Trajectory: Direction: (x, y), Power: p \nIsExplosive: True|False", for the log.
    std::string ToString() const;

    AttackTrajectory Trajectory;
    bool IsExplosive = false;
    /// The bastion under attack; reads empty once that bastion is gone.
    platform::Ref<IBastion> AttackBastion;
};

}  // namespace Core::Bastions
