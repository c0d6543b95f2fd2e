#pragma once

#include <functional>
#include <vector>

#include "core/bastions/warrior_type.h"
#include "core/camera_system/i_camera_anchor.h"
#include "platform/base/event.h"
#include "platform/math/vec3.h"
#include "platform/render/bounds.h"

namespace Core::Bastions {

class AttackTerms;
class BastionUnitSpawnpoint;

namespace Warriors {
class IWarrior;
}

/// A team's fortress: destructible parts with typed warrior slots, the garrison in them, its
/// health, and the attack it leads against the other bastion.
class IBastion : public CameraSystem::ICameraAnchor {
public:
    /// Gets the attacking bastion once, when its attack starts or ends.
    using AttackCallback = std::function<void(IBastion& bastion)>;

    ~IBastion() override = default;

    /// Raised with the new health each time it is recomputed.
    virtual platform::Event<IBastion&, float>& HealthChanged() = 0;
    /// Raised when a warrior is added or lost.
    virtual platform::Event<IBastion&>& WarriorsCountChanged() = 0;

    /// The warriors of the busy slots, in slot order (explosive barrels included). Valid for
    /// the current frame only.
    virtual std::vector<Warriors::IWarrior*> Warriors() const = 0;
    /// The bastion's world position at set-up (zero before `Initialize`).
    virtual platform::Vec3 Position() const = 0;
    /// Euler angles in degrees given to every warrior placed in a slot.
    virtual platform::Vec3 WarriorsDefaultRotation() const = 0;
    /// The mean health of the parts, 0..1.
    virtual float Health() const = 0;
    /// Warriors the battle gives the bastion at its start.
    virtual int InitialWarriorsCount() const = 0;
    virtual bool IsAlive() const = 0;

    /// Prepares the parts for a battle; the bastion is alive from here on.
    virtual void Initialize() = 0;
    /// Attaches the warrior to the first free slot of its type; ArgumentOutOfRangeError when
    /// there is none.
    virtual void AddWarrior(Warriors::IWarrior& warrior) = 0;
    virtual bool HasFreeSpawnpoints(WarriorType type) const = 0;
    /// The first free slot of that type in slot order; ArgumentOutOfRangeError when there is none.
    virtual BastionUnitSpawnpoint& GetFreeSpawnpoint(WarriorType type) const = 0;
    /// Every free slot of that type, in slot order.
    virtual std::vector<BastionUnitSpawnpoint*> GetFreeSpawnpoints(WarriorType type) const {
        if (!HasFreeSpawnpoints(type)) return {};
        return {&GetFreeSpawnpoint(type)};
    }
    /// The box its blocks filled at set-up with the headroom of the warriors standing on top;
    /// an empty box at `Position()` where it knows no blocks.
    virtual platform::Bounds BuiltBounds() const { return {Position(), {}}; }
    /// Where shots at this bastion aim: the mean vulnerable point of the parts still alive.
    virtual platform::Vec3 GetBastionAttackPoint() const = 0;
    /// Every warrior but the barrels fires at `bastion`; `attackDone` follows once the
    /// attacked bastion's health has stopped changing. Either callback may be empty.
    virtual void Attack(IBastion& bastion, const AttackTerms& attackTerms, AttackCallback attackStarted,
                        AttackCallback attackDone) = 0;
    /// Removes the bastion and every warrior in its slots.
    virtual void DestroySelf() = 0;
};

}  // namespace Core::Bastions
