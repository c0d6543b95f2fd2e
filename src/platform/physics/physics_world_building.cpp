/*
 * Turns dirty colliders and rigid bodies into Bullet collision objects, and takes the old ones out
 * first. Flush drives the work: each dirty collider is detached, given a new shape and then made
 * either a standalone object or a child of a body. After that the child lists of dirty bodies are
 * refilled and RebuildBody runs for them, passing one BodyShape from step to step. Bullet holds
 * plain pointers to the shapes, so an object has to leave the simulation before its shape is
 * replaced. Objects entering or leaving wake the sleepers around them, as Bullet would otherwise
 * let those rest on nothing.
 */
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

// Building the Bullet objects of bodies and colliders, and taking them out again.
namespace platform {

using namespace physics_internal;

namespace {

// Friction 0.6 between any two colliders: Bullet multiplies the friction of the two sides.
constexpr float kFriction = 0.77459667f;
// How far beyond a removed or moved object sleeping neighbours are woken.
constexpr float kWakeMargin = 0.05f;

/// Wakes every dynamic body whose bounds touch the box.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    /// Wakes only bodies whose lowest point is at or above `floor`.
    explicit WakeCallback(float floor) : floor_(floor) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The upcast gives null for objects that are not rigid bodies, such as standalone
        // colliders, so these are passed over.
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btRigidBody* body = btRigidBody::upcast(object);
        if (body == nullptr || body->isStaticOrKinematicObject()) return true;
        if (proxy->m_aabbMin.y() >= floor_) body->activate(true);
        return true;
    }

private:
    // Compared with the bottom of a body's bounds: with a floor of 2.0, a body spanning 2.1 to 3
    // is woken and one spanning 1.5 to 3 is left asleep.
    float floor_;
};

/// Inertia of several shapes about a common centre of mass, each with its share of the mass.
/// Bullet wants a diagonal tensor in the body frame; the cross terms are dropped.
btVector3 CompoundInertia(const std::vector<btCollisionShape*>& shapes, const std::vector<btTransform>& poses,
                          const std::vector<float>& masses) {
    float tensor[3][3] = {};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        btVector3 local;
        shapes[i]->calculateLocalInertia(masses[i], local);
        const btMatrix3x3& r = poses[i].getBasis();
        const btVector3 d = poses[i].getOrigin();
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The shape's diagonal inertia turned into the body's axes: R * diag(local) *
                // transpose(R).
                float rotated = 0.0f;
                for (int k = 0; k < 3; ++k) rotated += r[row][k] * local[k] * r[col][k];
                // Parallel axis theorem, for a shape away from the common centre. A mass of 2 at d
                // = (1, 0, 0) adds 0 about x and 2 * (1 - 0) = 2 about y and about z.
                const float shift = masses[i] * ((row == col ? d.length2() : 0.0f) - d[row] * d[col]);
                tensor[row][col] += rotated + shift;
            }
        }
    }
    return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

}  // namespace

// Climbs from the collider's own object towards the root, so the nearest body wins. A body that
// belongs to no world or to another one is skipped and the climb goes on; null means the collider
// stands alone.
RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.GetObject(); o != nullptr; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body != nullptr && body->Record().physics == this) return body;
        }
    }
    return nullptr;
}

// Reads the object's shape and transform, not its place in the broadphase, so it also works just
// after the object was removed. The shape must still be the real one at that point.
void PhysicsWorld::WakeAround(const btCollisionObject& object, bool onlyWhatRestsOnIt) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    // The limit is the height of the object's origin, not the bottom of its bounds. Minus infinity
    // lets bodies at every height through.
    const float floor = onlyWhatRestsOnIt ? object.getWorldTransform().getOrigin().y()
                                          : -std::numeric_limits<float>::infinity();
    WakeCallback wake(floor);
    broadphase_->aabbTest(low - margin, high + margin, wake);
}

// Does nothing for a body already out, so callers need not check. The btRigidBody itself is kept,
// and MakeOrReshapeBulletBody uses it again.
void PhysicsWorld::TakeBodyOut(RigidBody& body) {
    if (!body.Record().inBullet) return;
    btRigidBody& rb = *body.Record().bullet;
    dynamics_->removeRigidBody(&rb);
    body.Record().inBullet = false;
    // A piece of debris going wakes only what may rest on it: waking the pile it lies in would
    // keep the whole pile awake for another second, and pieces go by the hundred.
    WakeAround(rb, body.IsDebris());
    // The collider shapes may go away before the next build.
    rb.setCollisionShape(body.Record().empty.get());
    // Freed only once the body points at the empty shape, or the body would be left with a
    // dangling pointer. Until the next build a null compound also tells ColliderOf that there are
    // no child indices.
    body.Record().compound.reset();
}

// The Bullet object stays with the collider for the next AttachStandalone. Triggers wake nobody,
// since nothing can rest on an object without contact response.
void PhysicsWorld::TakeStandaloneOut(Collider& collider) {
    if (!collider.inBullet_) return;
    btCollisionObject& object = *collider.standalone_;
    dynamics_->removeCollisionObject(&object);
    collider.inBullet_ = false;
    if (object.hasContactResponse()) WakeAround(object);
    std::erase(wokenStandalones_, &collider);
}

// Undoes either way of being attached, standalone or child. It relies on body_ still naming the
// body the collider was built into, so it has to run before body_ is looked up again.
void PhysicsWorld::DetachCollider(Collider& collider) {
    TakeStandaloneOut(collider);
    if (!collider.asChild_) return;
    collider.asChild_ = false;
    RigidBody* body = collider.body_;
    if (body == nullptr) return;
    // The whole body goes out, because its shape may be this collider's shape or a compound
    // holding it. Marking it dirty has it rebuilt from the remaining children.
    TakeBodyOut(*body);
    std::erase(body->Record().children, &collider);
    if (body->Record().physics == this) MarkDirty(*body);
}

// Expects shape_ and body_ to be up to date, as Flush leaves them. Used for colliders without a
// body and for triggers, which stay separate objects even when they belong to a body.
void PhysicsWorld::AttachStandalone(Collider& collider) {
    if (collider.standalone_ == nullptr) collider.standalone_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.standalone_;
    object.setCollisionShape(collider.shape_.get());
    // A trigger on a body moves along with it and is therefore kinematic; anything without a body
    // counts as static.
    int flags = collider.body_ != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                          : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderKind);
    // The same number that TagForReports gives the body itself, or 0 without a body.
    object.setUserIndex2(collider.body_ != nullptr ? static_cast<int>(collider.body_->Record().serial) : 0);
    object.setFriction(kFriction);
    object.setRestitution(0.0f);
    object.setWorldTransform(ColliderTransform(collider.GetObject(), collider.center_));
    // Awake for its first step, so that sleeping bodies around it are seen.
    object.forceActivationState(ACTIVE_TAG);
    wokenStandalones_.push_back(&collider);
    // A solid collider gets here only when it has no body, so the static group fits without a
    // further test.
    const int group = !collider.isTrigger_        ? kStaticGroup
                      : collider.body_ != nullptr ? kBodyTriggerGroup
                                                  : kStaticTriggerGroup;
    dynamics_->addCollisionObject(&object, group, PhysicsMask(group));
    collider.inBullet_ = true;
    if (!collider.isTrigger_) WakeAround(object);
}

void PhysicsWorld::Flush() {
    // The second test keeps a call made during a flush from starting another over half-built
    // lists.
    if (!dirty_ || flushing_) return;
    flushing_ = true;
    dirty_ = false;
    for (Collider* c : colliders_) {
        if (!c->dirty_) continue;
        c->dirty_ = false;
        // Must come before the new shape and the new body_: Bullet may still use the old shape,
        // and the old body is the one that has to give up this child.
        DetachCollider(*c);
        SceneObject& object = c->GetObject();
        c->shapeScale_ = object.LossyScale();
        c->shape_ = c->MakeShape(c->shapeScale_);
        c->body_ = FindBody(*c);
        if (c->isTrigger_ || c->body_ == nullptr) {
            c->stamp_ = ChainStamp(&object, nullptr);
            AttachStandalone(*c);
        } else {
            c->stamp_ = ChainStamp(&object, &c->body_->GetObject());
            c->asChild_ = true;
            MarkDirty(*c->body_);
        }
    }
    // Each body's solid colliders in registration order, so compound child order is stable.
    for (RigidBody* b : bodies_) {
        // Clean bodies keep their lists. A dirty body's list is refilled from all its child
        // colliders, including those that did not change themselves.
        if (b->Record().dirty) b->Record().children.clear();
    }
    for (Collider* c : colliders_) {
        if (c->asChild_ && c->body_->Record().dirty) c->body_->Record().children.push_back(c);
    }
    for (RigidBody* b : bodies_) {
        if (b->Record().dirty) RebuildBody(*b);
    }
    // The passes above mark bodies dirty themselves; the rebuild loop has dealt with those marks,
    // so the flag is cleared again.
    dirty_ = false;
    flushing_ = false;
}

// The order matters. Shape, mass and flags change while the body is out of the simulation,
// SetMotion follows the mass, and InsertBody comes last because it overwrites builtKinematic,
// which SetMotion still reads as the previous state.
void PhysicsWorld::RebuildBody(RigidBody& body) {
    TakeBodyOut(body);
    const BodyShape shape = ShapeBody(body);
    MakeOrReshapeBulletBody(body, shape);
    SetMotion(body, shape.kinematic);
    TagForReports(body);
    SetContinuousCollision(*body.Record().bullet, shape);
    InsertBody(body, shape);
}

// Expresses the children in the body's frame. Only the body's position and rotation are undone, so
// offsets stay in world lengths.
PhysicsWorld::ChildLayout PhysicsWorld::LayOutChildren(const RigidBody& body) {
    const SceneObject& object = body.GetObject();
    const Vec3 position = object.Position();
    const Quat inverse = object.Rotation().Inverse();
    const std::vector<Collider*>& children = body.Record().children;
    const std::size_t count = children.size();
    ChildLayout layout;
    layout.offsets.resize(count);
    layout.turns.resize(count);
    layout.volumes.resize(count);
    Vec3 weighted;
    Vec3 plain;
    for (std::size_t i = 0; i < count; ++i) {
        const Collider& c = *children[i];
        const SceneObject& o = c.GetObject();
        layout.offsets[i] = inverse * (o.TransformPoint(c.center_) - position);
        layout.turns[i] = inverse * o.Rotation();
        layout.volumes[i] = c.Volume(c.shapeScale_);
        layout.totalVolume += layout.volumes[i];
        weighted += layout.offsets[i] * layout.volumes[i];
        plain += layout.offsets[i];
    }
    // The centre is weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. If all
    // volumes are zero the plain average, here 2, avoids dividing by zero. Without children the
    // centre keeps its default.
    if (count > 0) {
        layout.centreOfMass =
            layout.totalVolume > 0.0f ? weighted / layout.totalVolume : plain / static_cast<float>(count);
    }
    return layout;
}

// Picks one of three shapes: the empty one without children, the collider's own for a single
// unturned child, otherwise a compound. The result borrows its shape pointer; the record or the
// collider owns the shape.
PhysicsWorld::BodyShape PhysicsWorld::ShapeBody(RigidBody& body) {
    BodyRecord& record = body.Record();
    if (record.empty == nullptr) record.empty = std::make_unique<btEmptyShape>();
    const ChildLayout layout = LayOutChildren(body);
    BodyShape result;
    result.kinematic = body.IsKinematic();
    // Bullet takes a mass of zero to mean immovable, so a dynamic body gets at least a tiny one.
    result.mass = result.kinematic ? 0.0f : std::max(body.Mass(), 1e-4f);
    result.solid = !record.children.empty();
    result.centreOfMass = layout.centreOfMass;
    result.shape = record.empty.get();
    if (record.children.size() == 1 && layout.turns[0] == Quat::Identity()) {
        // One upright collider needs no compound: the body is the shape, placed at its centre.
        result.shape = record.children[0]->shape_.get();
        btVector3 inertia(0, 0, 0);
        if (!result.kinematic) result.shape->calculateLocalInertia(result.mass, inertia);
        result.inertia = FromBt(inertia);
    } else if (result.solid) {
        // A single child turned against its body comes here too, since only a compound can store a
        // child's rotation.
        result.shape = BuildCompound(body, layout, result);
    }
    record.comOffset = layout.centreOfMass;
    // The test for solid is needed because all_of is true for an empty list.
    record.blockLike =
        result.solid && std::all_of(record.children.begin(), record.children.end(), [](const Collider* c) {
            return dynamic_cast<const BoxCollider*>(c) != nullptr;
        });
    return result;
}

// Also fills in shape.inertia for dynamic bodies. Children are added in the order of
// record.children, so that a compound child index is also an index into that list; ColliderOf
// depends on it.
btCollisionShape* PhysicsWorld::BuildCompound(RigidBody& body, const ChildLayout& layout, BodyShape& shape) {
    BodyRecord& record = body.Record();
    const std::size_t count = record.children.size();
    record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
    std::vector<btCollisionShape*> shapes(count);
    std::vector<btTransform> poses(count);
    std::vector<float> masses(count);
    for (std::size_t i = 0; i < count; ++i) {
        shapes[i] = record.children[i]->shape_.get();
        // Bullet puts a body's origin at its centre of mass, so the children are shifted by that
        // much.
        poses[i] = ToBt(layout.offsets[i] - layout.centreOfMass, layout.turns[i]);
        // Each child's share of the mass is its share of the volume.
        masses[i] = layout.totalVolume > 0.0f ? shape.mass * layout.volumes[i] / layout.totalVolume
                                              : shape.mass / static_cast<float>(count);
        record.compound->addChildShape(poses[i], shapes[i]);
    }
    if (!shape.kinematic) shape.inertia = FromBt(CompoundInertia(shapes, poses, masses));
    return record.compound.get();
}

void PhysicsWorld::MakeOrReshapeBulletBody(RigidBody& body, const BodyShape& shape) const {
    BodyRecord& record = body.Record();
    // A body that exists is changed in place and so keeps its velocities through a rebuild.
    if (record.bullet != nullptr) {
        record.bullet->setCollisionShape(shape.shape);
        record.bullet->setMassProps(shape.mass, ToBt(shape.inertia));
        return;
    }
    // No motion state is given; InsertBody writes the pose directly.
    btRigidBody::btRigidBodyConstructionInfo info(shape.mass, nullptr, shape.shape, ToBt(shape.inertia));
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = settings_.linearSleepSpeed;
    info.m_angularSleepingThreshold = settings_.angularSleepSpeed;
    record.bullet = std::make_unique<btRigidBody>(info);
    // The velocities it was given before it existed.
    record.bullet->setLinearVelocity(ToBt(record.velocity));
    record.bullet->setAngularVelocity(ToBt(record.angularVelocity));
}

// builtKinematic still tells how the body was last built. A body that was dynamic and stays so
// passes through with its velocities untouched.
void PhysicsWorld::SetMotion(RigidBody& body, bool kinematic) {
    btRigidBody& rb = *body.Record().bullet;
    // After setMassProps, which marks massless bodies static.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // A kinematic body does not move by itself, and one turning dynamic starts at rest.
    if (kinematic || body.Record().builtKinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
}

// The kind in the user index says what the user pointer may be cast to, so both have to be set
// together.
void PhysicsWorld::TagForReports(RigidBody& body) {
    btRigidBody& rb = *body.Record().bullet;
    rb.setUserPointer(&body);
    rb.setUserIndex(kBodyKind);
    rb.setUserIndex2(static_cast<int>(body.Record().serial));
    rb.setUserIndex3(body.IsDebris() ? kDebris : 0);
}

void PhysicsWorld::SetContinuousCollision(btRigidBody& rb, const BodyShape& shape) {
    // Zero turns continuous detection off, as for kinematic and empty bodies. A 2 x 1 x 0.5 block
    // gets a threshold of 0.25 and a swept radius of 0.225.
    float ccd = 0.0f;
    if (!shape.kinematic && shape.solid) {
        btVector3 low;
        btVector3 high;
        shape.shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        ccd = 0.5f * std::min({size.x(), size.y(), size.z()});
    }
    // Continuous detection once a step moves the body more than half its thinnest width.
    rb.setCcdMotionThreshold(ccd);
    rb.setCcdSweptSphereRadius(0.9f * ccd);
}

void PhysicsWorld::InsertBody(RigidBody& body, const BodyShape& shape) {
    BodyRecord& record = body.Record();
    btRigidBody& rb = *record.bullet;
    const SceneObject& object = body.GetObject();
    const Quat rotation = object.Rotation();
    // The object's origin and the centre of mass differ by an offset in the body's frame, which
    // must be turned before it is added.
    const btTransform pose = ToBt(object.Position() + rotation * shape.centreOfMass, rotation);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    const int group = shape.kinematic ? kKinematicGroup : kDynamicGroup;
    // A body without colliders still moves, but a mask of 0 makes it collide with nothing.
    dynamics_->addRigidBody(&rb, group, shape.solid ? PhysicsMask(group) : 0);
    ApplyTuning(body);
    rb.activate(true);
    record.inBullet = true;
    record.builtKinematic = shape.kinematic;
    record.dirty = false;
    // Remembers where the object stood when its pose was copied; a differing stamp later means
    // that it was moved.
    record.stamp = ChainStamp(&object, nullptr);
    WakeAround(rb);
}

// Finds the collider behind a contact point. The index counts only for compounds; a standalone
// object or a body using its single child's shape has just one candidate. Null is returned for
// foreign objects, bodies without children and indices out of range.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int index) {
    if (object.getUserIndex() == kColliderKind) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyKind) return nullptr;
    const BodyRecord& body = static_cast<const RigidBody*>(object.getUserPointer())->Record();
    if (body.compound == nullptr) return body.children.empty() ? nullptr : body.children.front();
    if (index < 0 || index >= static_cast<int>(body.children.size())) return nullptr;
    return body.children[static_cast<std::size_t>(index)];
}

}  // namespace platform
