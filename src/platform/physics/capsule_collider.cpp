/*
 * Turns radius, height and direction into a Bullet shape and a volume. Both results go through the
 * same scaling step, so the volume matches the shape that collides. The setters store unscaled
 * values and then mark a registered collider dirty; scale comes in only when a shape or volume is
 * computed.
 */
#include "platform/physics/capsule_collider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(platform::CapsuleCollider, "CapsuleCollider")

namespace platform {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Rule(FieldRules::NotNegative)
        .Field("height", &CapsuleCollider::height_)
        .Rule(FieldRules::NotNegative)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        throw ArgumentOutOfRangeError("Capsule direction must be 0 (x), 1 (y) or 2 (z)");
    }
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Scaled(Vec3 scale, float& radius, float& height) const {
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // Reflection puts no rule on the direction, so a value outside 0..2 can get here; it counts as
    // y, like the default case in `MakeShape`.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Radius 0.5 and height 2 along y at scale (2, 3, 1) give radius 1 and height 6. The floor
    // keeps a zero radius or scale from collapsing the shape.
    radius = std::max(std::fabs(radius_) * across, 1e-4f);
    // A height below the diameter is raised to it, which leaves a straight part of 0: a sphere.
    height = std::max(std::fabs(height_) * s[axis], 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    if (direction_ < 0 || direction_ > 2) {
        Log::Warning("CapsuleCollider on '" + GetObject().Name() + "' has direction " +
                     std::to_string(direction_) + "; using 1 (y)");
    }
    float radius = 0.0f;
    float height = 0.0f;
    Scaled(scale, radius, height);
    // Bullet's capsule height is the straight part between the caps.
    const float straight = height - 2.0f * radius;
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

float CapsuleCollider::Volume(Vec3 scale) const {
    float radius = 0.0f;
    float height = 0.0f;
    Scaled(scale, radius, height);
    const float straight = height - 2.0f * radius;
    // Cylinder plus both caps as one sphere: radius 1 and straight 4 give about 16.76.
    return 3.14159265f * radius * radius * (straight + 4.0f * radius / 3.0f);
}

}  // namespace platform
