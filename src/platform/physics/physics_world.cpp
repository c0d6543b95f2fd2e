#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// What a Bullet object's user pointer points at.
constexpr int kBodyKind = 1;
constexpr int kColliderKind = 2;

// Friction 0.6 between any two colliders: Bullet multiplies the friction of the two sides.
constexpr float kFriction = 0.77459667f;
// Below these speeds (units/s, rad/s) for two seconds a body falls asleep.
constexpr float kLinearSleepSpeed = 0.1f;
constexpr float kAngularSleepSpeed = 0.1f;
// A trigger overlap begins when the shapes intersect and lasts until they are this far apart,
// so that a body resting on a trigger's surface does not flicker in and out.
constexpr float kTriggerKeepDistance = 0.01f;
// Rays longer than this are cut short; Bullet cannot work with infinite ends.
constexpr float kLongestRay = 1.0e5f;
// How far beyond a removed or moved object sleeping neighbours are woken.
constexpr float kWakeMargin = 0.05f;

/// Lets through the pairs the groups allow, except two parts of one body.
class GroupFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int body = o0->getUserIndex2();
        return body == 0 || body != o1->getUserIndex2();
    }
};

/// Wakes every dynamic body whose bounds touch the box.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btRigidBody* body = btRigidBody::upcast(object);
        if (body != nullptr && !body->isStaticOrKinematicObject()) body->activate(true);
        return true;
    }
};

/// Closest ray hit, remembering which child of a compound shape was hit.
class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int child = -1;
};

/// Every object part a probe overlaps.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    explicit OverlapCollector(const btCollisionObject& probe) : probe_(probe) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (point.getDistance() > 0.0f) return 0.0f;
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        hits.emplace_back(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                          probeFirst ? index1 : index0);
        return 0.0f;
    }
    std::vector<std::pair<const btCollisionObject*, int>> hits;

private:
    const btCollisionObject& probe_;
};

/// Changes whenever the local transform of the object or of a parent up to `stop` (exclusive)
/// is set, or the chain of parents changes.
std::uint64_t ChainStamp(const SceneObject* object, const SceneObject* stop) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (; object != nullptr && object != stop; object = object->Parent()) {
        h ^= object->TransformVersion() + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) + (h << 6) + (h >> 2);
    }
    return h;
}

/// Bullet's damping factor that matches dividing the velocity by (1 + drag·dt) each step.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
    return (std::uint64_t{low} << 32) | high;
}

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
                float rotated = 0.0f;
                for (int k = 0; k < 3; ++k) rotated += r[row][k] * local[k] * r[col][k];
                const float shift = masses[i] * ((row == col ? d.length2() : 0.0f) - d[row] * d[col]);
                tensor[row][col] += rotated + shift;
            }
        }
    }
    return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

btTransform ColliderTransform(const SceneObject& object, Vec3 center) {
    return ToBt(object.TransformPoint(center), object.Rotation());
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<GroupFilter>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static objects are refreshed by hand when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : std::vector<Collider*>(colliders_)) ForgetCollider(*c);
    for (RigidBody* b : std::vector<RigidBody*>(bodies_)) ForgetBody(*b);
}

float PhysicsWorld::StepLength() const {
    return world_.Time().fixedDeltaTime;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (RigidBody* b : bodies_) {
        if (b->body_ != nullptr) ApplyTuning(*b);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.physics_ == this) return;
    body.physics_ = this;
    if (body.serial_ == 0) body.serial_ = nextSerial_++;
    bodies_.push_back(&body);
    MarkDirty(body);
    // Colliders below now belong to this body.
    std::vector<Collider*> below;
    body.GetObject().GetComponentsInChildren(below);
    for (Collider* c : below) {
        if (c->physics_ == this) MarkDirty(*c);
    }
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (body.physics_ != this) return;
    TakeBodyOut(body);
    for (Collider* c : colliders_) {
        if (c->body_ != &body) continue;
        // Keeps no pointer to the body; the collider finds its new owner at the next flush.
        DetachCollider(*c);
        c->body_ = nullptr;
        MarkDirty(*c);
    }
    std::erase(bodies_, &body);
    body.children_.clear();
    body.physics_ = nullptr;
    body.dirty_ = false;
}

void PhysicsWorld::ForgetBody(RigidBody& body) {
    RemoveBody(body);
}

void PhysicsWorld::MarkDirty(RigidBody& body) {
    body.dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::ApplyTuning(RigidBody& body) {
    btRigidBody* rb = body.body_.get();
    if (rb == nullptr) return;
    const float dt = StepLength();
    rb->setDamping(DampingFor(body.drag_, dt), DampingFor(body.angularDrag_, dt));
    const int flags = rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    rb->setFlags(body.useGravity_ ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(body.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physics_ == this) return;
    collider.physics_ = this;
    if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
    colliders_.push_back(&collider);
    MarkDirty(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool notifyOwnSide) {
    if (collider.physics_ != this) return;
    Ref<RigidBody> formerBody(collider.body_);
    DetachCollider(collider);
    collider.body_ = nullptr;
    collider.physics_ = nullptr;
    collider.dirty_ = false;
    std::erase(colliders_, &collider);
    std::erase(wokenStandalones_, &collider);
    std::erase_if(contacts_, [&](const TrackedPair& p) { return p.a == &collider || p.b == &collider; });
    // Everything is settled before game code hears of it, so handlers may add or remove more.
    std::vector<TrackedPair> ended;
    for (const TrackedPair& p : triggers_) {
        if (p.a == &collider || p.b == &collider) ended.push_back(p);
    }
    if (ended.empty()) return;
    std::erase_if(triggers_, [&](const TrackedPair& p) { return p.a == &collider || p.b == &collider; });
    Ref<Collider> self(&collider);
    for (const TrackedPair& p : ended) {
        Ref<Collider> other(p.a == &collider ? p.b : p.a);
        auto valid = [&] { return self && other; };
        Deliver(*other.Get(), other->body_, "OnTriggerExit", valid,
                [&](Component& c) { c.OnTriggerExit(*self.Get()); });
        if (notifyOwnSide && self && other) {
            Deliver(collider, formerBody.Get(), "OnTriggerExit", valid,
                    [&](Component& c) { c.OnTriggerExit(*other.Get()); });
        }
    }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (collider.physics_ != this) return;
    DetachCollider(collider);
    collider.body_ = nullptr;
    collider.physics_ = nullptr;
    collider.dirty_ = false;
    std::erase(colliders_, &collider);
    std::erase(wokenStandalones_, &collider);
    auto involves = [&](const TrackedPair& p) { return p.a == &collider || p.b == &collider; };
    std::erase_if(contacts_, involves);
    std::erase_if(triggers_, involves);
}

void PhysicsWorld::MarkDirty(Collider& collider) {
    collider.dirty_ = true;
    dirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// Building

RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.GetObject(); o != nullptr; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body != nullptr && body->physics_ == this) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    WakeCallback wake;
    broadphase_->aabbTest(low - margin, high + margin, wake);
}

void PhysicsWorld::TakeBodyOut(RigidBody& body) {
    if (!body.inBullet_) return;
    btRigidBody& rb = *body.body_;
    dynamics_->removeRigidBody(&rb);
    body.inBullet_ = false;
    WakeAround(rb);
    // The collider shapes may go away before the next build.
    rb.setCollisionShape(body.empty_.get());
    body.compound_.reset();
}

void PhysicsWorld::TakeStandaloneOut(Collider& collider) {
    if (!collider.inBullet_) return;
    btCollisionObject& object = *collider.standalone_;
    dynamics_->removeCollisionObject(&object);
    collider.inBullet_ = false;
    if (object.hasContactResponse()) WakeAround(object);
    std::erase(wokenStandalones_, &collider);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    TakeStandaloneOut(collider);
    if (!collider.asChild_) return;
    collider.asChild_ = false;
    RigidBody* body = collider.body_;
    if (body == nullptr) return;
    TakeBodyOut(*body);
    std::erase(body->children_, &collider);
    if (body->physics_ == this) MarkDirty(*body);
}

void PhysicsWorld::AttachStandalone(Collider& collider) {
    if (collider.standalone_ == nullptr) collider.standalone_ = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *collider.standalone_;
    object.setCollisionShape(collider.shape_.get());
    int flags = collider.body_ != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                          : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderKind);
    object.setUserIndex2(collider.body_ != nullptr ? static_cast<int>(collider.body_->serial_) : 0);
    object.setFriction(kFriction);
    object.setRestitution(0.0f);
    object.setWorldTransform(ColliderTransform(collider.GetObject(), collider.center_));
    // Awake for its first step, so that sleeping bodies around it are seen.
    object.forceActivationState(ACTIVE_TAG);
    wokenStandalones_.push_back(&collider);
    const int group = !collider.isTrigger_        ? kStaticGroup
                      : collider.body_ != nullptr ? kBodyTriggerGroup
                                                  : kStaticTriggerGroup;
    dynamics_->addCollisionObject(&object, group, PhysicsMask(group));
    collider.inBullet_ = true;
    if (!collider.isTrigger_) WakeAround(object);
}

void PhysicsWorld::Flush() {
    if (!dirty_ || flushing_) return;
    flushing_ = true;
    dirty_ = false;
    for (Collider* c : colliders_) {
        if (!c->dirty_) continue;
        c->dirty_ = false;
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
        if (b->dirty_) b->children_.clear();
    }
    for (Collider* c : colliders_) {
        if (c->asChild_ && c->body_->dirty_) c->body_->children_.push_back(c);
    }
    for (RigidBody* b : bodies_) {
        if (b->dirty_) RebuildBody(*b);
    }
    dirty_ = false;
    flushing_ = false;
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
    TakeBodyOut(body);
    if (body.empty_ == nullptr) body.empty_ = std::make_unique<btEmptyShape>();
    const SceneObject& object = body.GetObject();
    const Vec3 position = object.Position();
    const Quat rotation = object.Rotation();
    const Quat inverse = rotation.Inverse();

    // Child poses relative to the object, and the centre of mass they share.
    const std::size_t count = body.children_.size();
    std::vector<Vec3> offsets(count);
    std::vector<Quat> turns(count);
    std::vector<float> volumes(count);
    float totalVolume = 0.0f;
    Vec3 weighted;
    Vec3 plain;
    for (std::size_t i = 0; i < count; ++i) {
        const Collider& c = *body.children_[i];
        const SceneObject& o = c.GetObject();
        offsets[i] = inverse * (o.TransformPoint(c.center_) - position);
        turns[i] = inverse * o.Rotation();
        volumes[i] = c.Volume(c.shapeScale_);
        totalVolume += volumes[i];
        weighted += offsets[i] * volumes[i];
        plain += offsets[i];
    }
    Vec3 com;
    if (count > 0) com = totalVolume > 0.0f ? weighted / totalVolume : plain / static_cast<float>(count);

    const bool kinematic = body.isKinematic_;
    const float mass = kinematic ? 0.0f : std::max(body.mass_, 1e-4f);
    btCollisionShape* shape = body.empty_.get();
    btVector3 inertia(0, 0, 0);
    if (count == 1 && turns[0] == Quat::Identity()) {
        // One upright collider needs no compound: the body is the shape, placed at its centre.
        shape = body.children_[0]->shape_.get();
        if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    } else if (count > 0) {
        body.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(count));
        std::vector<btCollisionShape*> shapes(count);
        std::vector<btTransform> poses(count);
        std::vector<float> masses(count);
        for (std::size_t i = 0; i < count; ++i) {
            shapes[i] = body.children_[i]->shape_.get();
            poses[i] = ToBt(offsets[i] - com, turns[i]);
            masses[i] =
                totalVolume > 0.0f ? mass * volumes[i] / totalVolume : mass / static_cast<float>(count);
            body.compound_->addChildShape(poses[i], shapes[i]);
        }
        shape = body.compound_.get();
        if (!kinematic) inertia = CompoundInertia(shapes, poses, masses);
    }
    body.comOffset_ = com;

    if (body.body_ == nullptr) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0.0f;
        info.m_linearSleepingThreshold = kLinearSleepSpeed;
        info.m_angularSleepingThreshold = kAngularSleepSpeed;
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setLinearVelocity(ToBt(body.velocity_));
        body.body_->setAngularVelocity(ToBt(body.angularVelocity_));
    } else {
        body.body_->setCollisionShape(shape);
        body.body_->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *body.body_;
    // After setMassProps, which marks massless bodies static.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic || body.builtKinematic_) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.setUserPointer(&body);
    rb.setUserIndex(kBodyKind);
    rb.setUserIndex2(static_cast<int>(body.serial_));

    float ccd = 0.0f;
    if (!kinematic && count > 0) {
        btVector3 low;
        btVector3 high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        ccd = 0.5f * std::min({size.x(), size.y(), size.z()});
    }
    // Continuous detection once a step moves the body more than half its thinnest width.
    rb.setCcdMotionThreshold(ccd);
    rb.setCcdSweptSphereRadius(0.9f * ccd);

    const btTransform pose = ToBt(position + rotation * com, rotation);
    rb.setCenterOfMassTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    const int group = kinematic ? kKinematicGroup : kDynamicGroup;
    dynamics_->addRigidBody(&rb, group, count > 0 ? PhysicsMask(group) : 0);
    ApplyTuning(body);
    rb.activate(true);
    body.inBullet_ = true;
    body.builtKinematic_ = kinematic;
    body.dirty_ = false;
    body.stamp_ = ChainStamp(&object, nullptr);
    WakeAround(rb);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int index) {
    if (object.getUserIndex() == kColliderKind) return static_cast<Collider*>(object.getUserPointer());
    if (object.getUserIndex() != kBodyKind) return nullptr;
    const auto* body = static_cast<const RigidBody*>(object.getUserPointer());
    if (body->compound_ == nullptr) return body->children_.empty() ? nullptr : body->children_.front();
    if (index < 0 || index >= static_cast<int>(body->children_.size())) return nullptr;
    return body->children_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::SyncTransforms() {
    PushMovedObjects();
}

void PhysicsWorld::PushMovedObjects() {
    for (Collider* c : wokenStandalones_) {
        if (c->inBullet_) c->standalone_->forceActivationState(ISLAND_SLEEPING);
    }
    wokenStandalones_.clear();

    for (RigidBody* b : bodies_) {
        if (b->dirty_ || !b->inBullet_) continue;
        const SceneObject& object = b->GetObject();
        for (Collider* c : b->children_) {
            const SceneObject& o = c->GetObject();
            if (&o != &object && ChainStamp(&o, &object) != c->stamp_) MarkDirty(*c);
        }
        const std::uint64_t stamp = ChainStamp(&object, nullptr);
        if (stamp == b->stamp_) continue;
        b->stamp_ = stamp;
        bool rescaled = false;
        for (Collider* c : b->children_) {
            if (c->GetObject().LossyScale() == c->shapeScale_) continue;
            MarkDirty(*c);
            rescaled = true;
        }
        if (rescaled) continue;
        // Moved by game code: a kinematic body travels there, a dynamic one is put there.
        btRigidBody& rb = *b->body_;
        const Quat rotation = object.Rotation();
        const btTransform pose = ToBt(object.Position() + rotation * b->comOffset_, rotation);
        rb.setWorldTransform(pose);
        if (!b->builtKinematic_) rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
        dynamics_->updateSingleAabb(&rb);
    }

    for (Collider* c : colliders_) {
        if (c->dirty_ || !c->inBullet_) continue;
        const SceneObject& object = c->GetObject();
        const std::uint64_t stamp = ChainStamp(&object, nullptr);
        if (stamp == c->stamp_) continue;
        c->stamp_ = stamp;
        if (object.LossyScale() != c->shapeScale_ || FindBody(*c) != c->body_) {
            MarkDirty(*c);
            continue;
        }
        btCollisionObject& bt = *c->standalone_;
        const bool solid = bt.hasContactResponse();
        if (solid) WakeAround(bt);
        bt.setWorldTransform(ColliderTransform(object, c->center_));
        dynamics_->updateSingleAabb(&bt);
        bt.forceActivationState(ACTIVE_TAG);
        wokenStandalones_.push_back(c);
        if (solid) WakeAround(bt);
    }
    Flush();
}

void PhysicsWorld::FixedStep(float dt) {
    PushMovedObjects();
    // Objects without a body are awake only for the step after they were built or moved.
    bool anyAwake = !wokenStandalones_.empty();
    for (RigidBody* b : bodies_) {
        if (!b->inBullet_) continue;
        b->awakeInStep_ = b->body_->isActive();
        anyAwake = anyAwake || b->awakeInStep_;
        if (!b->builtKinematic_) b->stepStartVelocity_ = FromBt(b->body_->getLinearVelocity());
    }
    dynamics_->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectCandidates(anyAwake);
    events_.clear();
    UpdateTriggers();
    UpdateContacts();
    Dispatch();
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        if (!b->inBullet_ || b->builtKinematic_) continue;
        const btRigidBody& rb = *b->body_;
        // A sleeping body did not move in this step.
        if (!rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        const Quat rotation = FromBt(pose.getRotation());
        Vec3 position = FromBt(pose.getOrigin());
        if (b->comOffset_.SqrMagnitude() != 0.0f) position -= rotation * b->comOffset_;
        SceneObject& object = b->GetObject();
        object.SetPosition(position);
        object.SetRotation(rotation);
        b->stamp_ = ChainStamp(&object, nullptr);
    }
}

void PhysicsWorld::CollectCandidates(bool anyAwake) {
    solidCandidates_.clear();
    triggerCandidates_.clear();
    // With everything asleep throughout the step, every manifold would be passed over below.
    if (!anyAwake) return;
    auto push = [this](const Candidate& c) {
        (c.a->isTrigger_ || c.b->isTrigger_ ? triggerCandidates_ : solidCandidates_).push_back(c);
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        // Unchanged since the last step; its pairs stay as they were (see KeepsPair).
        if (SleptThroughStep(o0) && SleptThroughStep(o1)) continue;
        Candidate current;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, point.m_index0);
            Collider* c1 = ColliderOf(o1, point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool firstIsLow = c0->serial_ < c1->serial_;
            Collider* a = firstIsLow ? c0 : c1;
            Collider* b = firstIsLow ? c1 : c0;
            if (current.a == a && current.b == b) {
                current.distance = std::min(current.distance, point.getDistance());
                continue;
            }
            if (current.a != nullptr) push(current);
            current = {PairKey(a->serial_, b->serial_), a, b, point.getDistance(), m, firstIsLow};
        }
        if (current.a != nullptr) push(current);
    }
    // One entry per pair of colliders, in serial order.
    for (auto* list : {&solidCandidates_, &triggerCandidates_}) {
        std::sort(list->begin(), list->end(),
                  [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
        auto out = list->begin();
        for (auto in = list->begin(); in != list->end(); ++in) {
            if (out != list->begin() && (out - 1)->key == in->key) {
                (out - 1)->distance = std::min((out - 1)->distance, in->distance);
            } else {
                *out++ = *in;
            }
        }
        list->erase(out, list->end());
    }
}

bool PhysicsWorld::SleptThroughStep(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyKind)
        return !static_cast<const RigidBody*>(object.getUserPointer())->awakeInStep_;
    // Bullet leaves the activation of objects without a body alone during a step.
    return object.getUserIndex() == kColliderKind && !object.isActive();
}

bool PhysicsWorld::SleptThroughStep(const Collider& collider) {
    if (collider.asChild_)
        return collider.body_ != nullptr && collider.body_->inBullet_ && !collider.body_->awakeInStep_;
    return collider.inBullet_ && !collider.standalone_->isActive();
}

bool PhysicsWorld::KeepsPair(const TrackedPair& pair) {
    return SleptThroughStep(*pair.a) && SleptThroughStep(*pair.b);
}

void PhysicsWorld::UpdateTriggers() {
    scratchPairs_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto exit = [this](const TrackedPair& p) {
        events_.push_back(
            {EventKind::TriggerExit, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}});
    };
    while (i < triggers_.size() || j < triggerCandidates_.size()) {
        if (j == triggerCandidates_.size() ||
            (i < triggers_.size() && triggers_[i].key < triggerCandidates_[j].key)) {
            const TrackedPair& p = triggers_[i++];
            if (KeepsPair(p)) {
                scratchPairs_.push_back(p);
            } else {
                exit(p);
            }
            continue;
        }
        const Candidate& c = triggerCandidates_[j++];
        if (i < triggers_.size() && triggers_[i].key == c.key) {
            const TrackedPair& p = triggers_[i++];
            if (c.distance <= kTriggerKeepDistance) {
                scratchPairs_.push_back(p);
            } else {
                exit(p);
            }
            continue;
        }
        if (c.distance >= 0.0f) continue;
        if (c.a->body_ == nullptr && c.b->body_ == nullptr) continue;
        const TrackedPair p{c.key, c.a, c.b, nextPairSerial_++};
        scratchPairs_.push_back(p);
        events_.push_back(
            {EventKind::TriggerEnter, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}});
    }
    triggers_.swap(scratchPairs_);
}

void PhysicsWorld::UpdateContacts() {
    scratchPairs_.clear();
    std::size_t i = 0;
    auto passOver = [&](std::size_t& k) {
        const TrackedPair& p = contacts_[k++];
        if (KeepsPair(p)) scratchPairs_.push_back(p);
    };
    for (const Candidate& c : solidCandidates_) {
        while (i < contacts_.size() && contacts_[i].key < c.key) passOver(i);
        if (i < contacts_.size() && contacts_[i].key == c.key) {
            scratchPairs_.push_back(contacts_[i++]);
            continue;
        }
        const bool dynamicSide = (c.a->body_ != nullptr && !c.a->body_->builtKinematic_) ||
                                 (c.b->body_ != nullptr && !c.b->body_->builtKinematic_);
        if (!dynamicSide) continue;
        const TrackedPair p{c.key, c.a, c.b, nextPairSerial_++};
        scratchPairs_.push_back(p);
        events_.push_back({EventKind::ContactStart, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b),
                           MakeContact(c, true), MakeContact(c, false)});
    }
    while (i < contacts_.size()) passOver(i);
    contacts_.swap(scratchPairs_);
}

Contact PhysicsWorld::MakeContact(const Candidate& candidate, bool forA) const {
    Collider* self = forA ? candidate.a : candidate.b;
    Collider* other = forA ? candidate.b : candidate.a;
    Contact contact;
    contact.collider = other;
    contact.rigidBody = other->body_;
    contact.object = &other->GetObject();
    contact.thisCollider = self;
    // Body 0 of the manifold is on the receiving side, or the normals are turned round.
    const bool selfIsBody0 = forA == candidate.aIsBody0;
    Collider* first = selfIsBody0 ? self : other;
    Collider* second = selfIsBody0 ? other : self;
    const btPersistentManifold& m = *candidate.manifold;
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& point = m.getContactPoint(j);
        if (ColliderOf(*m.getBody0(), point.m_index0) != first) continue;
        if (ColliderOf(*m.getBody1(), point.m_index1) != second) continue;
        const Vec3 normal = FromBt(point.m_normalWorldOnB);
        contact.points.push_back({FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                                  selfIsBody0 ? normal : -normal, point.getDistance()});
    }
    auto velocity = [](const Collider& c) {
        const RigidBody* body = c.body_;
        if (body == nullptr) return Vec3();
        return body->builtKinematic_ ? FromBt(body->body_->getLinearVelocity()) : body->stepStartVelocity_;
    };
    contact.relativeVelocity = velocity(*other) - velocity(*self);
    return contact;
}

bool PhysicsWorld::StillTracked(const std::vector<TrackedPair>& pairs, std::uint64_t key,
                                std::uint64_t serial) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const TrackedPair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key && it->serial == serial;
}

void PhysicsWorld::Dispatch() {
    // Exits first, then enters, then contact starts; each kind in pair order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const PendingEvent& x, const PendingEvent& y) { return x.kind < y.kind; });
    std::vector<PendingEvent> events;
    events.swap(events_);
    for (PendingEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr) continue;
        // Both sides hear it, the second only while the pair is still valid after the first.
        auto toBoth = [&](const char* hook, const std::function<bool()>& valid,
                          const std::function<void(Component&)>& toA,
                          const std::function<void(Component&)>& toB) {
            Deliver(*a, a->body_, hook, valid, toA);
            if (valid()) Deliver(*b, b->body_, hook, valid, toB);
        };
        switch (e.kind) {
            case EventKind::TriggerExit:
                toBoth(
                    "OnTriggerExit", [&] { return e.a && e.b; },
                    [&](Component& c) { c.OnTriggerExit(*e.b.Get()); },
                    [&](Component& c) { c.OnTriggerExit(*e.a.Get()); });
                break;
            case EventKind::TriggerEnter:
                toBoth(
                    "OnTriggerEnter", [&] { return e.a && e.b && StillTracked(triggers_, e.key, e.serial); },
                    [&](Component& c) { c.OnTriggerEnter(*e.b.Get()); },
                    [&](Component& c) { c.OnTriggerEnter(*e.a.Get()); });
                break;
            case EventKind::ContactStart:
                toBoth(
                    "OnContactStart", [&] { return e.a && e.b && StillTracked(contacts_, e.key, e.serial); },
                    [&](Component& c) { c.OnContactStart(e.forA); },
                    [&](Component& c) { c.OnContactStart(e.forB); });
                break;
        }
    }
    // The buffer goes back for the next step unless a handler stepped the world meanwhile.
    events.clear();
    if (events_.empty()) events_.swap(events);
}

void PhysicsWorld::Deliver(Collider& to, RigidBody* body, const char* hook,
                           const std::function<bool()>& valid, const std::function<void(Component&)>& call) {
    Ref<SceneObject> bodyObject(body != nullptr && &body->GetObject() != &to.GetObject() ? &body->GetObject()
                                                                                         : nullptr);
    DeliverTo(to.GetObject(), hook, valid, call);
    if (SceneObject* o = bodyObject.Get()) DeliverTo(*o, hook, valid, call);
}

void PhysicsWorld::DeliverTo(SceneObject& object, const char* hook, const std::function<bool()>& valid,
                             const std::function<void(Component&)>& call) {
    Ref<SceneObject> ref(&object);
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count; ++i) {
        SceneObject* o = ref.Get();
        if (o == nullptr || !o->IsActiveInHierarchy() || !valid()) return;
        if (i >= o->Components().size()) return;
        Component& c = *o->Components()[i];
        if (!c.IsEnabledInWorld()) continue;
        world_.Invoke(c, hook, [&] { call(c); });
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
    Flush();
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero() || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestHit result(from, to);
    result.m_collisionFilterGroup = kAllPhysicsGroups;
    result.m_collisionFilterMask = hitTriggers ? kAllPhysicsGroups : kAllPhysicsGroups & ~kTriggerGroups;
    dynamics_->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    Collider* collider = ColliderOf(*result.m_collisionObject, result.child);
    if (collider == nullptr) return false;
    hit.point = FromBt(result.m_hitPointWorld);
    hit.normal = FromBt(result.m_hitNormalWorld).Normalized();
    hit.distance = result.m_closestHitFraction * length;
    hit.collider = collider;
    hit.rigidBody = collider->body_;
    hit.object = &collider->GetObject();
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, bool hitTriggers) {
    Flush();
    std::vector<Collider*> found;
    if (!(radius > 0.0f)) return found;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(centre, Quat::Identity()));
    OverlapCollector collector(probe);
    collector.m_collisionFilterGroup = kAllPhysicsGroups;
    collector.m_collisionFilterMask = hitTriggers ? kAllPhysicsGroups : kAllPhysicsGroups & ~kTriggerGroups;
    dynamics_->contactTest(&probe, collector);
    for (const auto& [object, index] : collector.hits) {
        if (Collider* c = ColliderOf(*object, index)) found.push_back(c);
    }
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace platform
