/*
 * Traces a straight line from the gun's object to its target, then strikes the rigid bodies
 * overlapping a sphere around the point it met. `Shoot` checks the target, has `FindImpact` cast
 * the ray and gathers the bodies; `DistanceToBody` then sets how much of the strength and damage
 * each one gets. Unbroken fracture bodies take the shot, loose pieces only an impulse, and other
 * bodies are left alone.
 */
#include "platform/fracture/fracture_gun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/content/field_rules.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_error.h"
#include "platform/fracture/fracture_piece.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::FractureGun, "FractureGun")

namespace platform {
namespace {

/// Most of the gun's own colliders a shot passes through before it gives up looking further.
constexpr int kMaxOwnHits = 8;
/// How far past one of its own colliders the search for the impact goes on.
constexpr float kStepPastOwn = 0.01f;

/// Distance from `point` to the nearest point of the body's box (0 inside); to its centre of
/// mass when it has no box on its own object.
float DistanceToBody(const RigidBody& body, Vec3 point) {
    const auto* box = body.GetComponent<BoxCollider>();
    if (box == nullptr || !box->IsInWorld()) return Vec3::Distance(body.WorldCenterOfMass(), point);
    const SceneObject& object = body.GetObject();
    // In the object's own space the box is axis-aligned, so clamping each coordinate to the half
    // size gives the nearest point.
    const Vec3 local = object.InverseTransformPoint(point) - box->Center();
    const Vec3 half = box->Size() * 0.5f;
    // A negative size would put the lower bound above the upper one, which `std::clamp` does not
    // allow.
    const Vec3 h{std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    const Vec3 nearest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                       std::clamp(local.z, -h.z, h.z)};
    // Measured back in world space, so that the object's scale counts and the result compares with
    // the gun's radius.
    return Vec3::Distance(object.TransformPoint(nearest + box->Center()), point);
}

}  // namespace

void FractureGun::Reflect(TypeBuilder<FractureGun>& type) {
    type.Field("maxDistance", &FractureGun::maxDistance_)
        .Rule(FieldRules::NotNegative)
        .Field("target", &FractureGun::target_)
        .Field("radius", &FractureGun::radius_)
        .Rule(FieldRules::NotNegative)
        .Field("strength", &FractureGun::strength_)
        .Rule(FieldRules::NotNegative)
        .Field("damage", &FractureGun::damage_)
        .Rule(FieldRules::NotNegative);
}

FractureShot FractureGun::Shoot() {
    const std::string gun = "FractureGun on '" + GetObject().Name() + "'";
    // An empty handle means no target was set; a set handle that no longer leads to a usable
    // object gets its own message below.
    if (target_.Handle() == ObjectHandle{}) throw FractureError(gun + " has no target to shoot at");
    SceneObject* target = target_.Get();
    if (target == nullptr || target->IsDestroyPending() || !target->IsActiveInHierarchy())
        throw FractureError(gun + ": its target is gone");
    const Vec3 origin = GetObject().Position();
    const float distance = Vec3::Distance(origin, target->Position());
    if (distance > maxDistance_) {
        throw FractureError(gun + ": target '" + target->Name() + "' is " + std::to_string(distance) +
                            " away, out of range (" + std::to_string(maxDistance_) + ")");
    }

    PhysicsWorld& physics = GetWorld().Service<PhysicsWorld>();
    // Must come before the ray and the sphere query, so that both see objects where they stand
    // now.
    physics.SyncTransforms();
    FractureShot shot;
    shot.impact = FindImpact(origin, target->Position());
    // Also guards the division by `radius_` below; written as a negation, it catches NaN too. The
    // shot then reports its impact and no hits.
    if (!(radius_ > 0.0f)) return shot;

    // A body with several colliders overlaps several times but must be hit once. The list is
    // complete before the first hit, so pieces that a breaking body adds are not struck by the
    // same shot.
    std::vector<RigidBody*> reached;
    for (Collider* collider : physics.OverlapSphere(shot.impact, radius_, false)) {
        RigidBody* body = collider->AttachedBody();
        if (body != nullptr && std::find(reached.begin(), reached.end(), body) == reached.end())
            reached.push_back(body);
    }
    for (RigidBody* body : reached) {
        // With radius 2 and a body 0.5 away the factor is 0.75, so strength 10 pushes with 7.5.
        // The lower bound matters when the distance exceeds the radius, as it can when measured to
        // the centre of mass.
        const float falloff = std::max(0.0f, 1.0f - DistanceToBody(*body, shot.impact) / radius_);
        if (auto* fracture = body->GetComponent<FractureBody>()) {
            if (fracture->IsBroken()) continue;
            fracture->TakeShot(shot.impact, strength_ * falloff, damage_ * falloff);
            ++shot.bodiesHit;
        } else if (body->GetComponent<FracturePiece>() != nullptr) {
            Vec3 direction = (body->WorldCenterOfMass() - shot.impact).Normalized();
            // A piece centred exactly on the impact has no direction away from it, so it goes up.
            if (direction == Vec3::Zero()) direction = Vec3::Up();
            body->AddForce(direction * (strength_ * falloff), ForceMode::Impulse);
            ++shot.piecesHit;
        }
    }
    return shot;
}

Vec3 FractureGun::FindImpact(Vec3 origin, Vec3 target) const {
    PhysicsWorld& physics = GetWorld().Service<PhysicsWorld>();
    const Vec3 direction = (target - origin).Normalized();
    float left = Vec3::Distance(origin, target);
    if (direction == Vec3::Zero()) return target;
    Vec3 from = origin;
    const SceneObject& own = GetObject();
    // Each pass restarts the ray just beyond the own collider it met and shortens it by the same
    // step: with 10 to go and a hit at 0.5, the next ray starts 0.51 further on with 9.49 left.
    for (int i = 0; i < kMaxOwnHits; ++i) {
        RaycastHit hit;
        if (!physics.RayCast(from, direction, left, hit, false)) return target;
        const SceneObject* hitObject = hit.object.Get();
        const bool ownCollider =
            hitObject != nullptr && (hitObject == &own || hitObject->IsDescendantOf(own));
        if (!ownCollider) return hit.point;
        const float step = hit.distance + kStepPastOwn;
        from = from + direction * step;
        left -= step;
        if (!(left > 0.0f)) return target;
    }
    return target;
}

}  // namespace platform
