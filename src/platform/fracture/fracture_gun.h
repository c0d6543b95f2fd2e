#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace platform {

/// What one shot did.
struct FractureShot {
    /// Where the shot struck: the first solid surface on the way from the gun to its target
    /// (the target's position when nothing lies in between).
    Vec3 impact;
    /// Fracture bodies reached (broken, freed and pushed).
    int bodiesHit = 0;
    /// Loose pieces reached (pushed).
    int piecesHit = 0;
};

/// Fires the fracture kit at a target: `Shoot` finds where the line from the gun's object to
/// the target first meets a solid collider (colliders of the gun's own object and its children
/// are passed through), then every fracture body overlapping the sphere of `radius` around that
/// point is freed, takes `damage` and is pushed away from it with an impulse of `strength`, both
/// falling off linearly with the distance from the point to the body's surface (full at the
/// surface that was struck, nothing at the radius). Loose pieces in the sphere are pushed too.
class FractureGun : public Component {
public:
    static void Reflect(TypeBuilder<FractureGun>& type);
    std::string TypeName() const override { return "FractureGun"; }

    /// Farthest target it shoots at, in world units.
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance) { maxDistance_ = distance; }
    /// The object it aims at.
    SceneObject* Target() const { return target_.Get(); }
    void SetTarget(SceneObject* target) { target_.Reset(target); }
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    /// Impulse given to a body right at the impact.
    float Strength() const { return strength_; }
    void SetStrength(float strength) { strength_ = strength; }
    /// Damage dealt to a body right at the impact.
    float Damage() const { return damage_; }
    void SetDamage(float damage) { damage_ = damage; }

    /// Fires one shot. Throws `FractureError` when there is no target, the target is gone or
    /// inactive, or it lies farther than `MaxDistance`.
    FractureShot Shoot();

private:
    Vec3 FindImpact(Vec3 origin, Vec3 target) const;

    float maxDistance_ = 100.0f;
    Ref<SceneObject> target_;
    float radius_ = 1.0f;
    float strength_ = 10.0f;
    float damage_ = 1.0f;
};

}  // namespace platform
