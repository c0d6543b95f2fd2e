/*
 * Puts a game-facing component in front of a Bullet body that the physics world builds when it is
 * due. Changes of mass, kinematic or debris mark the record dirty for a rebuild, while gravity and
 * drag go straight to ApplyTuning. Setting a velocity or pushing first flushes pending builds
 * through Built, then wakes the body, since Bullet does not move a sleeping one. Reads take the
 * record as it stands and flush nothing; without a Bullet body, velocities are kept in the record
 * instead.
 */
#include "platform/physics/rigid_body.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::RigidBody, "RigidBody")

namespace platform {

// The record lives as long as the component, so the methods below test only what it holds, not the
// pointer to it.
RigidBody::RigidBody() : record_(std::make_unique<BodyRecord>()) {}

RigidBody::~RigidBody() {
    // Normally gone through OnDisable already; this covers a world torn down without hooks.
    if (record_->physics != nullptr) record_->physics->ForgetBody(*this);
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
    if (record_->physics == nullptr) return;
    if (record_->bullet != nullptr) {
        // Both velocities are copied out before RemoveBody, while the Bullet body is still at
        // hand; the getters fall back on these copies when there is none.
        record_->velocity = FromBt(record_->bullet->getLinearVelocity());
        record_->angularVelocity = FromBt(record_->bullet->getAngularVelocity());
    }
    record_->physics->RemoveBody(*this);
}

// The pointer is read after the flush, so callers get the body the flush left and not one it
// replaced.
btRigidBody* RigidBody::Built() const {
    if (record_->physics != nullptr) record_->physics->Flush();
    return record_->bullet.get();
}

// Goes by how the Bullet body was built, since that decides whether forces can move it, and not by
// the isKinematic_ setting.
btRigidBody* RigidBody::DynamicBody() const {
    btRigidBody* rb = Built();
    if (rb == nullptr || record_->physics == nullptr || record_->builtKinematic) return nullptr;
    return rb;
}

void RigidBody::SetMass(float mass) {
    mass_ = mass;
    if (record_->physics != nullptr) record_->physics->MarkDirty(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (record_->physics != nullptr) record_->physics->MarkDirty(*this);
}

void RigidBody::SetDebris(bool debris) {
    if (debris_ == debris) return;
    debris_ = debris;
    // Built again, so that the pairs it already has are filtered anew.
    if (record_->physics != nullptr) record_->physics->MarkDirty(*this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (record_->physics == nullptr) return;
    record_->physics->ApplyTuning(*this);
    // A body asleep on its support or floating without gravity would otherwise stay put after the
    // switch.
    if (record_->bullet != nullptr) record_->bullet->activate(true);
}

void RigidBody::SetDrag(float drag) {
    drag_ = drag;
    if (record_->physics != nullptr) record_->physics->ApplyTuning(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (record_->physics != nullptr) record_->physics->ApplyTuning(*this);
}

// Covers a switch in both directions: turning kinematic sets isKinematic_ at once, while turning
// dynamic leaves builtKinematic true until the rebuild. Without it the getters would report the
// old body's velocity in between.
bool RigidBody::StartsAtRest() const {
    return record_->dirty && (isKinematic_ || record_->builtKinematic);
}

Vec3 RigidBody::Velocity() const {
    if (StartsAtRest()) return Vec3::Zero();
    const btRigidBody* rb = record_->bullet.get();
    return rb != nullptr ? FromBt(rb->getLinearVelocity()) : record_->velocity;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    btRigidBody* rb = Built();
    if (rb == nullptr) {
        record_->velocity = velocity;
        return;
    }
    rb->setLinearVelocity(ToBt(velocity));
    rb->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    if (StartsAtRest()) return Vec3::Zero();
    const btRigidBody* rb = record_->bullet.get();
    return rb != nullptr ? FromBt(rb->getAngularVelocity()) : record_->angularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    btRigidBody* rb = Built();
    if (rb == nullptr) {
        record_->angularVelocity = velocity;
        return;
    }
    rb->setAngularVelocity(ToBt(velocity));
    rb->activate(true);
}

// The offset is rotated but not scaled, so it must already be in world units along the object's
// own axes.
Vec3 RigidBody::WorldCenterOfMass() const {
    const SceneObject& object = GetObject();
    return object.Position() + object.Rotation() * record_->comOffset;
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = record_->bullet.get();
    // A body that Bullet merely wants to deactivate still counts as awake.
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
            // Multiplying by the mass cancels Bullet's division by it: an acceleration of 10 on
            // mass 4 becomes a force of 40, which again gives 10.
            rb->applyCentralForce(f * rb->getMass());
            break;
        case ForceMode::Impulse:
            // An impulse changes the velocity at once, whereas the forces above add up until the
            // next step.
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
    // Bullet takes the point relative to the centre of mass, in world axes; a zero arm gives no
    // spin.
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
            // Bullet keeps only the inverse inertia, so it is inverted back to turn an angular
            // acceleration into a torque.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added directly, with no inertia involved; the angular factor keeps locked axes from
            // turning.
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Must come before WorldCenterOfMass: this call flushes pending builds, and the centre read
    // next would otherwise be that of the old shape.
    if (DynamicBody() == nullptr) return;
    const Vec3 com = WorldCenterOfMass();
    const float distance = Vec3::Distance(com, centre);
    if (radius > 0.0f && distance >= radius) return;
    // With force 100 and radius 10, a body 4 away gets a falloff of 0.6 and so a push of 60.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered point; the falloff keeps the true centre. A body 2 to
    // the side at the same height, with a modifier of 2, is pushed up at 45 degrees.
    Vec3 direction = (com - (centre - Vec3::Up() * upwardsModifier)).Normalized();
    // Right at the centre there is no "away"; the blast lifts.
    if (direction == Vec3::Zero()) direction = Vec3::Up();
    AddForce(direction * (force * falloff), mode);
}

}  // namespace platform
