#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/physics/body_record.h"
#include "platform/physics/force_mode.h"
#include "platform/scene/component.h"

class btRigidBody;

namespace platform {

/// Makes its object a body of the physics world. The colliders on the object and on its
/// children (down to the next body) form one compound shape. A dynamic body moves under
/// gravity, forces and contacts and writes its pose back to the object after every physics
/// step; a kinematic body follows its object wherever game code puts it and pushes dynamic
/// bodies out of the way. Fast dynamic bodies use continuous collision detection.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    static void Reflect(TypeBuilder<RigidBody>& type);
    std::string TypeName() const override { return "RigidBody"; }

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    /// May be flipped at any time; a body turning dynamic starts at rest.
    void SetIsKinematic(bool kinematic);
    /// Debris (the pieces of broken things) collides with everything except other debris, so
    /// that the pieces of shattered blocks tumble through one another instead of piling up:
    /// the loose pieces of a blast cost the solver far less that way.
    bool IsDebris() const { return debris_; }
    void SetDebris(bool debris);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// Linear drag: each step the velocity is divided by (1 + drag·dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // Reading a body builds nothing: what is due is built at the end of the frame or at the next
    // step, so that looking at a body never changes what happens to it. Changing one builds it
    // first, so that the change reaches the body it is meant for.

    /// World units per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Where the body's mass is centred, in world space (the volume-weighted centre of its
    /// colliders as last built; the object's position when it has none or is not built yet).
    Vec3 WorldCenterOfMass() const;

    bool IsSleeping() const;
    void WakeUp();

    /// Forces act on dynamic bodies only; a kinematic or absent body ignores them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `centre` (towards its centre of mass) with `force` scaled by
    /// 1 − distance / radius, nothing at or beyond the radius; a radius of 0 gives the full
    /// force at any distance. `upwardsModifier` lowers the point the direction is taken from,
    /// which lifts bodies. The push goes through the centre of mass, so it adds no spin. In the
    /// default mode it is a force over the next step (Δv = force·dt / mass); ForceMode::Impulse
    /// applies it at once (Δv = force / mass).
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// True while the body takes part in the physics world.
    bool IsInWorld() const { return record_->physics != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    /// What the physics world keeps about this body (its Bullet body, its shapes).
    BodyRecord& Record() const { return *record_; }

private:
    /// The Bullet body, built first if it is due; nullptr when not in the world yet.
    btRigidBody* Built() const;
    /// The built body if it is dynamic and in the world.
    btRigidBody* DynamicBody() const;
    /// Due to be built again with no velocity: it is kinematic or was until now.
    bool StartsAtRest() const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool debris_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::unique_ptr<BodyRecord> record_;
};

}  // namespace platform
