/*
 * Turns a radius and a scale into a Bullet sphere and its volume, both from the same world radius
 * so that they agree.
 */
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/content/field_rules.h"

SIEGEBALL_COMPONENT(platform::SphereCollider, "SphereCollider")

namespace platform {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    // A negative radius would be taken as its size: refused, as a typo should be.
    type.Inherit<Collider>().Field("radius", &SphereCollider::radius_).Rule(FieldRules::NotNegative);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The floor keeps a zero radius or scale from giving a sphere without volume.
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
