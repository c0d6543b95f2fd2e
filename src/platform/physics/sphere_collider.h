#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A sphere of `radius` around the collider's centre; scaled by the largest axis of the scale.
class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& type);
    std::string TypeName() const override { return "SphereCollider"; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;
    float ScaledRadius(Vec3 scale) const;

    float radius_ = 0.5f;
};

}  // namespace platform
