#pragma once

#include "core/bastions/warriors/i_projectile_explosion_handler.h"
#include "platform/base/event.h"
#include "platform/content/reflection.h"

namespace platform {
struct Contact;
}

namespace Core::Bastions::Warriors {

class IWarriorProjectile;
class WarriorRagdoll;

/// How a warrior dies: touched by a projectile allowed to damage, or caught in an explosion.
/// Either way it becomes a ragdoll and `Died` is raised.
class WarriorDeath : public IProjectileExplosionHandler {
public:
    static void Reflect(platform::TypeBuilder<WarriorDeath>& type);

    /// The projectile that killed the warrior, or nullptr for an explosion. Raised again by a
    /// second qualifying hit; the warrior ignores repeats.
    platform::Event<IWarriorProjectile*> Died;
    bool IsDead = false;

    /// Keeps the ragdoll (owned by the warrior, next to this) and brings the warrior to life.
    void Initialize(WarriorRagdoll& ragdoll);
    /// Each contact of the warrior's body with another body.
    void OnCollisionEnter(const platform::Contact& collision);
    /// The blast's position, force and radius are not applied to the ragdoll.
    void OnExplosion(platform::Vec3 position, float force, float radius) override;

private:
    WarriorRagdoll* _ragdoll = nullptr;
};

}  // namespace Core::Bastions::Warriors
