/*
 * Turns an edge-length size and a world scale into a Bullet box and its volume. Both results start
 * from the same half extents, whose absolute values let a mirrored (negative) scale give a valid
 * box.
 */
#include "platform/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"

SIEGEBALL_COMPONENT(platform::BoxCollider, "BoxCollider")

namespace platform {
namespace {

Vec3 HalfExtents(Vec3 size, Vec3 scale) {
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
            std::fabs(size.z * scale.z) * 0.5f};
}

}  // namespace

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Inherit<Collider>().Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    const Vec3 half = HalfExtents(size_, scale);
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps its margin inside the box; thin boxes need a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    // The margin is a fifth of the smallest half extent, within limits: 0.1 gives 0.02, while 0.5
    // would give 0.1 and is cut to 0.04.
    box->setMargin(std::clamp(smallest * 0.2f, 0.0001f, 0.04f));
    return box;
}

float BoxCollider::Volume(Vec3 scale) const {
    const Vec3 half = HalfExtents(size_, scale);
    return 8.0f * half.x * half.y * half.z;
}

}  // namespace platform
