#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A capsule around the collider's centre: `height` is the whole length including both caps,
/// along the local axis `direction` (0 = x, 1 = y, 2 = z). The radius scales with the larger
/// of the two other axes of the scale, the height with the axis itself.
class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& type);
    std::string TypeName() const override { return "CapsuleCollider"; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    /// Throws `ArgumentOutOfRangeError` for anything but 0, 1 or 2.
    void SetDirection(int direction);

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;
    /// Radius and whole height at the given scale.
    void Scaled(Vec3 scale, float& radius, float& height) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
