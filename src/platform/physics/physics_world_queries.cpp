/*
 * Answers two questions about the physics world: what a ray meets first, and which colliders a
 * sphere touches. Both methods call Flush first, so that pending changes count, then let Bullet
 * fill a callback object and turn the Bullet object and child index it recorded into a Collider
 * through ColliderOf. The group and mask on the callback decide whether triggers take part.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

// Ray casts and overlap tests.
namespace platform {
namespace {

// Rays longer than this are cut short; Bullet cannot work with infinite ends.
constexpr float kLongestRay = 1.0e5f;

/// Closest ray hit, remembering which child of a compound shape was hit.
class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Read during the call, as Bullet keeps the shape info only that long. No accepted hit is
        // farther than the one before, so the last value belongs to the closest.
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int child = -1;
};

/// Every object part a probe overlaps.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCollector(const btCollisionObject& probe) : probe_(probe) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        // Bullet may pass the two sides in either order, so the probe is found by its address and
        // the other side is kept.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        hits.emplace_back(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                          probeFirst ? index1 : index0);
        return 0.0f;
    }
    std::vector<std::pair<const btCollisionObject*, int>> hits;

private:
    const btCollisionObject& probe_;
};

}  // namespace

bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
    Flush();
    const Vec3 dir = direction.Normalized();
    // Written as !(x > 0) so that a NaN distance is refused too; `hit` is then left as it was.
    if (dir == Vec3::Zero() || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestHit result(from, to);
    result.m_collisionFilterGroup = kAllPhysicsGroups;
    result.m_collisionFilterMask = hitTriggers ? kAllPhysicsGroups : kAllPhysicsGroups & ~kTriggerGroups;
    dynamics_->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    Collider* collider = ColliderOf(*result.m_collisionObject, result.child);
    if (collider == nullptr) return false;
    hit.point = FromBt(result.m_hitPointWorld);
    hit.normal = FromBt(result.m_hitNormalWorld).Normalized();
    // The fraction is of the shortened ray: 0.25 of a length of 40 is a distance of 10.
    hit.distance = result.m_closestHitFraction * length;
    hit.collider = collider;
    hit.rigidBody = collider->body_;
    hit.object = &collider->GetObject();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, bool hitTriggers) {
    Flush();
    std::vector<Collider*> found;
    if (!(radius > 0.0f)) return found;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(centre, Quat::Identity()));
    OverlapCollector collector(probe);
    collector.m_collisionFilterGroup = kAllPhysicsGroups;
    collector.m_collisionFilterMask = hitTriggers ? kAllPhysicsGroups : kAllPhysicsGroups & ~kTriggerGroups;
    dynamics_->contactTest(&probe, collector);
    for (const auto& [object, index] : collector.hits) {
        if (Collider* c = ColliderOf(*object, index)) found.push_back(c);
    }
    // Sorting by serial gives an order that does not depend on Bullet's, and puts repeats side by
    // side for unique: serials 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace platform
