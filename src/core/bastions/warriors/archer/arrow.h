#pragma once

#include <string>

#include "core/bastions/warriors/i_warrior_projectile.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {
class Collider;
class RigidBody;
struct Contact;
}  // namespace platform

namespace Core::Bastions {
class AttackTrajectory;
}

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions::Warriors::Archer {

/// An archer's projectile. Launched in the x/y plane with the attack's direction and power, it
/// is pulled down by an extra acceleration, drifts in depth toward the attacked bastion's aim
/// point and turns along its velocity. It is harmless (collider off) until it has flown
/// `_activcationDistance`; its first valid contact ends the flight: `Collided`, then it hides.
///
/// An arrow that touches nothing ends the same way, with no target, once it has flown
/// `_maxFlightTime` seconds or left the box between `_boundsMin` and `_boundsMax`, so its
/// archer still reports done.
class Arrow : public platform::Component, public IWarriorProjectile {
public:
    static void Reflect(platform::TypeBuilder<Arrow>& type);
    std::string TypeName() const override { return "Arrow"; }

    /// Raised once, when the flight ends.
    platform::Event<Arrow&> Collided;
    /// The effects registry, set by `Initialize`.
    const FX::FXPlayer* FXPlayer = nullptr;

    bool IsAllowedToDamage() const override { return _isAllowedToDamage; }
    platform::SceneObject& Transform() const override { return GetObject(); }
    platform::Vec3 Velocity() const;
    bool IsLaunched() const { return _isLaunched; }
    bool IsCollided() const { return _isCollided; }
    float FlyVelocity() const { return _flyVelocity; }
    float AdditionalYForce() const { return _additionalYForce; }
    float ActivationDistance() const { return _activcationDistance; }
    float TargetZPosition() const { return _targetZPosition; }
    platform::Vec3 InitialPosition() const { return _initialPosition; }
    platform::RigidBody* Body() const { return _rigidbody.Get(); }

    /// Finds the body and holds it still, harmless, at the bow.
    virtual void Initialize(const FX::FXPlayer& fxPlayer);
    /// Puts the arrow at `startPosition` and sends it off along the trajectory.
    void Launch(const AttackTrajectory& trajectory, platform::Vec3 startPosition, float targetZPosition);
    void DestroySelf();

    void FixedUpdate() override;
    void OnContactStart(const platform::Contact& contact) override;

protected:
    /// The valid contact: the flight ends and the hit shows.
    virtual void OnArrowCollision(const platform::Contact& collision);
    /// Ends the flight: the body stops, `Collided` is raised, the arrow hides.
    void EndFlight();
    float DistanceFromInitialPosition() const;

private:
    void ControlRotation();
    void PlayOnCollisionFX(const platform::Contact& collision);
    bool IsLost() const;

    float _flyVelocity = 20.0f;
    float _targetZPositionVelocity = 1.0f;
    float _additionalYForce = -5.0f;
    platform::Ref<platform::Collider> _collider;
    float _activcationDistance = 10.0f;
    float _maxFlightTime = 15.0f;
    platform::Vec3 _boundsMin{-150.0f, -60.0f, -60.0f};
    platform::Vec3 _boundsMax{150.0f, 250.0f, 60.0f};
    platform::Ref<platform::RigidBody> _rigidbody;
    platform::Vec3 _initialPosition;
    float _targetZPosition = 0.0f;
    float _flightTime = 0.0f;
    bool _isCollided = false;
    bool _isAllowedToDamage = false;
    bool _isLaunched = false;
};

}  // namespace Core::Bastions::Warriors::Archer
