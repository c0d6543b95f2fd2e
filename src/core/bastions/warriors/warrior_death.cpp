/*
 * Turns a damaging hit or an explosion into a warrior's death by way of its ragdoll. Initialize
 * has to come first, because both death paths throw NullReferenceError while no ragdoll is set. A
 * contact counts only when the other side carries a projectile that is allowed to damage, whereas
 * an explosion needs no such test. Both paths raise Died last, so listeners find IsDead set and
 * the ragdoll already asked for.
 */
#include "core/bastions/warriors/warrior_death.h"

#include "core/bastions/warriors/i_warrior_projectile.h"
#include "core/bastions/warriors/warrior_ragdoll.h"
#include "platform/base/error.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_RECORD(Core::Bastions::Warriors::WarriorDeath, "WarriorDeath")

namespace Core::Bastions::Warriors {
namespace {

/// The projectile on the other body's object (the collider's own object when it has no body).
IWarriorProjectile* ProjectileOf(const platform::Contact& collision) {
    // When the contact has a body, only that body's object is searched, which need not be the
    // object that holds the collider.
    if (platform::RigidBody* body = collision.rigidBody.Get()) {
        return body->GetObject().GetComponent<IWarriorProjectile>();
    }
    platform::SceneObject* object = collision.object.Get();
    return object != nullptr ? object->GetComponent<IWarriorProjectile>() : nullptr;
}

}  // namespace

void WarriorDeath::Reflect(platform::TypeBuilder<WarriorDeath>&) {
    // Nothing is authored: the ragdoll is handed over by the warrior.
}

void WarriorDeath::Initialize(WarriorRagdoll& ragdoll) {
    _ragdoll = &ragdoll;
    IsDead = false;
}

void WarriorDeath::OnCollisionEnter(const platform::Contact& collision) {
    IWarriorProjectile* projectile = ProjectileOf(collision);
    if (projectile == nullptr || !projectile->IsAllowedToDamage()) return;
    IsDead = true;
    if (_ragdoll == nullptr) throw platform::NullReferenceError("WarriorDeath is not initialised");
    _ragdoll->BecomeRagdoll();
    Died.Raise(projectile);
}

void WarriorDeath::OnExplosion(platform::Vec3, float, float) {
    if (_ragdoll == nullptr) throw platform::NullReferenceError("WarriorDeath is not initialised");
    _ragdoll->BecomeRagdoll();
    IsDead = true;
    Died.Raise(nullptr);
}

}  // namespace Core::Bastions::Warriors
