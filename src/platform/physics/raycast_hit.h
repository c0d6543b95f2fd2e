#pragma once

#include "platform/base/ref.h"
#include "platform/math/vec3.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

/// The nearest collider a ray met.
struct RaycastHit {
    Vec3 point;
    /// Unit surface normal at the hit point, facing the ray's origin.
    Vec3 normal;
    /// Distance from the ray's origin to `point`.
    float distance = 0.0f;
    Ref<Collider> collider;
    /// The collider's body; empty when it is static.
    Ref<RigidBody> rigidBody;
    Ref<SceneObject> object;
};

}  // namespace platform
