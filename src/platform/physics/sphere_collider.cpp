/*
 * Builds a Bullet sphere and its volume from one shared scaled radius, so the two agree under any
 * scale.
 */
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

SIEGEBALL_COMPONENT(platform::SphereCollider, "SphereCollider")

namespace platform {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Inherit<Collider>().Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(Vec3 scale) const {
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Signs drop out, so radius 0.5 under scale (1, -3, 2) gives 1.5. A zero radius or scale gives
    // 0.0001 rather than a sphere of no size.
    return std::max(std::fabs(radius_) * s, 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

float SphereCollider::Volume(Vec3 scale) const {
    const float r = ScaledRadius(scale);
    return 4.18879020f * r * r * r;
}

}  // namespace platform
