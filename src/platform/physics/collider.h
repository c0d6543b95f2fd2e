#pragma once

#include <cstdint>
#include <memory>

#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class RigidBody;

/// Base of the collider components. A collider belongs to the nearest `RigidBody` on its
/// object or above it; colliders with no body above them are static and follow their object
/// when game code moves it. The object's scale applies to the shape. A disabled collider, or
/// one on an inactive object, is not in the physics world.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    static void Reflect(TypeBuilder<Collider>& type);

    /// Centre of the shape in the object's local (scaled) space.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    /// A trigger reports overlaps (`OnTriggerEnter`/`OnTriggerExit`) and pushes nothing.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The collider's own switch; the object must also be active for it to take part.
    bool IsEnabled() const { return isEnabled_; }
    void SetEnabled(bool enabled);
    /// The body this collider moves with; nullptr for a static collider.
    RigidBody* AttachedBody() const;
    /// True while the collider takes part in the physics world.
    bool IsInWorld() const { return physics_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Derived classes call this when a field that shapes the collider changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    /// The Bullet shape at the given world scale, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    /// Volume at the given world scale; spreads a compound body's mass over its colliders.
    virtual float Volume(Vec3 scale) const = 0;

    Vec3 center_;
    bool isTrigger_ = false;
    bool isEnabled_ = true;

    // State kept by the physics world while the collider is registered with it.
    PhysicsWorld* physics_ = nullptr;
    std::uint32_t serial_ = 0;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    /// Own Bullet object of a static collider or a trigger; solid body colliders have none.
    std::unique_ptr<btCollisionObject> standalone_;
    /// Built as a child shape of `body_` (solid colliders of a body).
    bool asChild_ = false;
    /// `standalone_` is in the Bullet world.
    bool inBullet_ = false;
    Vec3 shapeScale_;
    std::uint64_t stamp_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
