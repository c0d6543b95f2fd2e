#pragma once

#include <string>
#include <vector>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
class FractureGun;
class SphereCollider;
}  // namespace platform

namespace Core::Bastions::Warriors {

/// The area blast shared by explosive barrels and explosive arrows: keeps the solid colliders
/// inside its trigger sphere and, when fired, aims the fracture gun on the same object at the
/// nearest one that is not a warrior and shoots once. A failing shot is logged, never thrown.
class BastionExploder : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionExploder>& type);
    std::string TypeName() const override { return "BastionExploder"; }

    /// Farthest target the gun is allowed to shoot at.
    static constexpr float kGunMaxDistance = 100.0f;

    /// One shot with the gun's authored strength and damage and the sphere's radius.
    void Explode();
    /// One shot with these settings.
    void Explode(float radius, float strength, float damage);
    /// The nearest still existing, non-warrior collider in the sphere (by centre distance;
    /// the earlier among equals), or nullptr.
    platform::Collider* GetNearestCollider() const;

    /// Colliders inside the sphere, in order of entry.
    const std::vector<platform::Ref<platform::Collider>>& AffectedColliders() const {
        return _affectedCollides;
    }
    platform::FractureGun* Gun() const { return _gun.Get(); }

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    /// Aims at the nearest collider; false (logged) when there is none.
    bool Aim();
    void Shoot();

    platform::Ref<platform::FractureGun> _gun;
    std::vector<platform::Ref<platform::Collider>> _affectedCollides;
    platform::Ref<platform::SphereCollider> _sphereCollider;
};

}  // namespace Core::Bastions::Warriors
