#pragma once

#include <functional>

#include "core/teams/bastion_shoot_slingshot_result.h"

namespace Core::Bastions {
class IBastion;
}  // namespace Core::Bastions

namespace Core::Teams {

/// Aims a team's bastion shot: the player's drag or the enemy's search.
class IBastionShootSlingshotInput {
public:
    using ShootResultCallback = std::function<void(const BastionShootSlingshotResult&)>;

    virtual ~IBastionShootSlingshotInput() = default;
    /// Starts aiming from `bastion` at `attackBastion`; the aimed shot goes to `shootResult`.
    virtual void Enable(ShootResultCallback shootResult, Bastions::IBastion& bastion,
                        Bastions::IBastion& attackBastion) = 0;
    /// Stops aiming and drops the callback.
    virtual void Disable() = 0;
};

}  // namespace Core::Teams
