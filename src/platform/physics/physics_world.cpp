/*
 * Keeps a Bullet world in step with the scene's bodies and colliders. Registering, removing or
 * changing one only marks it dirty, and Flush brings its Bullet object up to date later. A fixed
 * step first pushes objects moved by game code into Bullet, then steps it, writes dynamic poses
 * back and finally gathers and dispatches events. Both directions rely on stamps of the transform
 * chain: a stamp that differs from the stored one means that game code moved the object, so
 * whatever writes a transform here must also refresh the stamp.
 */
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/base/error.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

// Setting up, registration and the step; building Bullet objects, working out reports and
// queries are in the other physics_world_*.cpp files.
namespace platform {

using namespace physics_internal;

namespace {

/// Lets through the pairs the groups allow, except two parts of one body and two pieces of
/// debris.
class GroupFilter : public btOverlapFilterCallback {
public:
    // Both groups must accept each other. User index 2 tells bodies apart, with 0 for objects that
    // belong to none: two parts that both carry 7 are refused, while two objects with 0 are left
    // to the groups alone.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0->getUserIndex3() == kDebris && o1->getUserIndex3() == kDebris) return false;
        const int body = o0->getUserIndex2();
        return body == 0 || body != o1->getUserIndex2();
    }
};

/// Bullet's damping factor that matches dividing the velocity by (1 + drag·dt) each step.
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet multiplies velocity by (1 - damping)^dt each step, so this solves (1 - damping)^dt =
    // 1 / (1 + drag·dt). With drag 1 and dt 0.02, damping is 1 - 1.02^-50, about 0.629, and one
    // step keeps 0.371^0.02, about 0.98, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<GroupFilter>();
    // Bullet keeps plain pointers to these parts, so they must exist before the dynamics world and
    // outlive it.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(ToBt(gravity_));
    dynamics_->getSolverInfo().m_numIterations = settings_.solverIterations;
    // Static objects are refreshed by hand when they move.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Loops over copies because forgetting erases from the member lists. Colliders go first, so
    // that removing the bodies finds none left to detach and mark dirty.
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
        // Bullet's own setGravity passes over sleeping bodies, so each built body is given its
        // gravity here as well.
        if (b->Record().bullet != nullptr) ApplyTuning(*b);
    }
}

void PhysicsWorld::SetSettings(const PhysicsWorldSettings& settings) {
    auto usable = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (settings.solverIterations < 1)
        throw ArgumentOutOfRangeError("The physics solver needs at least one pass");
    if (!usable(settings.linearSleepSpeed) || !usable(settings.angularSleepSpeed) ||
        !usable(settings.timeBeforeSleep) || !usable(settings.slowLinearSpeed) ||
        !usable(settings.slowAngularSpeed))
        throw ArgumentOutOfRangeError("Speeds and the time before sleep must be finite and not negative");
    // Written as a negated range so that NaN, which fails every comparison, is refused too; the
    // step length below is tested the same way.
    if (!(settings.slowVelocityKept >= 0.0f && settings.slowVelocityKept <= 1.0f))
        throw ArgumentOutOfRangeError("The share of velocity a slow body keeps must lie between 0 and 1");
    // A frame is at most 0.1 s long, so a longer step would never be taken.
    if (!(settings.stepLength > 0.0f && settings.stepLength <= 0.1f))
        throw ArgumentOutOfRangeError("The physics step must be longer than 0 and at most 0.1 seconds");
    if (!usable(settings.earlyStopThreshold))
        throw ArgumentOutOfRangeError("The solver's early-stop threshold must be finite and not negative");
    // Compared before the world's step length is overwritten below. Every check stands above this
    // line, so a refused set of values changes nothing in the world.
    const bool newStep = settings.stepLength != world_.Time().fixedDeltaTime;
    settings_ = settings;
    btContactSolverInfo& solver = dynamics_->getSolverInfo();
    solver.m_numIterations = settings.solverIterations;
    solver.m_leastSquaresResidualThreshold = settings.earlyStopThreshold;
    // Must come before the loop, since ApplyTuning reads the step length back from the world's
    // time.
    world_.Time().fixedDeltaTime = settings.stepLength;
    for (RigidBody* b : bodies_) {
        if (b->Record().bullet == nullptr) continue;
        b->Record().bullet->setSleepingThresholds(settings.linearSleepSpeed, settings.angularSleepSpeed);
        // Drag is tuned per step.
        if (newStep) ApplyTuning(*b);
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.Record().physics == this) return;
    body.Record().physics = this;
    // A serial is given once and kept through removal, so a body that is disabled and enabled
    // again keeps its number. Bodies and colliders draw from the same counter.
    if (body.Record().serial == 0) body.Record().serial = nextSerial_++;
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
    if (body.Record().physics != this) return;
    // Leaves Bullet first, while the record and its list of children are still intact.
    TakeBodyOut(body);
    for (Collider* c : colliders_) {
        if (c->body_ != &body) continue;
        // Keeps no pointer to the body; the collider finds its new owner at the next flush.
        DetachCollider(*c);
        c->body_ = nullptr;
        MarkDirty(*c);
    }
    std::erase(bodies_, &body);
    // The notes for drawing hold plain pointers, so none may remain for a body that is going away.
    std::erase_if(stepStarts_, [&](const StepStart& s) { return s.body == &body; });
    body.Record().children.clear();
    body.Record().physics = nullptr;
    body.Record().dirty = false;
}

void PhysicsWorld::ForgetBody(RigidBody& body) {
    RemoveBody(body);
}

void PhysicsWorld::MarkDirty(RigidBody& body) {
    body.Record().dirty = true;
    dirty_ = true;
}

void PhysicsWorld::ApplyTuning(RigidBody& body) {
    btRigidBody* rb = body.Record().bullet.get();
    if (rb == nullptr) return;
    const float dt = StepLength();
    rb->setDamping(DampingFor(body.Drag(), dt), DampingFor(body.AngularDrag(), dt));
    // The flag stops Bullet from overwriting the body's gravity with the world's, but does not
    // clear gravity set earlier, hence the explicit zero below. It is masked out first so that
    // gravity can be switched on again.
    const int flags = rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    rb->setFlags(body.UseGravity() ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(body.UseGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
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
    // Held here because body_ is cleared below, yet the body's object may still have to hear the
    // exits.
    Ref<RigidBody> formerBody(collider.body_);
    DetachCollider(collider);
    collider.body_ = nullptr;
    collider.physics_ = nullptr;
    collider.dirty_ = false;
    std::erase(colliders_, &collider);
    std::erase(wokenStandalones_, &collider);
    // Contacts end silently, while ended trigger pairs are copied out below to be reported.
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
        // Tested again around the calls, because a handler may destroy either collider.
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
    // Does the same clean-up as RemoveCollider but raises no exits, so no game code runs; the
    // destructor depends on that.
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
// Stepping

void PhysicsWorld::SyncTransforms() {
    PushMovedObjects();
}

void PhysicsWorld::PushMovedObjects() {
    for (Collider* c : wokenStandalones_) {
        // Puts back to sleep what an earlier call woke; one that has left Bullet since then is
        // skipped.
        if (c->inBullet_) c->standalone_->forceActivationState(ISLAND_SLEEPING);
    }
    wokenStandalones_.clear();

    for (RigidBody* b : bodies_) {
        BodyRecord& r = b->Record();
        if (r.dirty || !r.inBullet) continue;
        const SceneObject& object = b->GetObject();
        for (Collider* c : r.children) {
            const SceneObject& o = c->GetObject();
            // This stamp covers only the chain below the body, so it changes when a child moves
            // relative to the body but not when the body itself moves. Such a child needs its
            // place in the body's shape worked out again.
            if (&o != &object && ChainStamp(&o, &object) != c->stamp_) MarkDirty(*c);
        }
        const std::uint64_t stamp = ChainStamp(&object, nullptr);
        if (stamp == r.stamp) continue;
        r.stamp = stamp;
        bool rescaled = false;
        for (Collider* c : r.children) {
            // The scale is built into the shape, so a new one calls for a rebuild rather than a
            // new pose.
            if (c->GetObject().LossyScale() == c->shapeScale_) continue;
            MarkDirty(*c);
            rescaled = true;
        }
        // The Flush at the end takes over from here, so no pose is set on the outdated shape.
        if (rescaled) continue;
        // Moved by game code: a kinematic body travels there, a dynamic one is put there.
        btRigidBody& rb = *r.bullet;
        const Quat rotation = object.Rotation();
        // Bullet places a body by its centre of mass. With an offset of (0, 1, 0), an object at
        // (5, 0, 0) turned 180° about z has its Bullet origin at (5, -1, 0).
        const btTransform pose = ToBt(object.Position() + rotation * r.comOffset, rotation);
        rb.setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // new pose, so it is left behind there. For a dynamic body the gap is closed, so that the
        // jump does not count as motion.
        if (!r.builtKinematic) rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
        dynamics_->updateSingleAabb(&rb);
    }

    for (Collider* c : colliders_) {
        if (c->dirty_ || !c->inBullet_) continue;
        const SceneObject& object = c->GetObject();
        const std::uint64_t stamp = ChainStamp(&object, nullptr);
        if (stamp == c->stamp_) continue;
        c->stamp_ = stamp;
        // A changed chain can also mean a new parent, and with it another owning body; the
        // collider is then rebuilt instead of moved.
        if (object.LossyScale() != c->shapeScale_ || FindBody(*c) != c->body_) {
            MarkDirty(*c);
            continue;
        }
        btCollisionObject& bt = *c->standalone_;
        const bool solid = bt.hasContactResponse();
        // Wakes neighbours at the old place, where something may have lost its support, and again
        // at the new place after the move. Triggers push nothing, so they wake nobody.
        if (solid) WakeAround(bt);
        bt.setWorldTransform(ColliderTransform(object, c->center_));
        dynamics_->updateSingleAabb(&bt);
        // Bullet skips pairs in which both sides sleep, so without this a collider moved onto a
        // sleeping body would go unnoticed.
        bt.forceActivationState(ACTIVE_TAG);
        wokenStandalones_.push_back(c);
        if (solid) WakeAround(bt);
    }
    // Runs last because both loops above may have marked objects dirty.
    Flush();
}

void PhysicsWorld::FixedStep(float dt) {
    PushMovedObjects();
    NoteStepStarts();
    // Objects without a body are awake only for the step after they were built or moved.
    bool anyAwake = !wokenStandalones_.empty();
    for (RigidBody* b : bodies_) {
        BodyRecord& r = b->Record();
        if (!r.inBullet) continue;
        // Read before stepping, since Bullet may put the body to sleep or wake it during the step.
        r.awakeInStep = r.bullet->isActive();
        anyAwake = anyAwake || r.awakeInStep;
        if (r.builtKinematic) continue;
        // Only blocks that touch something: one pushed gently through the air still speeds up,
        // and a ball still rolls slowly down a gentle slope.
        if (r.awakeInStep && r.touching && r.blockLike) SlowDown(*r.bullet);
        // The line above used the value left by the previous step; it starts afresh for this one.
        r.touching = false;
        // Taken after the slowing but before the solver runs, so it holds the speed from before
        // any collision response.
        r.stepStartVelocity = FromBt(r.bullet->getLinearVelocity());
    }
    // Bullet keeps the time before sleep in a global; each world sets its own for its step.
    const btScalar deactivationTime = gDeactivationTime;
    gDeactivationTime = settings_.timeBeforeSleep;
    // With zero substeps Bullet advances once by exactly dt, without saving up leftover time or
    // interpolating.
    dynamics_->stepSimulation(dt, 0, dt);
    gDeactivationTime = deactivationTime;
    // Poses are written back before events go out, so handlers find the objects where the step
    // left them.
    WriteBack();
    CollectCandidates(anyAwake);
    events_.clear();
    UpdateTriggers();
    UpdateContacts();
    Dispatch();
}

void PhysicsWorld::EndFrame() {
    Flush();
}

void PhysicsWorld::SlowDown(btRigidBody& body) const {
    const float kept = settings_.slowVelocityKept;
    const float lin = settings_.slowLinearSpeed;
    const float ang = settings_.slowAngularSpeed;
    // A share of 1 turns the slowing off, as does a speed limit of 0, because the test below then
    // always returns.
    if (kept >= 1.0f) return;
    const btVector3 linear = body.getLinearVelocity();
    const btVector3 angular = body.getAngularVelocity();
    // Both speeds must be under their limits. With limits of 0.5 and a share of 0.9, a body moving
    // at 0.3 and spinning at 0.2 drops to 0.27 and 0.18, while one spinning at 0.6 keeps both
    // speeds.
    if (linear.length2() >= lin * lin || angular.length2() >= ang * ang) return;
    body.setLinearVelocity(linear * kept);
    body.setAngularVelocity(angular * kept);
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        BodyRecord& r = b->Record();
        // Kinematic bodies follow their objects, so nothing is written back for them.
        if (!r.inBullet || r.builtKinematic) continue;
        const btRigidBody& rb = *r.bullet;
        // A sleeping body did not move in this step.
        if (!rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        const Quat rotation = FromBt(pose.getRotation());
        Vec3 position = FromBt(pose.getOrigin());
        // Undoes the shift made in PushMovedObjects: origin (5, -1, 0), turned 180° about z with
        // offset (0, 1, 0), gives (5, 0, 0) again.
        if (r.comOffset.SqrMagnitude() != 0.0f) position -= rotation * r.comOffset;
        SceneObject& object = b->GetObject();
        object.SetPosition(position);
        object.SetRotation(rotation);
        // Without the fresh stamp the next push would take this write for a move by game code, and
        // would place and wake the body again at every step, so it could never stay asleep.
        r.stamp = ChainStamp(&object, nullptr);
    }
}

}  // namespace platform
