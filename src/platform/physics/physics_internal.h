#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/math/vec3.h"
#include "platform/physics/bullet_convert.h"
#include "platform/scene/scene_object.h"

// What the pieces of the physics world share: how Bullet objects are tagged and how moves of
// scene objects are noticed.
namespace platform::physics_internal {

// What a Bullet object's user pointer points at.
constexpr int kBodyKind = 1;
constexpr int kColliderKind = 2;
// A body's user index 3: debris, which never pairs with other debris.
constexpr int kDebris = 1;

/// Changes whenever the local transform of the object or of a parent up to `stop` (exclusive)
/// is set, or the chain of parents changes.
inline std::uint64_t ChainStamp(const SceneObject* object, const SceneObject* stop) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (; object != nullptr && object != stop; object = object->Parent()) {
        h ^= object->TransformVersion() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) + (h << 6) + (h >> 2);
    }
    return h;
}

inline btTransform ColliderTransform(const SceneObject& object, Vec3 center) {
    return ToBt(object.TransformPoint(center), object.Rotation());
}

}  // namespace platform::physics_internal
