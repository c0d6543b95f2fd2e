#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vec3.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;

/// What the physics world keeps about one `RigidBody`: its Bullet body and shapes and the
/// world's bookkeeping. The body holds it for its whole life (a body that leaves the world and
/// comes back keeps its Bullet body), the world alone fills it in.
struct BodyRecord {
    BodyRecord();
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;

    /// The world the body is registered with; nullptr when it is in none.
    PhysicsWorld* physics = nullptr;
    std::uint32_t serial = 0;
    std::unique_ptr<btRigidBody> bullet;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    /// Solid colliders in shape order: child i of the compound, or the one direct shape.
    std::vector<Collider*> children;
    /// Centre of mass relative to the object, in the object's rotated (unscaled) frame.
    Vec3 comOffset;
    bool inBullet = false;
    bool builtKinematic = false;
    /// Due to be built again.
    bool dirty = false;
    std::uint64_t stamp = 0;
    /// Velocity at the start of the current step, for contact records.
    Vec3 stepStartVelocity;
    /// Whether Bullet had the body awake for the current step; when it and whatever it touches
    /// slept through a step, Bullet left their contact points as they were.
    bool awakeInStep = false;
    /// Touched a solid collider in the last step (slow bodies that touch something are damped).
    bool touching = false;
    /// Every solid collider of the body is a box: a block, which may be damped when slow; a
    /// body that can roll never is.
    bool blockLike = false;
    /// Velocities set before the Bullet body exists, or kept while the body is out of the world.
    Vec3 velocity;
    Vec3 angularVelocity;
};

}  // namespace platform
