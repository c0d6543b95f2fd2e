/*
 * Keeps a list of the solid colliders inside a trigger sphere and, when fired, shoots a fracture
 * gun at the nearest suitable one. `Awake` finds the gun and the sphere on the same object,
 * trigger events maintain the list, and both `Explode` overloads set up the gun, aim it and shoot.
 * Without a gun or a target they log and return.
 */
#include "core/bastions/warriors/bastion_exploder.h"

#include <algorithm>
#include <limits>

#include "core/bastions/warriors/i_warrior.h"
#include "platform/base/log.h"
#include "platform/fracture/fracture_error.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::BastionExploder, "BastionExploder")

namespace Core::Bastions::Warriors {

void BastionExploder::Reflect(platform::TypeBuilder<BastionExploder>&) {}

void BastionExploder::Awake() {
    _gun.Reset(GetComponent<platform::FractureGun>());
    if (platform::FractureGun* gun = _gun.Get()) gun->SetMaxDistance(kGunMaxDistance);
    // The object may also carry solid spheres, so those are passed over and the first trigger
    // sphere is used.
    for (platform::SphereCollider* sphere : GetObject().GetComponents<platform::SphereCollider>()) {
        if (!sphere->IsTrigger()) continue;
        _sphereCollider.Reset(sphere);
        break;
    }
}

void BastionExploder::OnTriggerEnter(platform::Collider& other) {
    // Only solid colliders entering this object's sphere count; this object's own colliders
    // passing through other triggers arrive here too, with the trigger as `other`.
    if (other.IsTrigger()) return;
    _affectedCollides.emplace_back(&other);
}

void BastionExploder::OnTriggerExit(platform::Collider& other) {
    const auto found =
        std::find_if(_affectedCollides.begin(), _affectedCollides.end(),
                     [&](const platform::Ref<platform::Collider>& c) { return c.Get() == &other; });
    // The exit of a trigger collider, which entry never stored, finds no match here and erases
    // nothing.
    if (found != _affectedCollides.end()) _affectedCollides.erase(found);
}

platform::Collider* BastionExploder::GetNearestCollider() const {
    const platform::Vec3 origin = GetObject().Position();
    platform::Collider* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const platform::Ref<platform::Collider>& ref : _affectedCollides) {
        platform::Collider* collider = ref.Get();
        // A reference can still resolve while its object is waiting to be destroyed, so a null
        // check alone would let the gun aim at a block on its way out.
        if (collider == nullptr || collider->GetObject().IsDestroyPending()) continue;
        if (collider->GetObject().GetComponent<IWarrior>() != nullptr) continue;
        // Distance runs to the object's position, not its surface: a large block centred 6 away
        // loses to a small one centred 5 away, even if its face is closer.
        const float distance = platform::Vec3::Distance(collider->GetObject().Position(), origin);
        if (distance < nearestDistance) {
            nearest = collider;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool BastionExploder::Aim() {
    platform::Collider* target = GetNearestCollider();
    if (target == nullptr) {
        platform::Log::Info("No target for BastionExploder");
        return false;
    }
    _gun->SetTarget(&target->GetObject());
    return true;
}

void BastionExploder::Explode() {
    // The sphere is mandatory here because its radius becomes the radius of the shot; the other
    // overload can do without it.
    if (!_gun || !_sphereCollider) {
        platform::Log::Error("BastionExploder on '" + GetObject().Name() +
                             "' has no FractureGun or trigger sphere");
        return;
    }
    _gun->SetRadius(_sphereCollider->Radius());
    if (!Aim()) return;
    Shoot();
}

void BastionExploder::Explode(float radius, float strength, float damage) {
    if (!_gun) {
        platform::Log::Error("BastionExploder on '" + GetObject().Name() + "' has no FractureGun");
        return;
    }
    // The target is set while the gun holds the sphere's radius, and the caller's radius replaces
    // it afterwards: with a sphere of 4 and a requested 5, it aims at 4 and shoots at 5.
    if (_sphereCollider) _gun->SetRadius(_sphereCollider->Radius());
    if (!Aim()) return;
    _gun->SetStrength(strength);
    _gun->SetRadius(radius);
    _gun->SetDamage(damage);
    Shoot();
}

void BastionExploder::Shoot() {
    // A fracture failure must not stop the caller, which still has its effect to play and its
    // object to retire. Exceptions of other types pass through.
    try {
        _gun->Shoot();
    } catch (const platform::FractureError& error) {
        platform::Log::Error(std::string("Fracture kit failed (not critical, the attack goes on): ") +
                             error.what());
    }
}

}  // namespace Core::Bastions::Warriors
