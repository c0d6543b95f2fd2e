#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world_settings.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/world_system.h"

class btBroadphaseInterface;
class btCollisionShape;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace platform {

class Collider;
class Component;
class RigidBody;
class SceneObject;
class World;

/// The physics of one world, over Bullet: `world.Service<PhysicsWorld>()`. Bodies and
/// colliders register themselves when they are enabled; their Bullet objects are built at the
/// end of the frame, at the next step, or when a query or a change to the body needs them, so
/// a template's fields are all set before anything is built. Reading a body builds nothing.
///
/// Each `FixedStep` pushes objects moved by game code into Bullet (kinematic bodies, static
/// colliders, triggers; a dynamic body whose object was moved is teleported), steps Bullet by
/// exactly dt, writes dynamic bodies' poses back to their objects, then reports what began or
/// ended: trigger exits, trigger enters, contact starts, each kind in order of the colliders'
/// registration, so identical runs raise identical events.
///
/// Reports go to every enabled component of the object owning the collider and, when the
/// collider is a child of a compound body, also to the body's object. Contacts need a dynamic
/// body on one side; trigger overlaps need a body (dynamic or kinematic) on either side.
/// A contact start is raised once per pair of colliders until they separate again. When a
/// collider leaves the world while overlapping a trigger (disabled, its object deactivated or
/// destroyed), the exit is raised at once on the other side; when only the collider itself
/// was disabled, its own object hears the exit too. An object pending destruction hears
/// nothing more and starts no new contact or overlap.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    /// Builds what the frame made due, so that what is built never depends on who looked at a
    /// body in between.
    void EndFrame() override;
    /// While the world is drawn, each dynamic body that moved in the last step stands between
    /// where that step found it and where it left it, as far along as the game time has gone
    /// past the step: motion looks smooth with steps longer than a frame. Put back afterwards,
    /// so that the game only ever reads the stepped state.
    void BeforeDraw() override;
    void AfterDraw() override;
    bool DrawsInterpolated() const { return interpolate_; }
    /// False draws bodies where the last step left them.
    void SetDrawInterpolated(bool interpolate) { interpolate_ = interpolate; }

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    const PhysicsWorldSettings& Settings() const { return settings_; }
    /// Takes effect at the next step, for every body; throws `ArgumentOutOfRangeError` for fewer
    /// than one solver pass, a negative (or not finite) speed or time, or a kept share outside
    /// [0, 1].
    void SetSettings(const PhysicsWorldSettings& settings);

    /// The nearest collider along the ray within `maxDistance`; false when there is none.
    /// Sees the world as of the last step plus anything added since.
    bool RayCast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = true);
    /// Colliders overlapping the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, bool hitTriggers = true);
    /// Builds what is due and pushes objects moved by game code into Bullet now, rather than at
    /// the next step.
    void SyncTransforms();

    // Called by the components.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void MarkDirty(RigidBody& body);
    /// Applies drag and gravity settings to a built body without rebuilding it.
    void ApplyTuning(RigidBody& body);
    void ForgetBody(RigidBody& body);
    void AddCollider(Collider& collider);
    /// `notifyOwnSide`: the collider's own object also hears the trigger exits.
    void RemoveCollider(Collider& collider, bool notifyOwnSide);
    void MarkDirty(Collider& collider);
    void ForgetCollider(Collider& collider);
    /// Builds or rebuilds the Bullet objects that are due.
    void Flush();
    /// The body a collider belongs to (the nearest on its object or above), built or not.
    RigidBody* FindBody(const Collider& collider) const;
    /// The fixed step length bodies are tuned for (drag).
    float StepLength() const;

private:
    struct TrackedPair {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the lower serial
        Collider* b = nullptr;
        std::uint64_t serial = 0;
    };
    struct Candidate {
        std::uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        float distance = 0.0f;
        const btPersistentManifold* manifold = nullptr;
        bool aIsBody0 = true;
    };
    /// Where a body moving in the current step started it.
    struct StepStart {
        RigidBody* body = nullptr;
        Vec3 position;
        Quat rotation;
    };
    /// An object moved for drawing, and where it stood.
    struct SetAside {
        SceneObject* object = nullptr;
        Vec3 localPosition;
        Quat localRotation;
    };
    enum class EventKind { TriggerExit, TriggerEnter, ContactStart };
    struct PendingEvent {
        EventKind kind;
        std::uint64_t key = 0;
        std::uint64_t serial = 0;
        Ref<Collider> a;
        Ref<Collider> b;
        Contact forA;
        Contact forB;
    };

    // Building.
    void DetachCollider(Collider& collider);
    void AttachStandalone(Collider& collider);
    /// Builds a body again from its colliders and fields, in the steps below.
    void RebuildBody(RigidBody& body);
    /// Where each solid collider of a body sits relative to the body's object, how much of
    /// the body it is, and the centre of mass they share.
    struct ChildLayout {
        std::vector<Vec3> offsets;
        std::vector<Quat> turns;
        std::vector<float> volumes;
        float totalVolume = 0.0f;
        Vec3 centreOfMass;
    };
    /// What a body is built with.
    struct BodyShape {
        btCollisionShape* shape = nullptr;
        float mass = 0.0f;
        Vec3 inertia;
        Vec3 centreOfMass;
        bool kinematic = false;
        /// It has colliders; a body without any collides with nothing.
        bool solid = false;
    };
    static ChildLayout LayOutChildren(const RigidBody& body);
    /// Chooses the body's shape (its one upright collider, or a compound of them all) and
    /// works out its mass and inertia.
    static BodyShape ShapeBody(RigidBody& body);
    static btCollisionShape* BuildCompound(RigidBody& body, const ChildLayout& layout, BodyShape& shape);
    /// Creates the Bullet body, or gives the existing one its new shape and mass.
    void MakeOrReshapeBulletBody(RigidBody& body, const BodyShape& shape) const;
    /// Kinematic or dynamic; a body starts at rest when it is kinematic or stops being so.
    static void SetMotion(RigidBody& body, bool kinematic);
    /// What the contact and trigger reports read back from a Bullet body.
    static void TagForReports(RigidBody& body);
    static void SetContinuousCollision(btRigidBody& rb, const BodyShape& shape);
    /// Places the body at its object, in its collision group, and wakes what it touches.
    void InsertBody(RigidBody& body, const BodyShape& shape);
    void TakeBodyOut(RigidBody& body);
    void TakeStandaloneOut(Collider& collider);
    /// Wakes the bodies touching `object`'s box (or, with `onlyWhatRestsOnIt`, only those whose
    /// lowest point is above its centre).
    void WakeAround(const btCollisionObject& object, bool onlyWhatRestsOnIt = false);

    // Stepping.
    void PushMovedObjects();
    /// Notes where the awake dynamic bodies start the step, for drawing between steps.
    void NoteStepStarts();
    void WriteBack();
    /// Damps a slow body (see `PhysicsWorldSettings::slowVelocityKept`).
    void SlowDown(btRigidBody& body) const;
    /// `anyAwake`: whether any object was awake in the step; if none was, nothing changed.
    void CollectCandidates(bool anyAwake);
    void UpdateContacts();
    void UpdateTriggers();
    /// Whether Bullet left the object's contact points alone in this step: it was asleep
    /// throughout (a body) or is asleep (an object without a body, which Bullet never wakes).
    static bool SleptThroughStep(const btCollisionObject& object);
    static bool SleptThroughStep(const Collider& collider);
    /// A tracked pair without a fresh candidate stays tracked when both sides slept through the
    /// step, since the manifold that made it was skipped, not emptied.
    static bool KeepsPair(const TrackedPair& pair);
    /// An object pending destruction starts no new contact or overlap: it is as good as gone.
    static bool Leaving(const Collider& collider);
    Contact MakeContact(const Candidate& c, bool forA) const;
    void Dispatch();
    bool StillTracked(const std::vector<TrackedPair>& pairs, std::uint64_t key, std::uint64_t serial) const;
    /// Calls `call` on every enabled component of the collider's object and, when the collider
    /// is a child of a compound body, of the body's object, for as long as `valid()` holds.
    void Deliver(Collider& to, RigidBody* body, const char* hook, const std::function<bool()>& valid,
                 const std::function<void(Component&)>& call);
    void DeliverTo(SceneObject& object, const char* hook, const std::function<bool()>& valid,
                   const std::function<void(Component&)>& call);
    /// The collider a point of a Bullet object belongs to (`index`: compound child), or nullptr.
    static Collider* ColliderOf(const btCollisionObject& object, int index);

    World& world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    PhysicsWorldSettings settings_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    // The filter outlives the Bullet world that calls it.
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    /// Standalone objects woken for one step because they moved or arrived.
    std::vector<Collider*> wokenStandalones_;
    std::uint32_t nextSerial_ = 1;
    std::uint64_t nextPairSerial_ = 1;
    bool dirty_ = false;
    bool flushing_ = false;

    std::vector<TrackedPair> contacts_;
    std::vector<TrackedPair> triggers_;
    std::vector<Candidate> solidCandidates_;
    std::vector<Candidate> triggerCandidates_;
    std::vector<TrackedPair> scratchPairs_;
    std::vector<PendingEvent> events_;

    // Drawing between steps.
    bool interpolate_ = true;
    /// Something draws this world; until then no step notes where bodies started.
    bool drawn_ = false;
    std::vector<StepStart> stepStarts_;
    std::vector<SetAside> setAside_;
    /// Bodies and standalone colliders whose Bullet objects were up to date before drawing.
    std::vector<RigidBody*> restampBodies_;
    std::vector<Collider*> restamp_;
};

}  // namespace platform
