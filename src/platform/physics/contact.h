#pragma once

#include <vector>

#include "platform/base/ref.h"
#include "platform/math/vec3.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

/// One point where two colliders touch.
struct ContactPoint {
    /// World position, halfway between the two surfaces.
    Vec3 point;
    /// Unit normal pointing from the other collider towards the one receiving the record.
    Vec3 normal;
    /// Distance between the surfaces; negative when they overlap.
    float separation = 0.0f;
};

/// What `OnContactStart` receives: the collision seen from one side. The other side gets the
/// mirror image (its own collider as `collider`, normals flipped, relative velocity negated).
struct Contact {
    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's body; empty when it is static.
    Ref<RigidBody> rigidBody;
    /// The object the other collider sits on.
    Ref<SceneObject> object;
    /// The collider on the receiving side that was touched (a child collider of a compound body).
    Ref<Collider> thisCollider;
    std::vector<ContactPoint> points;
    /// Velocity of the other side minus velocity of the receiving side, just before they touched.
    Vec3 relativeVelocity;
};

}  // namespace platform
