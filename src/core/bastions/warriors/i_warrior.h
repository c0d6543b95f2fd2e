#pragma once

#include <functional>

#include "core/bastions/warrior_type.h"
#include "platform/base/event.h"
#include "platform/math/quat.h"

namespace Core::Bastions {
class AttackTerms;
class BastionUnitSpawnpoint;
}  // namespace Core::Bastions

namespace Core::Bastions::Warriors {

class IWarriorProjectile;
class IWarriorSelfFeeder;

/// A unit that sits in a bastion slot and takes part in its bastion's attack.
class IWarrior {
public:
    /// Gets the warrior and its projectile (nullptr when it has none).
    using AttackCallback = std::function<void(IWarrior& warrior, IWarriorProjectile* projectile)>;

    virtual ~IWarrior() = default;

    /// Raised when the warrior has died; the bastion frees its slot on it.
    virtual platform::Event<IWarrior&>& Died() = 0;
    virtual IWarriorSelfFeeder& SelfFeeder() = 0;
    virtual ::Core::Bastions::WarriorType WarriorType() const = 0;
    /// Moves the warrior to the slot's position, turns it to `rotation`, then attaches itself
    /// to the slot.
    virtual void AttachToSpawnPoint(BastionUnitSpawnpoint& spawnpoint, platform::Quat rotation) = 0;
    /// Begins this warrior's share of an attack: `start` once its projectile exists, `done`
    /// exactly once when its share is over (both with the projectile, or nullptr). Either
    /// callback may be empty.
    virtual void Attack(const AttackTerms& attackTerms, AttackCallback start, AttackCallback done) = 0;
    /// Removes the warrior from the scene.
    virtual void DestroySelf() = 0;
};

}  // namespace Core::Bastions::Warriors
