#include "platform/physics/rigid_body.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::RigidBody, "RigidBody")

namespace platform {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // Normally gone through OnDisable already; this covers a world torn down without hooks.
    if (physics_ != nullptr) physics_->ForgetBody(*this);
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& type) {
    type.Field("mass", &RigidBody::mass_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Field("isDebris", &RigidBody::debris_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("drag", &RigidBody::drag_)
        .Field("angularDrag", &RigidBody::angularDrag_);
}

void RigidBody::OnEnable() {
    GetWorld().Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (physics_ == nullptr) return;
    if (body_ != nullptr) {
        velocity_ = FromBt(body_->getLinearVelocity());
        angularVelocity_ = FromBt(body_->getAngularVelocity());
    }
    physics_->RemoveBody(*this);
}

btRigidBody* RigidBody::Built() const {
    if (physics_ != nullptr) physics_->Flush();
    return body_.get();
}

btRigidBody* RigidBody::DynamicBody() const {
    btRigidBody* rb = Built();
    if (rb == nullptr || physics_ == nullptr || builtKinematic_) return nullptr;
    return rb;
}

void RigidBody::SetMass(float mass) {
    mass_ = mass;
    if (physics_ != nullptr) physics_->MarkDirty(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (physics_ != nullptr) physics_->MarkDirty(*this);
}

void RigidBody::SetDebris(bool debris) {
    if (debris_ == debris) return;
    debris_ = debris;
    // Built again, so that the pairs it already has are filtered anew.
    if (physics_ != nullptr) physics_->MarkDirty(*this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (physics_ == nullptr) return;
    physics_->ApplyTuning(*this);
    if (body_ != nullptr) body_->activate(true);
}

void RigidBody::SetDrag(float drag) {
    drag_ = drag;
    if (physics_ != nullptr) physics_->ApplyTuning(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (physics_ != nullptr) physics_->ApplyTuning(*this);
}

bool RigidBody::StartsAtRest() const {
    return dirty_ && (isKinematic_ || builtKinematic_);
}

Vec3 RigidBody::Velocity() const {
    if (StartsAtRest()) return Vec3::Zero();
    const btRigidBody* rb = body_.get();
    return rb != nullptr ? FromBt(rb->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    btRigidBody* rb = Built();
    if (rb == nullptr) {
        velocity_ = velocity;
        return;
    }
    rb->setLinearVelocity(ToBt(velocity));
    rb->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    if (StartsAtRest()) return Vec3::Zero();
    const btRigidBody* rb = body_.get();
    return rb != nullptr ? FromBt(rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    btRigidBody* rb = Built();
    if (rb == nullptr) {
        angularVelocity_ = velocity;
        return;
    }
    rb->setAngularVelocity(ToBt(velocity));
    rb->activate(true);
}

Vec3 RigidBody::WorldCenterOfMass() const {
    const SceneObject& object = GetObject();
    return object.Position() + object.Rotation() * comOffset_;
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = body_.get();
    return rb != nullptr && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = Built()) rb->activate(true);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* rb = DynamicBody();
    if (rb == nullptr) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(f * rb->getMass());
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->applyCentralImpulse(f * rb->getMass());
            break;
    }
    rb->activate(true);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    btRigidBody* rb = DynamicBody();
    if (rb == nullptr) return;
    const btVector3 f = ToBt(force);
    const btVector3 arm = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f * rb->getMass(), arm);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rb->applyImpulse(f * rb->getMass(), arm);
            break;
    }
    rb->activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* rb = DynamicBody();
    if (rb == nullptr) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (DynamicBody() == nullptr) return;
    const Vec3 com = WorldCenterOfMass();
    const float distance = Vec3::Distance(com, centre);
    if (radius > 0.0f && distance >= radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vec3 direction = (com - (centre - Vec3::Up() * upwardsModifier)).Normalized();
    // Right at the centre there is no "away"; the blast lifts.
    if (direction == Vec3::Zero()) direction = Vec3::Up();
    AddForce(direction * (force * falloff), mode);
}

}  // namespace platform
