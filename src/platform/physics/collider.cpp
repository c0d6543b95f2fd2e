#include "platform/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone through OnDisable already; this covers a world torn down without hooks.
    if (physics_ != nullptr) physics_->ForgetCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("center", &Collider::center_)
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("enabled", &Collider::isEnabled_);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetEnabled(bool enabled) {
    if (isEnabled_ == enabled) return;
    isEnabled_ = enabled;
    // Outside an enabled state only the flag is stored; OnEnable reads it later.
    if (!IsEnabledInWorld()) return;
    if (enabled) {
        GetWorld().Service<PhysicsWorld>().AddCollider(*this);
    } else if (physics_ != nullptr) {
        // The object stays active, so its own components hear about the overlaps ending too.
        physics_->RemoveCollider(*this, true);
    }
}

RigidBody* Collider::AttachedBody() const {
    if (physics_ == nullptr) return nullptr;
    // Not built yet: the body it will belong to, found without building anything.
    return dirty_ ? physics_->FindBody(*this) : body_;
}

void Collider::OnEnable() {
    if (isEnabled_) GetWorld().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    // Passes false, unlike SetEnabled, because here the object itself may be going inactive.
    if (physics_ != nullptr) physics_->RemoveCollider(*this, false);
}

void Collider::ShapeChanged() {
    if (physics_ != nullptr) physics_->MarkDirty(*this);
}

}  // namespace platform
