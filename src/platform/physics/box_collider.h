#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A box of `size` (edge lengths in local space) around the collider's centre.
class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& type);
    std::string TypeName() const override { return "BoxCollider"; }

    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    float Volume(Vec3 scale) const override;

    Vec3 size_ = Vec3::One();
};

}  // namespace platform
